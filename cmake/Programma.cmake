# Start-up sits above every subsystem: it runs the modes and the main window.
quorvel_bibliotheek(opstart BRONNEN kern/start.cpp PLATFORM kern/enkel_exemplaar
                    AFHANKELIJK kern vensters proef brieven)

if(WIN32)
  add_executable(Quorvel WIN32 kern/main_win.cpp kern/bronnen/quorvel.rc)
  target_link_options(Quorvel PRIVATE -municode)
  set_target_properties(Quorvel PROPERTIES OUTPUT_NAME Quorvel)
else()
  add_executable(Quorvel kern/main_posix.cpp)
  set_target_properties(Quorvel PROPERTIES OUTPUT_NAME quorvel)
endif()
target_link_libraries(Quorvel PRIVATE opstart)
set_target_properties(Quorvel PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The PDF engine is loaded at run time from onderdelen/ beside the program.
add_dependencies(Quorvel pdfium)
