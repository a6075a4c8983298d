#include "invullen/opslaan.h"

#include <mutex>

#include "invullen/handtekening.h"
#include "kern/teksten.h"

std::vector<HandtekeningPlek> handtekening_plekken(const std::vector<Veld>& velden) {
  std::vector<HandtekeningPlek> plekken;
  for (const Veld& v : velden) {
    if (!is_handtekening_merk(v.waarde)) continue;
    HandtekeningPlek p;
    p.heeft_widget = v.annots.empty() ? 0 : 1;
    p.widget = v.annots.empty() ? 0 : v.annots.front();
    p.pagina = v.pagina;
    p.x = v.rect[0];
    p.y = v.rect[1];
    p.breedte = v.rect[2] - v.rect[0];
    p.hoogte = v.rect[3] - v.rect[1];
    plekken.push_back(p);
  }
  return plekken;
}

Resultaat<void> werk_formulier_opslaan(const OpslagOpdracht& opdracht) {
  const auto* formulier = std::get_if<InvulBron::Formulier>(&opdracht.bron.waarde);
  if (!formulier) return Fout("Dit soort formulier kan deze bouw van Quorvel nog niet opslaan.");
  // The signature is loaded once, at the first marker; the markers themselves
  // are never written into the document.
  std::vector<HandtekeningPlek> plekken = handtekening_plekken(opdracht.velden);
  std::optional<Beeld> handtekening;
  if (!plekken.empty()) handtekening = laad_handtekening();
  std::vector<Veld> antwoorden = opdracht.velden;
  for (Veld& v : antwoorden)
    if (is_handtekening_merk(v.waarde)) v.waarde.clear();

  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  std::lock_guard slot(pdfium_slot());
  auto bron = lees_bestand(pad(formulier->pad));
  if (!bron) return Fout(bron.error());
  auto ingevuld = formulier_met_antwoorden(**tabel, std::move(*bron), antwoorden);
  if (!ingevuld) return Fout(ingevuld.error());
  if (handtekening) {
    ingevuld = handtekening_in_pdf(**tabel, std::move(*ingevuld), plekken, *handtekening);
    if (!ingevuld) return Fout(ingevuld.error());
  }
  return vervang_bestand(opdracht.doel, *ingevuld);
}
