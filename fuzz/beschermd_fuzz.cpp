// A protected file as a broken disk, another user or an attacker may leave
// it: reading never crashes and gives a payload only when the bytes decrypt;
// a save over bytes that gave none keeps them aside whole, names the copy
// once, and what it saved reads back. The bytes as a payload go through a
// save and read back the same.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/opzij.h"

namespace {

constexpr std::string_view NAAM = "proef.dat";
constexpr std::uint64_t GRENS = 1 << 20;

// A data folder and key of this process's own, removed when it ends.
fs::path gegevensmap() {
  static const fs::path map = [] {
    const fs::path eigen = tijdelijke_map() / ("beschermd_fuzz_" + std::to_string(::getpid()));
    ::setenv("APPDATA", eigen.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (eigen / "config").c_str(), 1);
    static const fs::path weg = eigen;
    std::atexit([] { verwijder_map(weg); });
    return instellingen_map();
  }();
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view invoer(reinterpret_cast<const char*>(data), size);
  const fs::path map = gegevensmap();
  verwijder_map(map);
  // A machine that cannot hold the file says nothing about the input.
  if (!maak_mappen(map) || !schrijf_bestand(map / pad(NAAM), invoer)) return 0;

  const BeschermdeInhoud gelezen = lees_beschermd_bestand(NAAM, GRENS);
  if (!gelezen.aanwezig) std::abort();
  fs::path kopie = map / pad(NAAM);
  kopie += ".kapot";
  if (!bewaar_beschermd(NAAM, "nieuw")) {
    // A save the machine turned down (a full disk) loses nothing: the bytes
    // are where they were, or kept aside when they could not be read.
    if (lees_bestand(map / pad(NAAM)) != invoer && (gelezen.inhoud || lees_bestand(kopie) != invoer)) std::abort();
    return 0;
  }
  if (lees_beschermd(NAAM) != "nieuw") std::abort();
  const auto kopieen = neem_opzij_gezet();
  if (gelezen.inhoud) {
    if (!kopieen.empty()) std::abort();
  } else {
    if (kopieen != std::vector<fs::path>{kopie} || lees_bestand(kopie) != invoer) std::abort();
  }

  if (bewaar_beschermd(NAAM, invoer) && lees_beschermd(NAAM) != invoer) std::abort();
  return 0;
}
