# What a release may configure: every case runs the checks of
# cmake/Uitgave.cmake in a process of its own (a refusal ends the process)
# and is judged by its outcome.
# Usage: cmake -DWORTEL=SOURCE_FOLDER -P uitgave_test.cmake
cmake_minimum_required(VERSION 3.25)

if(DEFINED GEVAL)
  # One case: the variables come from the command line.
  include("${WORTEL}/cmake/Uitgave.cmake")
  quorvel_uitgave_controleren()
  message("ondertekenaars=${QUORVEL_UITGAVE_ONDERTEKENAARS} motor=${QUORVEL_UITGAVE_MOTOR_SHA256}")
  return()
endif()

string(REPEAT "ab" 32 ab)
string(REPEAT "AB:" 31 ab_dubbelepunt)
string(APPEND ab_dubbelepunt "AB")
string(REPEAT "cd" 32 cd)

# Each case: a name, what is expected in the output ("ok:" and the written
# values, or "fout:" and a part of the refusal), then the variables.
set(gevallen
    "niets|ok:ondertekenaars= motor="
    "release|ok:ondertekenaars=${ab}\\;${cd} motor=${cd}|-DQUORVEL_MAKER_MAILADRES=hallo@brennik.nl|-DQUORVEL_PRIVACY_MAILADRES=privacy@brennik.nl|-DQUORVEL_UPDATE_ADRES=https://dl.brennik.nl/quorvel?dl=1|-DQUORVEL_UPDATE_ONDERTEKENAARS=${ab_dubbelepunt}\\;${cd}|-DQUORVEL_MOTOR_SHA256=${cd}"
    "voorbeelddomein|fout:never delivered to: hallo@quorvel.example|-DQUORVEL_MAKER_MAILADRES=hallo@quorvel.example"
    "voorbeeld-update|fout:never delivered to: https://updates.quorvel.example/map|-DQUORVEL_UPDATE_ADRES=https://updates.quorvel.example/map|-DQUORVEL_UPDATE_ONDERTEKENAARS=${ab}"
    "geen-adres|fout:QUORVEL_PRIVACY_MAILADRES is no mail address|-DQUORVEL_PRIVACY_MAILADRES=privacy"
    "zonder-ondertekenaar|fout:needs QUORVEL_UPDATE_ONDERTEKENAARS|-DQUORVEL_UPDATE_ADRES=https://dl.brennik.nl/map"
    "http|fout:must be an https address|-DQUORVEL_UPDATE_ADRES=http://dl.brennik.nl/map|-DQUORVEL_UPDATE_ONDERTEKENAARS=${ab}"
    "korte-vingerafdruk|fout:QUORVEL_UPDATE_ONDERTEKENAARS holds no SHA-256: 12:34|-DQUORVEL_UPDATE_ONDERTEKENAARS=12:34"
    "motor|fout:QUORVEL_MOTOR_SHA256 holds no SHA-256|-DQUORVEL_MOTOR_SHA256=${ab}0")

set(mislukt 0)
foreach(geval IN LISTS gevallen)
  string(REPLACE "|" ";" delen "${geval}")
  list(POP_FRONT delen naam verwacht)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DGEVAL=${naam} "-DWORTEL=${WORTEL}" ${delen} -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE uit ERROR_VARIABLE uit)
  string(REGEX REPLACE "[ \n]+" " " uit "${uit}")
  if(verwacht MATCHES "^ok:(.*)")
    set(goed FALSE)
    if(code EQUAL 0 AND uit MATCHES "ondertekenaars=")
      string(FIND "${uit}" "${CMAKE_MATCH_1}" plek)
      if(NOT plek EQUAL -1)
        set(goed TRUE)
      endif()
    endif()
  else()
    string(SUBSTRING "${verwacht}" 5 -1 deel)
    string(FIND "${uit}" "${deel}" plek)
    set(goed FALSE)
    if(NOT code EQUAL 0 AND NOT plek EQUAL -1)
      set(goed TRUE)
    endif()
  endif()
  if(NOT goed)
    message("MISLUKT ${naam}: verwacht \"${verwacht}\", kreeg (${code}) ${uit}")
    math(EXPR mislukt "${mislukt} + 1")
  endif()
endforeach()
if(mislukt GREATER 0)
  message(FATAL_ERROR "${mislukt} geval(len) mislukt")
endif()
