/*
 * Tests form filling and signature placing by writing a PDF and then looking at what ended up in
 * it. For filling, the fields read from the form get made-up answers, are saved to a second file,
 * and are compared with a fresh read of that file. For signing, the cut-out image makes a round
 * trip through the user's signature store and is then placed on a copy of the form, where the dark
 * pixels in its box are counted. Unreadable input ends a run early; later failures are noted in
 * the report and turn the exit code to 1.
 */
#include "proef/proef_invullen.h"

#include <cstdio>
#include <limits>
#include <mutex>

#include "documenten/beeld.h"
#include "documenten/pdfium.h"
#include "invullen/formulier_pdf.h"
#include "invullen/gegevens.h"
#include "invullen/handtekening.h"
#include "kern/achtergrondwerk.h"
#include "kern/heel_schrijven.h"
#include "kern/instellingen.h"
#include "proef/proef.h"

namespace {

// The test answer of the field at 0-based position i.
std::string proefantwoord(const Veld& v, std::size_t i) {
  // The number in a text answer is the position plus one, so i = 0 gives "Proef 1" followed by an
  // e with an acute accent, which also tests text outside ASCII. Tick boxes alternate, with even
  // positions ticked, so both states are written. The other two kinds share the "0" after the
  // switch.
  switch (v.soort) {
    case VeldSoort::Tekst: return "Proef " + std::to_string(i + 1) + " \u00e9";
    case VeldSoort::Vinkje: return i % 2 == 0 ? "1" : "";
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: break;
  }
  return "0";
}

// Dark pixels (blue + green + red below 300) of the signature's box on its
// page of the signed PDF, rendered at 2 pixels per point; none when the
// library is missing or the page cannot be opened or rendered.
std::optional<std::uint64_t> inkt_in_vak(const fs::path& pdf, const HandtekeningPlek& plek) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return std::nullopt;
  const PdfiumTabel& t = **tabel;
  // PDFium is not thread-safe, so the lock covers the calls from here to the end. open is declared
  // after the lock and is therefore destroyed while the lock is still held.
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pdf);
  if (!bytes) return std::nullopt;
  auto open = open_pdf_bytes(t, std::move(*bytes));
  if (!open) return std::nullopt;
  if (plek.pagina > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return std::nullopt;
  FPDF_PAGE pagina = t.FPDF_LoadPage((*open)->document, static_cast<int>(plek.pagina));
  if (!pagina) return std::nullopt;
  const double B = t.FPDF_GetPageWidthF(pagina), H = t.FPDF_GetPageHeightF(pagina);
  const int breedte = static_cast<int>(2 * B), hoogte = static_cast<int>(2 * H);
  // There is no return between loading the page and closing it, because the page and the bitmap
  // are released by hand; a new exit in between would leak them.
  std::optional<std::uint64_t> inkt;
  // The product is computed in 64 bits so that a huge page cannot overflow int before the limit is
  // tested. An A4 page of 595 x 842 points gives 1190 x 1684, about 2 million pixels.
  FPDF_BITMAP bitmap = breedte > 0 && hoogte > 0 && static_cast<std::int64_t>(breedte) * hoogte <= 100'000'000
                           ? t.FPDFBitmap_Create(breedte, hoogte, 0)
                           : nullptr;
  if (bitmap) {
    // PDFium does not paint a page background, so the bitmap is made white first; otherwise
    // untouched pixels could count as ink.
    t.FPDFBitmap_FillRect(bitmap, 0, 0, breedte, hoogte, 0xFFFFFFFF);
    t.FPDF_RenderPageBitmap(bitmap, pagina, 0, 0, breedte, hoogte, 0, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(t.FPDFBitmap_GetBuffer(bitmap));
    const int stride = t.FPDFBitmap_GetStride(bitmap);
    // The loops below read 4 bytes per pixel, so a shorter row would put them outside the buffer.
    if (pixels && stride >= breedte * 4) {
      const double y = plek.y, x = plek.x;
      // PDF heights run up from the bottom of the page and bitmap rows run down from the top,
      // hence H - y. With H = 842, y = 100 and a height of 50 the rows run from 1384 up to but not
      // including 1484. A box lower than 32 points is measured as 32 high, extended upwards.
      const int rij_van = std::max(0, static_cast<int>(2 * (H - y - std::max<double>(plek.hoogte, 32))));
      const int rij_tot = static_cast<int>(2 * (H - y));
      const int kol_van = static_cast<int>(2 * x), kol_tot = static_cast<int>(2 * (x + plek.breedte));
      std::uint64_t n = 0;
      for (int r = rij_van; r < rij_tot; ++r) {
        // A box may stick out over the page edge; rows and columns outside the bitmap are skipped.
        if (r < 0 || r >= hoogte) continue;
        for (int k = kol_van; k < kol_tot; ++k) {
          if (k < 0 || k >= breedte) continue;
          const std::uint8_t* p = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) + k * 4;
          if (p[0] + p[1] + p[2] < 300) ++n;
        }
      }
      inkt = n;
    }
    t.FPDFBitmap_Destroy(bitmap);
  }
  t.FPDF_ClosePage(pagina);
  return inkt;
}

}  // namespace

bool velden_teruggelezen(const std::vector<Veld>& geschreven, const std::vector<Veld>& terug, std::string& verslag) {
  bool goed_alles = true;
  // A field that is gone from the saved copy is as wrong as a changed value.
  if (terug.size() != geschreven.size()) {
    verslag += "FOUT: velden teruggelezen: " + std::to_string(terug.size()) + " van " +
               std::to_string(geschreven.size()) + "\r\n";
    goed_alles = false;
  }
  // Fields are paired by position, so one lost in the middle makes the later ones compare with the
  // wrong neighbour. Stopping at the shorter list keeps both indexes in range: 3 written and 2
  // read back gives two lines after the count message.
  for (std::size_t i = 0; i < std::min(geschreven.size(), terug.size()); ++i) {
    const std::string& gelezen = terug[i].waarde;
    const bool goed = gelezen == geschreven[i].waarde;
    verslag += std::string(goed ? "Goed" : "FOUT") + " " + geschreven[i].vraagtekst + ": '" + gelezen + "' " +
               (goed ? "" : "(verwacht iets anders)") + "\r\n";
    goed_alles = goed_alles && goed;
  }
  return goed_alles;
}

int proef_invullen(const std::vector<std::string>& a) {
  const fs::path formulier = pad(a[0]), ingevuld = pad(a[1]), rapport = pad(a[2]);
  auto velden = lees_formuliervelden(formulier);
  if (!velden) {
    schrijf_verslag(rapport, "FOUT: velden lezen: " + velden.error(), false);
    return 1;
  }
  bool fout = false;
  std::string verslag = "Velden: " + std::to_string(velden->size()) + "\r\n";
  // A copy in which just the values change, so the rest of what was read goes back to the writer
  // as it was.
  std::vector<Veld> geschreven = *velden;
  for (std::size_t i = 0; i < geschreven.size(); ++i) {
    Veld& v = geschreven[i];
    // The matching key is for the report alone; the test answer does not depend on it.
    auto sleutel = gegeven_voor_vraag(v.vraagtekst);
    verslag += "Vraag " + std::to_string(i + 1) + ": " + v.vraagtekst + " (" + std::string(veldsoort_naam(v.soort)) +
               ", Mijn gegevens: " + (sleutel ? std::string(*sleutel) : "-") + ")\r\n";
    v.waarde = proefantwoord(v, i);
  }
  if (auto bewaard = bewaar_formuliervelden(formulier, geschreven, ingevuld)) {
    verslag += "Opgeslagen.\r\n";
  } else {
    verslag += "FOUT: invullen: " + bewaard.error() + "\r\n";
    fout = true;
  }
  if (auto terug = lees_formuliervelden(ingevuld); !terug) {
    verslag += "FOUT: teruglezen: " + terug.error() + "\r\n";
    fout = true;
  } else if (!velden_teruggelezen(geschreven, *terug, verslag)) {
    fout = true;
  }
  schrijf_verslag(rapport, verslag, true);
  return fout ? 1 : 0;
}

int proef_handtekening(const std::vector<std::string>& a) {
  werkdraad_begint();
  const fs::path scanpad = pad(a[0]), formulier = pad(a[1]), getekend = pad(a[2]), rapport = pad(a[3]);
  auto scan = laad_beeld(scanpad);
  if (!scan || scan->empty()) {
    schrijf_verslag(rapport, "FOUT: scan niet te lezen", false);
    return 1;
  }
  const Beeld& pagina = scan->front();
  auto handtekening = haal_handtekening_uit_beeld(pagina);
  if (!handtekening) {
    schrijf_verslag(rapport, "FOUT: geen handtekening gevonden", false);
    return 1;
  }
  const Beeld& h = *handtekening;
  std::string verslag = "Handtekening: " + std::to_string(h.breedte) + " x " + std::to_string(h.hoogte) +
                        " punten (scan " + std::to_string(pagina.breedte) + " x " + std::to_string(pagina.hoogte) + ")\r\n";
  std::uint64_t doorzichtig = 0;
  // Pixels are 4 bytes with the opacity last, so the walk starts at 3; a value of 0 is fully
  // transparent.
  for (std::size_t i = 3; i < h.pixels.size(); i += 4)
    if (h.pixels[i] == 0) ++doorzichtig;
  const double deel = static_cast<double>(doorzichtig) / (static_cast<double>(h.breedte) * h.hoogte);
  char procent[32];
  std::snprintf(procent, sizeof procent, "%.0f", 100 * deel);
  verslag += "Doorzichtig: " + std::string(procent) + "%\r\n";

  // The user's own signature file is put back afterwards, byte for byte;
  // when there was none, none stays.
  const fs::path eigen = instellingen_map() / pad(HANDTEKENING_BESTAND);
  // Must be read before the test signature is stored, or the write-back below would restore the
  // test one.
  const auto bewaard_eigen = lees_bestand(eigen);
  auto opgeslagen = bewaar_handtekening(h);
  // More than 40% must be transparent and the cut-out must be narrower than half the scan: on a
  // scan 1000 wide, 499 passes and 500 does not.
  bool geslaagd = opgeslagen.has_value() && deel > 0.4 && h.breedte < pagina.breedte / 2;
  if (!opgeslagen) proef_foutregel(verslag, opgeslagen.error());
  auto terug = laad_handtekening();
  if (!terug || terug->breedte != h.breedte) {
    proef_foutregel(verslag, "teruglezen");
    geslaagd = false;
  }
  (void)verwijder_handtekening();
  if (bewaard_eigen) (void)schrijf_heel(eigen, *bewaard_eigen);

  // The signature is placed on this copy, so the form itself stays unchanged.
  if (auto bytes = lees_bestand(formulier)) (void)schrijf_bestand(getekend, *bytes);
  // The fixed box that stays in use when the form has no signature field.
  HandtekeningPlek plek{0, 0, 0, 100, 100, 200, 50};
  auto velden = lees_formuliervelden(formulier);
  const Veld* veld = nullptr;
  if (velden)
    for (const Veld& v : *velden)
      if (v.handtekening) {
        // Points into velden, which must outlive it; the first signature field wins.
        veld = &v;
        break;
      }
  if (veld) {
    verslag += "Handtekeningveld gevonden: " + veld->vraagtekst + "\r\n";
    plek.heeft_widget = veld->annots.empty() ? 0 : 1;
    plek.widget = veld->annots.empty() ? 0 : veld->annots.front();
    plek.pagina = veld->pagina;
    // rect holds left, bottom, right and top: 50, 700, 250, 740 gives x 50, y 700, width 200 and
    // height 40.
    plek.x = veld->rect[0];
    plek.y = veld->rect[1];
    plek.breedte = veld->rect[2] - veld->rect[0];
    plek.hoogte = veld->rect[3] - veld->rect[1];
  } else {
    verslag += "Geen handtekeningveld; vast vak.\r\n";
  }
  if (auto gezet = zet_handtekening_in_pdf(getekend, {plek}, h); !gezet) {
    proef_foutregel(verslag, gezet.error());
    geslaagd = false;
  }
  // When nothing could be measured the verdict stays as it was; a measured count of 200 fails and
  // 201 passes.
  if (auto inkt = inkt_in_vak(getekend, plek)) {
    verslag += "Inkt in het vak: " + std::to_string(*inkt) + " punten\r\n";
    if (*inkt <= 200) geslaagd = false;
  }
  verslag += geslaagd ? "GESLAAGD\r\n" : "MISLUKT\r\n";
  schrijf_verslag(rapport, verslag, true);
  return geslaagd ? 0 : 1;
}
