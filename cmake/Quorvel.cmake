# Shared build settings and the small functions every folder uses.

# ccache, when present, keeps objects between builds and between checkouts
# (scripts/test.sh sets its base folder to the checkout).
find_program(QUORVEL_CCACHE ccache)
if(QUORVEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
endif()

option(QUORVEL_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVEL_FUZZ "Build the fuzz targets as libFuzzer programs (clang, Linux)" OFF)

# Both builds must compute floats the same way.
add_compile_options(-ffp-contract=off -Wall -Wextra -Wno-missing-field-initializers)

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
                          _WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000000)
  add_compile_options(-Wa,-mbig-obj)
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(QUORVEL_PLATFORM win)
else()
  set(QUORVEL_PLATFORM posix)
  if(QUORVEL_FUZZ)
    # Every library is instrumented for libFuzzer; only the fuzz programs
    # link its driver (fuzz/CMakeLists.txt).
    add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Stand-ins for the standard headers that this clang cannot take from libstdc++.
    include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/fuzz/hulp/std")
  elseif(QUORVEL_SANITIZERS)
    # GCC leaves float-to-int overflow out of "undefined"; file numbers reach such conversions.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  endif()
  # lld links in a fraction of the time of GNU ld (scripts/setup.sh installs it).
  find_program(QUORVEL_LLD ld.lld)
  if(QUORVEL_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
  if(NOT QUORVEL_FUZZ AND NOT QUORVEL_SANITIZERS)
    # Functions in sections of their own, so that the linker drops what is
    # never called and can lay the code of start-up and reading side by side
    # (quorvel_eigen_looptijd).
    add_compile_options(-ffunction-sections)
  endif()
endif()

# quorvel_eigen_looptijd(doel): the program or module `doel` of the native
# build without sanitizers carries its own copy of the C++ runtime, as the
# Windows build does: loading and binding the shared libstdc++ cost more
# time and memory at every start than the whole of reading a short document.
# Code that start-up and reading run is laid out together
# (kern/opstart/opstartvolgorde.txt, made by kern/opstart/maak_opstartvolgorde.py),
# so a start touches few pages of the program. Modules that share C++ objects
# with a Debian C++ library (Tesseract) keep the shared runtime.
# A program (not a module) is moreover position-dependent and takes zlib and
# libsodium from their archives: the loader then opens, maps and binds two
# libraries fewer and applies no relocations to the program's own tables, which
# at the start of a short document cost more page faults and memory than the
# reading (the archives are not position-independent, so modules keep the
# shared libraries).
find_library(QUORVEL_ZLIB_ARCHIEF NAMES libz.a)
find_library(QUORVEL_SODIUM_ARCHIEF NAMES libsodium.a)
function(quorvel_eigen_looptijd doel)
  if(WIN32 OR QUORVEL_FUZZ OR QUORVEL_SANITIZERS)
    return()
  endif()
  target_link_options(${doel} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed)
  get_target_property(soort ${doel} TYPE)
  if(soort STREQUAL "EXECUTABLE" AND QUORVEL_LLD)
    # lld takes a symbol from an archive named anywhere on the line before a
    # shared library that comes later; --as-needed then drops that library.
    target_link_options(${doel} PRIVATE -no-pie)
    foreach(archief IN ITEMS "${QUORVEL_ZLIB_ARCHIEF}" "${QUORVEL_SODIUM_ARCHIEF}")
      if(archief)
        target_link_libraries(${doel} PRIVATE "${archief}")
      endif()
    endforeach()
  endif()
  if(QUORVEL_LLD)
    set(volgorde "${PROJECT_SOURCE_DIR}/kern/opstart/opstartvolgorde.txt")
    target_link_options(${doel} PRIVATE -Wl,-z,keep-text-section-prefix "-Wl,--symbol-ordering-file=${volgorde}"
                                        -Wl,--no-warn-symbol-ordering)
    set_property(TARGET ${doel} APPEND PROPERTY LINK_DEPENDS "${volgorde}")
  endif()
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/Uitgave.cmake")

# The version is written once, in project(): the code's header kern/versie.h
# (which the resource script reads too) and the manifest are made from it.
set(QUORVEL_GEGENEREERD "${CMAKE_BINARY_DIR}/gegenereerd")
set(QUORVEL_MANIFEST "${QUORVEL_GEGENEREERD}/quorvel.manifest")
configure_file("${PROJECT_SOURCE_DIR}/kern/bronnen/quorvel.manifest.in" "${QUORVEL_MANIFEST}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/kern/versie.h.in" "${QUORVEL_GEGENEREERD}/kern/versie.h" @ONLY)

# What a release sets (README, "Releasing an update"): the maker's two mail
# addresses, the update source with the fingerprints of the certificates that
# may sign its installers, and the hash of the model engine's archive. A build
# without them has no such address, checks for no update and records the
# engine archive's hash in the logbook.
set(QUORVEL_MAKER_MAILADRES "" CACHE STRING "Mail address of the maker (Help, Email Brennik; the logbook by mail)")
set(QUORVEL_PRIVACY_MAILADRES "" CACHE STRING "Mail address for privacy questions, named in the privacy statement")
set(QUORVEL_UPDATE_ADRES "" CACHE STRING "https address of the download folder, served as one ZIP archive")
set(QUORVEL_UPDATE_ONDERTEKENAARS "" CACHE STRING
    "SHA-256 fingerprints of the maker's code-signing certificates, separated by semicolons")
set(QUORVEL_MOTOR_SHA256 "" CACHE STRING "SHA-256 of the model engine's release archive")
quorvel_uitgave_controleren()
configure_file("${PROJECT_SOURCE_DIR}/kern/uitgave_waarden.h.in" "${QUORVEL_GEGENEREERD}/kern/uitgave_waarden.h" @ONLY)

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

# Header-only libraries come from a folder of links, so the MinGW build never
# sees the rest of /usr/include.
set(QUORVEL_INGESLOTEN "${CMAKE_BINARY_DIR}/ingesloten")
file(MAKE_DIRECTORY "${QUORVEL_INGESLOTEN}")
if(NOT EXISTS "${QUORVEL_INGESLOTEN}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${QUORVEL_INGESLOTEN}/nlohmann" SYMBOLIC)
endif()
add_library(ingesloten INTERFACE)
target_include_directories(ingesloten SYSTEM INTERFACE "${QUORVEL_INGESLOTEN}")

# GoogleTest from the sources Debian ships, in both builds.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
if(WIN32)
  # Test code only: see tests/CMakeLists.txt.
  foreach(doel gtest gtest_main gmock gmock_main)
    target_compile_options(${doel} PRIVATE -O1)
  endforeach()
endif()

# quorvel_uitgestelde_dll(naam): the Windows library `naam` (as in
# target_link_libraries) linked for loading at its first call instead of at
# start-up, for libraries only some roads need (network, printers,
# signatures). The import library made here lists every function of
# MinGW-w64's own import library; the runtime's __delayLoadHelper2
# (libdelayimp) loads the DLL on the first call through it. The target
# `naam_uitgesteld` is what a folder links instead of `naam`.
function(quorvel_uitgestelde_dll naam)
  if(TARGET ${naam}_uitgesteld)
    return()
  endif()
  find_library(QUORVEL_IMPORT_${naam} ${naam} REQUIRED)
  find_program(QUORVEL_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  find_program(QUORVEL_NM NAMES x86_64-w64-mingw32-nm REQUIRED)
  set(import "${QUORVEL_IMPORT_${naam}}")
  set(uit "${CMAKE_BINARY_DIR}/uitgesteld/lib${naam}_uitgesteld.a")
  # The DLL's own name (winspool's is winspool.drv) and its functions.
  execute_process(COMMAND "${QUORVEL_DLLTOOL}" --identify "${import}" OUTPUT_VARIABLE dll
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${QUORVEL_NM}" "${import}" OUTPUT_VARIABLE symbolen COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbolen}")
  list(TRANSFORM imports REPLACE " I __imp_" "")
  list(REMOVE_DUPLICATES imports)
  list(SORT imports)
  list(JOIN imports "\n" regels)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/uitgesteld")
  file(WRITE "${CMAKE_BINARY_DIR}/uitgesteld/${naam}.def" "LIBRARY ${dll}\nEXPORTS\n${regels}\n")
  execute_process(COMMAND "${QUORVEL_DLLTOOL}" -d "${CMAKE_BINARY_DIR}/uitgesteld/${naam}.def" -D "${dll}"
                          -y "${uit}" COMMAND_ERROR_IS_FATAL ANY)
  add_library(${naam}_uitgesteld INTERFACE)
  target_link_libraries(${naam}_uitgesteld INTERFACE "${uit}" delayimp)
endfunction()

# quorvel_bibliotheek(naam BRONNEN a.cpp ... PLATFORM b c ... AFHANKELIJK x y)
# A library of named sources, for the tests' helpers (a folder of the
# program is one library: quorvel_map_bibliotheek). PLATFORM names modules
# that have b_win.cpp and b_posix.cpp beside them.
function(quorvel_bibliotheek naam)
  cmake_parse_arguments(Q "" "" "BRONNEN;PLATFORM;AFHANKELIJK" ${ARGN})
  set(bronnen ${Q_BRONNEN})
  foreach(p IN LISTS Q_PLATFORM)
    list(APPEND bronnen "${p}_${QUORVEL_PLATFORM}.cpp")
  endforeach()
  add_library(${naam} STATIC ${bronnen})
  target_include_directories(${naam} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${naam} PUBLIC ${Q_AFHANKELIJK})
endfunction()

# quorvel_testpad(uit pad): a path of the build machine as the tests see it;
# under Wine the machine's root is drive Z:.
function(quorvel_testpad uit pad)
  if(WIN32)
    set(${uit} "Z:${pad}" PARENT_SCOPE)
  else()
    set(${uit} "${pad}" PARENT_SCOPE)
  endif()
endfunction()

# quorvel_test(naam BRONNEN t.cpp ... AFHANKELIJK lib ... [TIJDSLIMIET s] [SLOT naam ...]
#              [VEREIST opstelling] [BEREIDT opstelling])
# Linux: every test case becomes a ctest test. Windows: one ctest test per
# executable, run under Wine (a Wine start costs more than a test case).
# TIJDSLIMIET raises the time limit of slow tests; tests that share a SLOT
# never run at the same time; VEREIST names a ctest fixture (a server that
# ctest starts before and stops after them); BEREIDT makes the tests part of
# a fixture's set-up, so that they run before whatever requires it.
function(quorvel_test naam)
  cmake_parse_arguments(Q "" "TIJDSLIMIET;VEREIST;BEREIDT" "BRONNEN;AFHANKELIJK;SLOT" ${ARGN})
  add_executable(${naam} ${Q_BRONNEN})
  # A test program's sources are compiled in batches, one translation unit
  # each: they share GoogleTest and most other headers, whose templates are
  # then instantiated and compiled once per batch instead of once per file.
  # A test whose helpers have the same names as those of another test of its
  # program is kept out of the batches with the source file property
  # SKIP_UNITY_BUILD_INCLUSION (see the tests' CMakeLists.txt).
  # In a batch a test file is no longer the main file, so GCC takes its
  # fixtures in anonymous namespaces for ones in a header: no warning for that.
  set_target_properties(${naam} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${naam} PRIVATE -Wno-subobject-linkage)
  target_link_libraries(${naam} PRIVATE ${Q_AFHANKELIJK} GTest::gmock GTest::gtest_main)
  target_include_directories(${naam} PRIVATE "${PROJECT_SOURCE_DIR}")
  set(eigenschappen TIMEOUT)
  if(Q_TIJDSLIMIET)
    list(APPEND eigenschappen ${Q_TIJDSLIMIET})
  elseif(WIN32)
    list(APPEND eigenschappen 600)
  else()
    list(APPEND eigenschappen 300)
  endif()
  if(Q_SLOT)
    list(LENGTH Q_SLOT aantal_sloten)
    if(NOT WIN32 AND aantal_sloten GREATER 1)
      # gtest_discover_tests loses a list value, and the properties after it.
      message(FATAL_ERROR "quorvel_test(${naam}): one SLOT only in the Linux build")
    endif()
    # Several locks stay one value of the property list.
    list(JOIN Q_SLOT "\\;" sloten)
    list(APPEND eigenschappen RESOURCE_LOCK "${sloten}")
  endif()
  if(Q_VEREIST)
    list(APPEND eigenschappen FIXTURES_REQUIRED ${Q_VEREIST})
  endif()
  if(Q_BEREIDT)
    list(APPEND eigenschappen FIXTURES_SETUP ${Q_BEREIDT})
  endif()
  if(WIN32)
    add_test(NAME ${naam} COMMAND ${naam})
    set_tests_properties(${naam} PROPERTIES ${eigenschappen})
  else()
    # Every test case starts the program anew. A position-dependent program
    # spares the loader some 400,000 relocations at each of those starts
    # (about a sixth of a start of a sanitizer program).
    target_link_options(${naam} PRIVATE -no-pie)
    include(GoogleTest)
    gtest_discover_tests(${naam} DISCOVERY_TIMEOUT 60 PROPERTIES ${eigenschappen})
  endif()
endfunction()

# quorvel_venstertest(naam BRONNEN t.cpp ... AFHANKELIJK lib ... [SLOT naam ...] [TIJDSLIMIET s]
#                     [VEREIST opstelling] [BEREIDT opstelling])
# A test that opens the program's windows (Windows build only, under Wine in
# a virtual display): it carries the program's manifest (common controls 6),
# so that its controls, dialogs and screenshots are those of the program,
# and holds the lock quorvel_vensters, since windows, focus and the
# single-instance mutex are shared: one such test at a time. SLOT adds
# further locks.
function(quorvel_venstertest naam)
  if(NOT WIN32)
    message(FATAL_ERROR "quorvel_venstertest(${naam}): window tests exist only in the Windows build")
  endif()
  cmake_parse_arguments(Q "" "TIJDSLIMIET;VEREIST;BEREIDT" "BRONNEN;AFHANKELIJK;SLOT" ${ARGN})
  set(manifest "${CMAKE_BINARY_DIR}/tests/hulp/manifest.rc")
  configure_file("${PROJECT_SOURCE_DIR}/tests/hulp/manifest.rc.in" "${manifest}" @ONLY)
  set(verder "")
  foreach(sleutel TIJDSLIMIET VEREIST BEREIDT)
    if(Q_${sleutel})
      list(APPEND verder ${sleutel} ${Q_${sleutel}})
    endif()
  endforeach()
  quorvel_test(${naam} BRONNEN ${Q_BRONNEN} "${manifest}" AFHANKELIJK ${Q_AFHANKELIJK}
               SLOT quorvel_vensters ${Q_SLOT} ${verder})
endfunction()

# quorvel_map_bibliotheek(naam [OBJECT] [EXTRA x.cpp ...] [ZONDER a.cpp ...] [LOS b.cpp ...]
#                         AFHANKELIJK ...)
# The library of a folder of the program: every .cpp file in the folder (not
# in folders inside it), name_win.cpp only in the Windows build,
# name_posix.cpp only in the Linux build. New modules need no edit here.
# EXTRA adds generated sources, ZONDER leaves out a program's own main.
# OBJECT makes the objects only, for libraries built from them.
# The Linux build compiles a folder's sources in batches of eight, one
# translation unit each, as it does the tests: that build exists for the
# tests, and most of a source's compile time goes to the headers the folder's
# sources share. LOS names the sources that are compiled on their own there,
# because their file-scope names (helpers of the same name, a `using
# namespace`, a macro) would meet those of another source of the batch.
# The Windows build, which is the program, compiles every source on its own:
# with MinGW-w64 the order of <windows.h> and the standard headers in a
# source decides which printf family it calls, and a batch would give all its
# sources the order of its first.
function(quorvel_map_bibliotheek naam)
  cmake_parse_arguments(Q "OBJECT" "" "EXTRA;ZONDER;LOS;AFHANKELIJK" ${ARGN})
  file(GLOB alle CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(bronnen ${Q_EXTRA})
  foreach(b IN LISTS alle)
    if(b IN_LIST Q_ZONDER)
      continue()
    endif()
    if(b MATCHES "_win\\.cpp$" AND NOT WIN32)
      continue()
    endif()
    if(b MATCHES "_posix\\.cpp$" AND WIN32)
      continue()
    endif()
    list(APPEND bronnen "${b}")
  endforeach()
  if(Q_OBJECT)
    add_library(${naam} OBJECT ${bronnen})
  else()
    add_library(${naam} STATIC ${bronnen})
  endif()
  target_include_directories(${naam} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${naam} PUBLIC ${Q_AFHANKELIJK})
  if(NOT WIN32)
    set_target_properties(${naam} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # In a batch a source is no longer the main file (see quorvel_test).
    target_compile_options(${naam} PRIVATE -Wno-subobject-linkage)
    if(Q_LOS)
      set_source_files_properties(${Q_LOS} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()
