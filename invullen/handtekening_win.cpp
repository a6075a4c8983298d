// The My signature dialog: a choice list, then a scan or a picture file
// through the extraction into the protected store, or the removal.
#include <windows.h>

#include "invullen/handtekening.h"

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "scannen/scandialoog.h"
#include "scannen/scanner.h"
#include "scannen/scanwerk.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/win.h"

namespace {

// A fresh scan of the signature on the stored scanner (or one the user finds
// and chooses now), at 300 dpi, from the feeder only when the scanner has
// nothing else; the first page, or none after a message.
std::optional<Beeld> scan_handtekening(Venster eigenaar) {
  std::optional<Scanner> scanner = laad_standaard_scanner();
  if (!scanner) scanner = kies_scanner_dialoog(eigenaar).scanner;
  if (!scanner) return std::nullopt;
  const bool invoer = scanner->invoer && !scanner->glasplaat;
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("ScanTitel"), tekst("ScanBezig"),
                                     [s = *scanner, invoer](Voortgang& v) { return werk_scan_handtekening(s, invoer, v); });
  if (!uitkomst) return std::nullopt;
  const Resultaat<GescandePaginas>& r = *uitkomst;
  // Pages that came before a failure are enough: only the first is used.
  std::optional<std::string> fout;
  if (!r) fout = r.error();
  else if (r->beelden.empty()) fout = r->fout;
  if (fout) {
    logboek_regel("Melding: scannen lukte niet | " + *fout);
    melding(eigenaar, tekst("ScanMislukt"), tekst_met("ScanMisluktTekst", {*fout}), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  Beeld pagina = r->beelden.empty() ? Beeld{} : pak_uit(r->beelden.front());
  if (!is_geldig_beeld(pagina)) {
    melding(eigenaar, tekst("ScanLeeg"), tekst("ScanLeegTekst"), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  return pagina;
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
