/*
 * Runs the work on a std::thread, detached before its destructor could call std::terminate.
 */
#include "kern/losse_draad.h"

#include <thread>

void start_losse_draad(std::move_only_function<void()> werk) { std::thread(std::move(werk)).detach(); }
