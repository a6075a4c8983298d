// The Linux build has no system theme: no high contrast, no app setting.
#include "vensters/delen/thema.h"

Thema bepaal_thema(std::string_view waarde) {
  return kies_thema(waarde, false, std::nullopt) == Themasoort::Donker ? donker_thema() : licht_thema();
}

void zet_hoog_contrast(std::optional<bool>) {}
