#pragma once
// "--proef-scanners" run by the program itself in a throw-away data folder:
// its exit code, its report and its logbook.

#include <optional>
#include <string>

#include "kern/bestand.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

struct ProefScanners {
  std::optional<int> code;
  std::string verslag;
  std::string logboek;
  // The milliseconds the summary line gives; -1 without one.
  long duur_ms = -1;
};

inline ProefScanners draai_proef_scanners(const TijdelijkeGegevensmap& t) {
  ProefScanners u;
  u.code = draai_programma({"--proef-scanners", "scanners.txt"}, t.map(), 120);
  u.verslag = lees_bestand(t.map() / "scanners.txt").value_or("");
  u.logboek = lees_bestand(t.gegevens() / "logboek.txt").value_or("");
  auto regel = u.logboek.find("Scanners gevonden: ");
  auto einde = regel == std::string::npos ? regel : u.logboek.find(" ms)", regel);
  if (einde != std::string::npos) {
    auto begin = u.logboek.rfind('(', einde);
    u.duur_ms = std::stol(u.logboek.substr(begin + 1, einde - begin - 1));
  }
  return u;
}
