#include "kern/beschermd.h"

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

Resultaat<void> bewaar_beschermd(std::string_view naam, std::string_view inhoud) {
  auto blob = versleutel_voor_gebruiker(inhoud);
  if (!blob) return Fout(tekst("GegevensNietBewaard"));
  fs::path map = instellingen_map();
  maak_mappen(map);
  fs::path doel = map / pad(naam);
  fs::path nieuw = map / pad(std::string(naam) + ".nieuw");
  if (auto r = schrijf_bestand(nieuw, *blob); !r) return r;
  return hernoem_bestand(nieuw, doel);
}

std::optional<std::string> lees_beschermd(std::string_view naam) {
  auto blob = lees_bestand(instellingen_map() / pad(naam));
  if (!blob) return std::nullopt;
  auto inhoud = ontsleutel_voor_gebruiker(*blob);
  if (!inhoud) {
    logboek_regel(std::string(naam) + " kon niet worden gelezen.");
    return std::nullopt;
  }
  return inhoud;
}
