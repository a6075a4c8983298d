// The Linux build has no system theme: no high contrast, no app setting.
#include "vensters/thema.h"

Thema bepaal_thema(std::string_view waarde) {
  return kies_thema(waarde, false, std::nullopt) == Themasoort::Donker ? donker_thema() : licht_thema();
}

#include "kern/instellingen.h"

Thema huidig_thema() { return bepaal_thema(lees_tekst(INSTELLING_THEMA)); }

void zet_hoog_contrast(std::optional<bool>) {}
