#pragma once
// The text window: a longer text (manual, change log, logbook, an answer of a
// feature) in a read-only field with a heading and a Close button. It is
// owned by the window that asked for it and disables that owner while it is
// open; the call returns at once and the program's own loop serves it.

#include <string_view>
#include <vector>

#include "kern/venster.h"

// Opens a text window titled "{titel} - Quorvel". Nothing happens when it
// cannot be created. (The Linux build has no windows: it does nothing.)
void toon_tekstvenster(Venster eigenaar, std::string_view titel, std::string_view tekst);

// The open text windows, in opening order (read by the message loop).
std::vector<Venster> open_tekstvensters();
