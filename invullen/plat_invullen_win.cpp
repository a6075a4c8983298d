// The flat-form flow of the reading window's fill-in command.
#include <windows.h>

#include "invullen/plat_invullen.h"

#include <memory>

#include "invullen/handtekening.h"
#include "invullen/invulvenster.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

void vul_plat_formulier_in(Venster eigenaar, const Document& document, const std::optional<std::string>& pdf) {
  // One fill-in window at a time: the open one comes to the front before
  // anything is searched or said.
  if (invulvenster_naar_voren()) return;
  // A PDF of text pages and recognised pages is filled in as the PDF it is:
  // its text pages keep their own page, the answers go into the PDF.
  const bool gemengd =
      pdf && is_gemengde_pdf(document.beelden, document.beeldpaginas, document.paginabegin.size());
  const bool is_scan = !document.beelden.empty() && !gemengd;
  // One copy of the page images, shared by the search job and the window. A
  // photographed page is put upright by the job before it is searched; the
  // window and the saved copy then have the upright page and its lines.
  auto beelden = std::make_shared<std::vector<Paginabeeld>>(document.beelden);
  auto regels = std::make_shared<std::vector<std::vector<OcrRegel>>>(document.ocr_regels);
  auto uitkomst = werk_met_voortgang(
      eigenaar, tekst("InvullenTitel"), tekst("PlekkenZoeken"),
      [beelden, regels, pdf, is_scan, beeldpaginas = document.beeldpaginas](Voortgang&) {
        // One engine for the photo's second reading and the check boxes'
        // options read again, made when first needed.
        const FotoDiensten diensten = echte_fotodiensten();
        if (is_scan) zet_fotos_recht_met(*beelden, *regels, diensten);
        return werk_invulplekken(*beelden, *regels, pdf, is_scan, beeldpaginas, diensten.herken);
      });
  if (!uitkomst) return;
  if (!*uitkomst) {
    melding(eigenaar, tekst("InvullenMislukt"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  std::vector<Plek> plekken = std::move(**uitkomst);
  if (plekken.empty()) {
    melding(eigenaar, tekst("GeenPlekken"), tekst("GeenPlekkenTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  melding(eigenaar, tekst_aantal(plekken.size(), "PlekGevonden", "PlekkenGevonden"), tekst("PlekkenGevondenTekst"),
          PICTOGRAM_INFORMATIE);
  if (invulvenster_naar_voren()) return;  // opened meanwhile, from another document
  PlatteVragen vragen = velden_van_plekken(plekken, laad_mijn_gegevens(), handtekening_bestaat());
  InvulBron bron;
  if (is_scan)
    bron.waarde = InvulBron::Scan{std::shared_ptr<const std::vector<Paginabeeld>>(std::move(beelden)),
                                  std::move(*regels), std::move(plekken)};
  else bron.waarde = InvulBron::PlatPdf{pdf.value_or(""), std::move(plekken)};
  logboek_regel("Formulier zonder invulvelden: " + std::to_string(vragen.velden.size()) + " plekken gevonden.");
  maak_invulvenster(eigenaar, std::move(vragen.velden), std::move(vragen.automatisch), std::move(bron), document.titel);
}
