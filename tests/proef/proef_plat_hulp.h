#pragma once
// Shared by the tests of "--proef-plat": the program run in a throw-away
// folder.
#include "tests/proef/proef_invullen_hulp.h"

// "--proef-plat FORM r.txt" in the folder.
inline Proefuitkomst proef_plat(const TijdelijkeGegevensmap& t, const std::string& formulier, int seconden = 300) {
  Proefuitkomst u;
  u.code = draai_programma({"--proef-plat", formulier, "r.txt"}, t.map(), seconden);
  u.verslag = lees_bestand(t.map() / "r.txt").value_or("");
  return u;
}
