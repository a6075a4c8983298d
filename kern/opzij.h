#pragma once
// A file of the user's that could not be read (the settings, a protected
// store) is never written over: before a save would replace it, it is kept
// beside it under the first free name of "{name}.kapot", "{name}.kapot-2",
// and so on, and the user is told once where that copy is. The copies not
// yet told of are listed in "opzij-gezet.txt" in the data folder, which the
// program's processes share (a reminder run or a self-test may find one).

#include <cstdint>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// Keeps the file aside under its first free name and notes the copy for the
// user; the copy's path, or the system's text when the file stayed where it was.
Resultaat<fs::path> zet_opzij(const fs::path& bestand);

// The copies kept aside that the user has not been told of yet, those that are
// still there, oldest first; the list is empty afterwards.
std::vector<fs::path> neem_opzij_gezet();
// How many files this process has kept aside so far: the main window asks
// again for the list only when it grew.
std::uint64_t opzij_gezet_teller();

// The list's text and back: one full path a line (UTF-8, LF or CR LF);
// empty lines are no paths.
std::vector<fs::path> opzij_lijst_uit(std::string_view tekst);
