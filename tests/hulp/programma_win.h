#pragma once
// Starts the program without waiting for it, and waits for it (Windows).

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "kern/bestand.h"
#include "kern/win_eigenaars.h"

struct Programma {
  Handle proces;  // empty when the program could not be started
  DWORD id = 0;
};

// The program started with these arguments in the folder.
Programma start_programma(const std::vector<std::string>& argumenten, const fs::path& map);

// Its exit code, or none (and the program ended) when it did not end in time.
std::optional<int> wacht_op_programma(const Programma& programma, int seconden);
