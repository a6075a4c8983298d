#pragma once
// Runs the program as a child process (programma_win.cpp / programma_posix.cpp).

#include <optional>
#include <string>
#include <vector>

#include "kern/bestand.h"

// Runs the program with these arguments in the folder and waits for it;
// the exit code, or none when it did not end within the time.
std::optional<int> draai_programma(const std::vector<std::string>& argumenten, const fs::path& map,
                                   int wacht_seconden = 60);
