#pragma once
// After a save, failed or not, no file that a save writes before its rename
// may be left beside the target.

#include <string_view>
#include <system_error>
#include <vector>

#include "kern/heel_schrijven.h"

// Such files in map (not below it).
inline std::vector<fs::path> half_geschreven_in(const fs::path& map) {
  std::vector<fs::path> gevonden;
  std::error_code fout;
  for (fs::directory_iterator it(map, fout), eind; !fout && it != eind; it.increment(fout))
    if (is_half_geschreven(it->path())) gevonden.push_back(it->path());
  return gevonden;
}

// A file writer for zet_bestandsschrijver that writes half of the bytes and
// then fails, as a full disk would.
inline Resultaat<void> half_en_dan_vol(const fs::path& p, std::string_view inhoud) {
  (void)schrijf_bestand(p, inhoud.substr(0, inhoud.size() / 2));
  return Fout("Er is onvoldoende ruimte op de schijf. (os error 112)");
}
