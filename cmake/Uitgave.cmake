# The checks of what a release configures (README, "Releasing an update"),
# also run on their own by tests/cmake/uitgave_test.cmake.

# quorvel_sha256_schoon(uit waarde naam): the SHA-256 or fingerprint waarde
# of the cache variable naam in lower case without colons and blanks, empty
# when waarde is; anything but 64 hexadecimal digits is refused.
function(quorvel_sha256_schoon uit waarde naam)
  string(REGEX REPLACE "[: \t]" "" schoon "${waarde}")
  string(TOLOWER "${schoon}" schoon)
  string(LENGTH "${schoon}" lengte)
  if(NOT "${schoon}" STREQUAL "" AND (NOT "${schoon}" MATCHES "^[0-9a-f]+$" OR NOT lengte EQUAL 64))
    message(FATAL_ERROR "${naam} holds no SHA-256: ${waarde}")
  endif()
  set(${uit} "${schoon}" PARENT_SCOPE)
endfunction()

# quorvel_uitgave_controleren(): refuses a release configuration that would
# ship an address nobody receives mail at, an update source without the
# signers it must be checked against, or a hash that is no SHA-256; writes
# the fingerprints and the hash in lower case without separators.
function(quorvel_uitgave_controleren)
  foreach(naam IN ITEMS QUORVEL_MAKER_MAILADRES QUORVEL_PRIVACY_MAILADRES QUORVEL_UPDATE_ADRES)
    set(waarde "${${naam}}")
    string(TOLOWER "${waarde}" klein)
    if("${klein}" MATCHES "\\.(example|invalid|test|localhost)([:/]|$)")
      message(FATAL_ERROR "${naam} names a domain that is never delivered to: ${waarde}")
    endif()
    if(NOT "${naam}" STREQUAL "QUORVEL_UPDATE_ADRES" AND NOT "${waarde}" STREQUAL ""
       AND NOT "${waarde}" MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
      message(FATAL_ERROR "${naam} is no mail address: ${waarde}")
    endif()
  endforeach()
  set(adres "${QUORVEL_UPDATE_ADRES}")
  if(NOT "${adres}" STREQUAL "" AND NOT "${adres}" MATCHES "^https://[^/\"\\ ]+(/[^\"\\ ]*)?$")
    message(FATAL_ERROR "QUORVEL_UPDATE_ADRES must be an https address: ${QUORVEL_UPDATE_ADRES}")
  endif()
  set(vingerafdrukken "")
  foreach(ruw IN LISTS QUORVEL_UPDATE_ONDERTEKENAARS)
    quorvel_sha256_schoon(schoon "${ruw}" QUORVEL_UPDATE_ONDERTEKENAARS)
    if(NOT "${schoon}" STREQUAL "")
      list(APPEND vingerafdrukken "${schoon}")
    endif()
  endforeach()
  if(NOT "${adres}" STREQUAL "" AND "${vingerafdrukken}" STREQUAL "")
    message(FATAL_ERROR
            "QUORVEL_UPDATE_ADRES needs QUORVEL_UPDATE_ONDERTEKENAARS: the signers its installers are checked against")
  endif()
  quorvel_sha256_schoon(motor "${QUORVEL_MOTOR_SHA256}" QUORVEL_MOTOR_SHA256)
  set(QUORVEL_UITGAVE_ONDERTEKENAARS "${vingerafdrukken}" PARENT_SCOPE)
  set(QUORVEL_UITGAVE_MOTOR_SHA256 "${motor}" PARENT_SCOPE)
endfunction()
