#pragma once
// The windows, besides the main window, whose keyboard handling the program's
// message loop serves: each registers a source that tells the loop its
// window and accelerator table while it is open. The loop tries them in the
// order of their place (fill-in window, reading window, letter window).

#include <optional>

#include "kern/venster.h"

// HACCEL in the Windows build.
struct HACCEL__;
using Sneltoetsen = HACCEL__*;

struct Toetsvenster {
  Venster venster = nullptr;
  Sneltoetsen sneltoetsen = nullptr;  // none: dialog navigation only
};

enum class Toetsplek { Invullen = 0, Lezen = 1, Schrijven = 2 };
inline constexpr int TOETSPLEKKEN = 3;

// The source gives the open window of its place, or none.
using Toetsvensterbron = std::optional<Toetsvenster> (*)();
void meld_toetsvenster(Toetsplek plek, Toetsvensterbron bron);
// The source of a place (null when none is registered).
Toetsvensterbron toetsvensterbron(Toetsplek plek);
