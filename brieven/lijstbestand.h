#pragma once
// The protected list files of this folder ("mijn-post.dat",
// "herinneringen.dat"): read whole when not too large, and a file that could
// not be read kept aside as "{name}.kapot" before a save would replace it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"

// The payload; none when the file is missing, too large or cannot be
// unprotected. aanwezig tells the first from the others.
struct Lijstinhoud {
  std::optional<std::string> inhoud;
  bool aanwezig = false;
};
Lijstinhoud lees_lijstbestand(std::string_view naam, std::uint64_t grens);
// Renames the file to "{naam}.kapot" and logs the template with that name.
Resultaat<void> zet_kapot_opzij(std::string_view naam, std::string_view logregel);
