#pragma once
// Shared by the tests of "--proef-invullen" and "--proef-handtekening": the
// program run in a throw-away folder on the form-filling fixtures.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kern/bestand.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/programma.h"

inline const std::string BOM = "\xEF\xBB\xBF";

inline fs::path invul_fixture(const std::string& naam) { return bronmap() / "tests" / "invullen" / "fixtures" / naam; }

inline std::size_t tel(const std::string& tekst, const std::string& wat) {
  std::size_t n = 0;
  for (auto p = tekst.find(wat); p != std::string::npos; p = tekst.find(wat, p + 1)) ++n;
  return n;
}

struct Proefuitkomst {
  std::optional<int> code;
  std::string verslag;
};

// "--proef-invullen FIXTURE ingevuld.pdf r.txt" in the folder.
inline Proefuitkomst proef_invullen(const TijdelijkeGegevensmap& t, const std::string& formulier) {
  Proefuitkomst u;
  u.code = draai_programma({"--proef-invullen", pad_tekst(invul_fixture(formulier)), "ingevuld.pdf", "r.txt"},
                           t.map(), 300);
  u.verslag = lees_bestand(t.map() / "r.txt").value_or("");
  return u;
}

// "--proef-handtekening SCAN FORM getekend.pdf r.txt"; an empty form name
// passes the empty text.
inline Proefuitkomst proef_handtekening(const TijdelijkeGegevensmap& t, const std::string& scan,
                                        const std::string& formulier) {
  Proefuitkomst u;
  u.code = draai_programma({"--proef-handtekening", pad_tekst(invul_fixture(scan)),
                            formulier.empty() ? "" : pad_tekst(invul_fixture(formulier)), "getekend.pdf", "r.txt"},
                           t.map(), 300);
  u.verslag = lees_bestand(t.map() / "r.txt").value_or("");
  return u;
}

// The number of "Inkt in het vak: {} punten", -1 without that line.
inline long inkt_uit_verslag(const std::string& verslag) {
  auto p = verslag.find("Inkt in het vak: ");
  return p == std::string::npos ? -1 : std::strtol(verslag.c_str() + p + 17, nullptr, 10);
}

// The temporary folder pointed at a folder of the test's own while it lives.
struct Tijdelijk {
  fs::path map;
  std::vector<std::pair<const char*, std::string>> oud;
  explicit Tijdelijk(fs::path m) : map(std::move(m)) {
    maak_mappen(map);
    for (const char* naam : {"TMPDIR", "TMP", "TEMP"}) {
      oud.emplace_back(naam, omgevingsvariabele(naam).value_or(""));
      zet_omgeving(naam, pad_tekst(map));
    }
  }
  ~Tijdelijk() {
    for (const auto& [naam, waarde] : oud) zet_omgeving(naam, waarde);
  }
};
