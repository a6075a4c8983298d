#pragma once
// The My post window: a chain of choice windows over the archive of letters
// read. List all letters, the letters of one kind or those that match a
// search; open a letter again, change its kind or remove it (after a
// question); clear My post.

#include <optional>
#include <string>

#include "kern/venster.h"

// A letter chosen to be read again: its file (pad) when that is still there,
// else its stored text under its name (pad empty).
struct GekozenBrief {
  std::string pad;
  std::string naam;
  std::string tekst;
  bool operator==(const GekozenBrief&) const = default;
};

// Runs until the user leaves it (Cancel at the first choice, after choosing
// to open a letter, after clearing, or when My post is empty); the letter
// chosen to open, which the caller shows, or none.
std::optional<GekozenBrief> toon_mijn_post(Venster eigenaar);
