#include "scannen/wia.h"

#include <charconv>

#include "kern/achtergrondwerk.h"
#include "kern/utf8.h"

std::int32_t getal_uit_tekst(std::string_view tekst) {
  std::string_view t = utf8::knip(tekst);
  const bool plus = !t.empty() && t.front() == '+';
  if (plus) t.remove_prefix(1);
  if (t.empty() || t.front() == '+' || (plus && t.front() == '-')) return 0;
  std::int32_t waarde = 0;
  auto [eind, fout] = std::from_chars(t.data(), t.data() + t.size(), waarde);
  if (fout != std::errc() || eind != t.data() + t.size()) return 0;
  return waarde;
}

void zet_wia_bronnen(WiaApparaat& a, std::optional<std::int32_t> mogelijkheden) {
  if (!mogelijkheden) {
    a.invoer = false;
    a.glasplaat = true;
    return;
  }
  a.invoer = (*mogelijkheden & 0x1) != 0;
  a.glasplaat = (*mogelijkheden & 0x2) != 0 || !a.invoer;
}

void wia_scanners(Zender<Resultaat<std::vector<WiaApparaat>>> zender) {
  werkdraad_begint();
  zender.stuur(wia_apparaten());
}
