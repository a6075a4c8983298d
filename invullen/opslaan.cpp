/*
 * Turns a save order into the bytes of a filled-in PDF, by one of three routes chosen from the
 * kind of source: a form with fields, a flat PDF or scanned page images. Each route blanks the
 * signature markers among the answers and puts the stored signature, if there is one, at their
 * places afterwards. The two PDF routes hold the pdfium lock from reading the source until they
 * return. The window's job gets here through a replaceable function pointer, while
 * werk_formulier_opslaan calls the filling directly and also writes the target.
 */
#include "invullen/opslaan.h"

#include <mutex>
#include <utility>

#include "invullen/handtekening.h"
#include "invullen/plat_schrijven.h"
#include "kern/heel_schrijven.h"
#include "kern/teksten.h"

std::vector<HandtekeningPlek> handtekening_plekken(const std::vector<Veld>& velden) {
  std::vector<HandtekeningPlek> plekken;
  for (const Veld& v : velden) {
    if (!is_handtekening_merk(v.waarde)) continue;
    HandtekeningPlek p;
    // The flag, not the 0 in widget, tells that a field has no widget.
    p.heeft_widget = v.annots.empty() ? 0 : 1;
    p.widget = v.annots.empty() ? 0 : v.annots.front();
    p.pagina = v.pagina;
    p.x = v.rect[0];
    p.y = v.rect[1];
    // rect holds two opposite corners: {50, 100, 200, 130} gives a width of 150 and a height of
    // 30.
    p.breedte = v.rect[2] - v.rect[0];
    p.hoogte = v.rect[3] - v.rect[1];
    plekken.push_back(p);
  }
  return plekken;
}

namespace {

// The places paired with the answers of the fields at the same positions;
// signature markers are written empty and their places collected.
std::vector<PlekAntwoord> paar_antwoorden(const std::vector<Veld>& velden, const std::vector<Plek>& plekken,
                                          std::vector<Plek>& handtekening) {
  std::vector<PlekAntwoord> uit;
  for (std::size_t i = 0; i < plekken.size(); ++i) {
    PlekAntwoord a;
    static_cast<Plek&>(a) = plekken[i];
    // A place without a field keeps its entry, unanswered: three places and two fields still give
    // three entries.
    if (i < velden.size()) {
      if (is_handtekening_merk(velden[i].waarde)) handtekening.push_back(plekken[i]);
      else a.antwoord = velden[i].waarde;
    }
    uit.push_back(std::move(a));
  }
  return uit;
}

Resultaat<std::string> plat_pdf_ingevuld(const OpslagOpdracht& opdracht, const InvulBron::PlatPdf& bron) {
  std::vector<Plek> handtekening_plaatsen;
  auto antwoorden = paar_antwoorden(opdracht.velden, bron.plekken, handtekening_plaatsen);
  std::optional<Beeld> handtekening;
  if (!handtekening_plaatsen.empty()) handtekening = laad_handtekening();
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  // PDFium is not thread-safe, so the lock also covers the page heights and the signature below.
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pad(bron.pad));
  if (!bytes) return Fout(bytes.error());
  auto ingevuld = plat_formulier_met_antwoorden(**tabel, std::move(*bytes), antwoorden);
  if (!ingevuld) return Fout(ingevuld.error());
  if (handtekening) {
    // Measured by zero-based page, so index 2 is reported as page 3. A height that is not above
    // zero, NaN included, stops the save.
    const std::vector<float> hoogtes = pagina_hoogtes(**tabel, *ingevuld);
    std::vector<HandtekeningPlek> plekken;
    for (const Plek& p : handtekening_plaatsen) {
      if (p.pagina >= hoogtes.size()) continue;  // no such page: the place cannot be from this form
      // A page the engine cannot open would lose the signature unseen.
      if (!(hoogtes[p.pagina] > 0)) return Fout(tekst_met("PaginaNietGeladen", {std::to_string(p.pagina + 1)}));
      plekken.push_back(handtekening_plek_van(p, hoogtes[p.pagina]));
    }
    ingevuld = handtekening_in_pdf(**tabel, std::move(*ingevuld), plekken, *handtekening);
    if (!ingevuld) return Fout(ingevuld.error());
  }
  return ingevuld;
}

Resultaat<std::string> scan_ingevuld(const OpslagOpdracht& opdracht, const InvulBron::Scan& bron) {
  std::vector<Plek> handtekening_plaatsen;
  auto antwoorden = paar_antwoorden(opdracht.velden, bron.plekken, handtekening_plaatsen);
  // Only the pages that get the signature are unpacked, signed and packed
  // again, in a copy: the window's images stay as they are.
  const std::vector<Paginabeeld>* beelden = bron.beelden.get();
  // Declared out here because beelden may point to it until the PDF is made.
  std::vector<Paginabeeld> getekend;
  if (!handtekening_plaatsen.empty()) {
    if (auto handtekening = laad_handtekening()) {
      getekend = *beelden;
      beelden = &getekend;
      for (const Plek& p : handtekening_plaatsen)
        if (p.pagina < getekend.size()) {
          // Unpacked anew for each place, so a second signature on a page is drawn over the result
          // of the first.
          Beeld beeld = pak_uit(getekend[p.pagina]);
          teken_handtekening_in_beeld(beeld, p, *handtekening);
          getekend[p.pagina] = pak_in(beeld);
        }
    }
  }
  return pdf_van_beelden(opdracht.doel, *beelden, bron.ocr_regels,
                         teken_antwoorden_op_beeld(antwoorden, beelden->size()));
}

// Progress is ignored: a Cancel does not stop the filling, the caller drops the bytes instead.
Resultaat<std::string> echt_opslaanwerk(const OpslagOpdracht& opdracht, Voortgang&) {
  return ingevuld_formulier(opdracht);
}

// A plain pointer without a lock, so replace it only while no save job runs.
Opslaanwerk opslaanwerk = echt_opslaanwerk;

}  // namespace

// Null becomes the real job, so the pointer can be called without a check.
Opslaanwerk zet_opslaanwerk(Opslaanwerk werk) { return std::exchange(opslaanwerk, werk ? werk : echt_opslaanwerk); }

Resultaat<std::string> voer_opslaanwerk_uit(const OpslagOpdracht& opdracht, Voortgang& voortgang) {
  return opslaanwerk(opdracht, voortgang);
}

Resultaat<void> werk_formulier_opslaan(const OpslagOpdracht& opdracht) {
  auto bytes = ingevuld_formulier(opdracht);
  if (!bytes) return Fout(bytes.error());
  return schrijf_heel(opdracht.doel, *bytes);
}

Resultaat<std::string> ingevuld_formulier(const OpslagOpdracht& opdracht) {
  if (const auto* plat = std::get_if<InvulBron::PlatPdf>(&opdracht.bron.waarde)) return plat_pdf_ingevuld(opdracht, *plat);
  if (const auto* scan = std::get_if<InvulBron::Scan>(&opdracht.bron.waarde)) return scan_ingevuld(opdracht, *scan);
  // std::get throws on another alternative, so a new kind of source needs its own branch above.
  const auto& formulier = std::get<InvulBron::Formulier>(opdracht.bron.waarde);
  // The signature is loaded once, at the first marker; the markers themselves
  // are never written into the document.
  std::vector<HandtekeningPlek> plekken = handtekening_plekken(opdracht.velden);
  std::optional<Beeld> handtekening;
  if (!plekken.empty()) handtekening = laad_handtekening();
  // The order is const, so a copy is blanked; the places had to be collected first, while the
  // markers were still there.
  std::vector<Veld> antwoorden = opdracht.velden;
  for (Veld& v : antwoorden)
    if (is_handtekening_merk(v.waarde)) v.waarde.clear();

  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  std::lock_guard slot(pdfium_slot());
  auto bron = lees_bestand(pad(formulier.pad));
  if (!bron) return Fout(bron.error());
  auto ingevuld = formulier_met_antwoorden(**tabel, std::move(*bron), antwoorden);
  if (!ingevuld) return Fout(ingevuld.error());
  if (handtekening) {
    // The field rectangles go in as they are, without the page heights that the flat route needs.
    ingevuld = handtekening_in_pdf(**tabel, std::move(*ingevuld), plekken, *handtekening);
    if (!ingevuld) return Fout(ingevuld.error());
  }
  return ingevuld;
}
