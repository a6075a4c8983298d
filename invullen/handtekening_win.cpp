// The My signature dialog: a choice list, then a scan or a picture file
// through the extraction into the protected store, or the removal.
#include <windows.h>

#include "invullen/handtekening.h"

#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "vensters/keuzevensters.h"
#include "vensters/leesvenster.h"

namespace {

// The scan road belongs to the scanning subsystem; until it is part of the
// program the scan gives no page.
std::optional<Beeld> scan_handtekening(Venster) {
  logboek_regel("Handtekening scannen: zit nog niet in deze bouw.");
  return std::nullopt;
}

void bewaar_uit(Venster eigenaar, const Beeld& bron, bool met_maat) {
  auto handtekening = haal_handtekening_uit_beeld(bron);
  if (!handtekening) {
    melding(eigenaar, tekst("HandtekeningTitel"), tekst("HandtekeningNiets"), PICTOGRAM_WAARSCHUWING);
    return;
  }
  std::string bevestiging =
      met_maat ? tekst_met("HandtekeningKlaarMaat", {centimeters_bij_300_dpi(handtekening->breedte),
                                                     centimeters_bij_300_dpi(handtekening->hoogte)})
               : tekst("HandtekeningKlaar");
  if (auto bewaard = bewaar_handtekening(*handtekening); !bewaard) {
    melding(eigenaar, tekst("OpslaanMislukt"), bewaard.error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  logboek_regel("Handtekening bewaard.");
  melding(eigenaar, tekst("HandtekeningTitel"), bevestiging, PICTOGRAM_INFORMATIE);
}

}  // namespace

void handtekening_venster(Venster eigenaar) {
  const bool heeft = handtekening_bestaat();
  std::vector<std::string> keuzes = {tekst("HandtekeningScannen"), tekst("HandtekeningBestand")};
  if (heeft) keuzes.push_back(tekst("HandtekeningWeg"));
  auto keuze = vraag_keuze(eigenaar, tekst("HandtekeningTitel"),
                           tekst(heeft ? "HandtekeningUitlegHeb" : "HandtekeningUitleg"), keuzes, "", 0);
  if (!keuze) return;
  if (keuze->index == 0) {
    if (auto pagina = scan_handtekening(eigenaar)) bewaar_uit(eigenaar, *pagina, true);
    return;
  }
  if (keuze->index == 1) {
    auto bestand = kies_document(eigenaar, lees_tekst(INSTELLING_LAATSTE_MAP));
    if (!bestand) return;
    auto beelden = laad_beeld(pad(*bestand));
    if (!beelden) {
      melding(eigenaar, tekst("HandtekeningTitel"), beelden.error(), PICTOGRAM_WAARSCHUWING);
      return;
    }
    if (beelden->empty()) return;
    bewaar_uit(eigenaar, beelden->front(), false);
    return;
  }
  if (!vraag(eigenaar, tekst("HandtekeningTitel"), tekst("HandtekeningWegVraag"), false)) return;
  if (auto weg = verwijder_handtekening(); !weg) {
    melding(eigenaar, tekst("OpslaanMislukt"), weg.error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  melding(eigenaar, tekst("HandtekeningTitel"), tekst("HandtekeningWegKlaar"), PICTOGRAM_INFORMATIE);
}
