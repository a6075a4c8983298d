#pragma once
// Threads that nobody joins: the document loader, the scanner search's
// sources, background jobs, the update check, the language model's watcher,
// and the WinHTTP calls that a request may give up on.
//
// Windows build: losse_draad_win.cpp starts them with _beginthreadex. The
// MinGW thread library hands the bookkeeping of a std::thread that is
// detached after it has ended back for reuse while the ended thread's own
// clean-up still writes to it; the next thread started may then find its
// work wiped and end without running it, or crash. Under Wine on a loaded
// machine that happened a few times in every few hundred thousand threads.
// Linux build: losse_draad_posix.cpp, a detached std::thread.

#include <functional>

// Runs werk on a thread of its own and returns at once. Throws
// std::system_error when the system starts no thread (werk is then dropped
// without running). An exception that leaves werk ends the program, as it
// would from a std::thread.
void start_losse_draad(std::move_only_function<void()> werk);
