/*
 * Lays out the answers to a form without form fields as pieces of text, and puts them in a copy of
 * the PDF or hands them out per page for page images. Places and layout are in image pixels with y
 * running down, two per point for a PDF. Both routes share antwoord_opmaak; the PDF route goes
 * through antwoord_langs_plek, which also turns slanted places, and then halves the numbers and
 * flips y. PDF library calls run under pdfium_slot(), which schrijf_plat_formulier takes and the
 * functions given a table do not. A signature is handled apart: its place is converted to points,
 * or its pixels are blended into a page image.
 */
#include "invullen/plat_schrijven.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "invullen/formulier_pdf.h"
#include "kern/heel_schrijven.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// An empty string counts as white too, so the caller needs no separate test for it.
bool alleen_wit(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();)
    if (!unicode::is_witruimte(utf8::volgende(s, pos))) return false;
  return true;
}

// FPDFText_SetText takes no length and reads up to a zero, hence the one added here.
std::vector<FPDF_WCHAR> utf16_met_nul(std::string_view s) {
  std::u16string u = utf8::naar_utf16(s);
  std::vector<FPDF_WCHAR> uit(u.begin(), u.end());
  uit.push_back(0);
  return uit;
}

// The page width in points that the PDF writer gives a page image.
constexpr float PAGINABREEDTE = 595.0f;

}  // namespace

namespace {

// A text answer along its place, shrunk to fit.
AntwoordTekst tekst_langs(const PlekAntwoord& a, std::string tekst) {
  // With a height of 20 the size starts at 25; 40 characters are then estimated at 0.52 * 25 * 40
  // = 520 wide, so a place 260 wide brings it to 12.5. It never shrinks below 0.45 of the height
  // (9 here), so a very long answer runs on past the right end.
  float s = std::max(1.25f * a.hoogte, 6.0f);
  const float n = static_cast<float>(utf8::aantal_tekens(tekst));
  if (a.breedte > 0 && 0.52f * s * n > a.breedte) s = std::max(s * a.breedte / (0.52f * s * n), 0.45f * a.hoogte);
  const float y = a.onder - 0.18f * s;
  return AntwoordTekst{std::move(tekst), a.x, y, s};
}

// The characters of an answer for a row of n boxes: without white space,
// and without the dashes, slashes and dots between groups when that makes
// them fit ("1234 AB", "01-02-1990"); none when they do not fit.
std::optional<std::vector<std::string>> tekens_voor_kam(std::string_view antwoord, std::size_t n) {
  std::vector<std::string> tekens, zonder_tekens;
  for (std::size_t pos = 0; pos < antwoord.size();) {
    const std::size_t begin = pos;
    const char32_t c = utf8::volgende(antwoord, pos);
    if (unicode::is_witruimte(c)) continue;
    std::string teken(antwoord.substr(begin, pos - begin));
    // The copy has to be made before teken is moved into the other list.
    if (c != U'-' && c != U'/' && c != U'.') zonder_tekens.push_back(teken);
    tekens.push_back(std::move(teken));
  }
  // "01-02-1990" keeps its dashes in 10 boxes or more, becomes "01021990" in 8 or 9, and does not
  // fit in 7.
  if (tekens.size() <= n) return tekens;
  if (zonder_tekens.size() <= n) return zonder_tekens;
  return std::nullopt;
}

}  // namespace

// An empty result means nothing is drawn. The check box comes before the white-space test, so any
// non-empty answer puts an X there, even a single space.
std::vector<AntwoordTekst> antwoord_opmaak(const PlekAntwoord& a) {
  if (a.soort == PlekSoort::Vinkje) {
    if (a.antwoord.empty()) return {};
    // The X is taken as 0.62 of its size wide and 0.72 high, and centred both ways: in a box of 40
    // by 40 the size is 38, and the X starts about 8.2 from the left with its baseline 6.3 above
    // the bottom.
    const float s = 0.95f * a.hoogte;
    return {AntwoordTekst{"X", a.x + (a.breedte - 0.62f * s) / 2, a.onder - (a.hoogte - 0.72f * s) / 2, s}};
  }
  if (alleen_wit(a.antwoord)) return {};
  if (!a.kam.empty()) {
    // Characters fill the boxes from the left and spare boxes stay empty. An answer with too many
    // falls through to the single line of text below.
    if (auto tekens = tekens_voor_kam(a.antwoord, a.kam.size())) {
      std::vector<AntwoordTekst> uit;
      for (std::size_t i = 0; i < tekens->size(); ++i) {
        // van and tot are fractions of the place's width, so they still hold when
        // antwoord_langs_plek swaps in another width.
        const float links = a.x + a.kam[i].van * a.breedte, rechts = a.x + a.kam[i].tot * a.breedte;
        // A character is about 0.6 of its size wide; it is centred.
        const float s = std::max(std::min(0.75f * a.hoogte, (rechts - links) / 0.8f), 1.0f);
        uit.push_back({std::move((*tekens)[i]), (links + rechts) / 2 - 0.3f * s, a.onder - (a.hoogte - 0.72f * s) / 2, s});
      }
      return uit;
    }
  }
  std::string tekst = a.antwoord;
  std::replace(tekst.begin(), tekst.end(), '\r', ' ');
  std::replace(tekst.begin(), tekst.end(), '\n', ' ');
  return {tekst_langs(a, std::move(tekst))};
}

std::vector<AntwoordOpPagina> antwoord_langs_plek(const PlekAntwoord& a) {
  std::vector<AntwoordOpPagina> uit;
  if (!a.schuin) {
    for (AntwoordTekst& t : antwoord_opmaak(a)) uit.push_back({std::move(t)});
    return uit;
  }
  const SchuinePlek& s = *a.schuin;
  PlekAntwoord eigen = a;
  // The answer is laid out as if level, with the left end of the baseline as origin; text above
  // the baseline therefore gets a negative y.
  eigen.x = 0, eigen.onder = 0, eigen.breedte = s.lengte, eigen.hoogte = s.hoogte;
  // Along the baseline and down square to it, from the baseline's left end.
  const float ux = s.richting_x, uy = s.richting_y;
  for (AntwoordTekst& t : antwoord_opmaak(eigen)) {
    // Both are kept because t.x is overwritten before t.y is computed. With direction (0, 1),
    // straight down the image, the point (10, -4) lands at s.x + 4, s.y + 10.
    const float lx = t.x, ly = t.y;
    t.x = s.x + lx * ux - ly * uy;
    t.y = s.y + lx * uy + ly * ux;
    uit.push_back({std::move(t), ux, uy});
  }
  return uit;
}

std::vector<std::vector<AntwoordTekst>> teken_antwoorden_op_beeld(const std::vector<PlekAntwoord>& antwoorden,
                                                                  std::size_t paginas) {
  std::vector<std::vector<AntwoordTekst>> uit(paginas);
  for (const PlekAntwoord& a : antwoorden) {
    if (a.pagina >= paginas) continue;
    for (AntwoordTekst& t : antwoord_opmaak(a)) uit[a.pagina].push_back(std::move(t));
  }
  return uit;
}

// The answers are checked through antwoord_opmaak alone, since turning a place moves its text but
// does not change it.
Resultaat<std::string> plat_formulier_met_antwoorden(const PdfiumTabel& t, std::string bron,
                                                     const std::vector<PlekAntwoord>& antwoorden) {
  if (bron.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fout(tekst("LezenKapot"));
  // An answer the fonts cannot draw is said before anything is written,
  // never saved with a character lost.
  for (const auto& a : antwoorden)
    for (const AntwoordTekst& t : antwoord_opmaak(a))
      if (char32_t c = teken_zonder_letter(t.tekst)) return Fout(niet_te_schrijven(c, t.tekst));
  // The library keeps reading from this buffer while the document is open, so bron must stay alive
  // and unchanged until FPDF_CloseDocument.
  FPDF_DOCUMENT document = t.FPDF_LoadMemDocument(bron.data(), static_cast<int>(bron.size()), nullptr);
  if (!document) return Fout(tekst("LezenKapot"));
  // Each page is loaded and its content generated once, however many answers it has: pages 2, 0, 2
  // become 0, 2.
  std::vector<std::size_t> paginas;
  for (const auto& a : antwoorden) paginas.push_back(a.pagina);
  std::sort(paginas.begin(), paginas.end());
  paginas.erase(std::unique(paginas.begin(), paginas.end()), paginas.end());
  const int aantal = t.FPDF_GetPageCount(document);
  for (std::size_t index : paginas) {
    // An answer of a page the form does not have is no answer of this form.
    if (aantal <= 0 || index >= static_cast<std::size_t>(aantal)) continue;
    FPDF_PAGE pagina = t.FPDF_LoadPage(document, static_cast<int>(index));
    if (!pagina) {
      // Its answers would be lost unseen: the user hears it instead.
      t.FPDF_CloseDocument(document);
      return Fout(tekst_met("PaginaNietGeladen", {std::to_string(index + 1)}));
    }
    const float hp = t.FPDF_GetPageHeightF(pagina);
    for (const auto& a : antwoorden) {
      if (a.pagina != index) continue;
      for (const AntwoordOpPagina& opmaak : antwoord_langs_plek(a)) {
        const AntwoordTekst& at = opmaak.tekst;
        FPDF_PAGEOBJECT object = t.FPDFPageObj_NewTextObj(document, "Helvetica", at.grootte / 2);
        if (!object) continue;
        auto tekst16 = utf16_met_nul(at.tekst);
        t.FPDFText_SetText(object, tekst16.data());
        // Turned with its place: the page's y runs up where the image's runs
        // down (a level place keeps 0, not -0, so its content is as before).
        const float ux = opmaak.richting_x, uy = opmaak.richting_y;
        // On a page 842 points high, a level text at pixel (100, 200) goes to point (50, 742).
        t.FPDFPageObj_Transform(object, ux, uy != 0 ? -uy : 0.0f, uy, ux, at.x / 2, hp - at.y / 2);
        // The page owns the object from here on, so it is not destroyed separately.
        t.FPDFPage_InsertObject(pagina, object);
      }
    }
    // Without this the inserted objects would not be in the saved file; it must come before the
    // page is closed.
    t.FPDFPage_GenerateContent(pagina);
    t.FPDF_ClosePage(pagina);
  }
  auto bytes = bewaar_document(t, document);
  // Closed before the result is looked at, so a failed save releases the document too.
  t.FPDF_CloseDocument(document);
  if (!bytes) return Fout(tekst("OpslaanMislukt"));
  return std::move(*bytes);
}

// doel is not touched until the last step, so a failure in reading or filling in leaves it as it
// was.
Resultaat<void> schrijf_plat_formulier(const fs::path& bron, const std::vector<PlekAntwoord>& antwoorden,
                                       const fs::path& doel) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(bron);
  if (!bytes) return Fout(bytes.error());
  auto ingevuld = plat_formulier_met_antwoorden(**tabel, std::move(*bytes), antwoorden);
  if (!ingevuld) return Fout(ingevuld.error());
  return schrijf_heel(doel, *ingevuld);
}

// The index is the page number, so a page that does not load gets 0 rather than being left out.
// The list is empty when the PDF cannot be opened.
std::vector<float> pagina_hoogtes(const PdfiumTabel& t, const std::string& pdf) {
  std::vector<float> hoogtes;
  if (pdf.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return hoogtes;
  FPDF_DOCUMENT document = t.FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  if (!document) return hoogtes;
  const int n = t.FPDF_GetPageCount(document);
  for (int p = 0; p < n; ++p) {
    FPDF_PAGE pagina = t.FPDF_LoadPage(document, p);
    hoogtes.push_back(pagina ? t.FPDF_GetPageHeightF(pagina) : 0.0f);
    if (pagina) t.FPDF_ClosePage(pagina);
  }
  t.FPDF_CloseDocument(document);
  return hoogtes;
}

// hp is the page height in points: with 842, a bottom at pixel 400 becomes y = 642, measured from
// the page's bottom.
HandtekeningPlek handtekening_plek_van(const Plek& plek, float hp) {
  HandtekeningPlek h;
  h.pagina = static_cast<std::uint32_t>(std::min<std::size_t>(plek.pagina, std::numeric_limits<std::uint32_t>::max()));
  h.x = plek.x / 2;
  h.y = hp - plek.onder / 2;
  h.breedte = plek.breedte / 2;
  h.hoogte = plek.hoogte / 2;
  return h;
}

void teken_handtekening_in_beeld(Beeld& pagina, const Plek& plek, const Beeld& handtekening) {
  if (!is_geldig_beeld(pagina) || !is_geldig_beeld(handtekening) || pagina.breedte == 0 ||
      handtekening.breedte == 0 || handtekening.hoogte == 0)
    return;
  // Points of the written page per pixel of the image.
  const float s = PAGINABREEDTE / static_cast<float>(pagina.breedte);
  // The size is worked out in points and then turned back into pixels. For an image 1190 wide s is
  // 0.5, so a place of 200 pixels is offered as 100 points.
  HandtekeningPlek p;
  p.breedte = plek.breedte * s;
  p.hoogte = plek.hoogte * s;
  const Handtekeningmaat maat = handtekening_maat(p, handtekening.breedte, handtekening.hoogte);
  const double breedte = maat.breedte / s, hoogte = maat.hoogte / s;
  // Set in by 2 points from the left and 1 point from the bottom, which is 4 and 2 pixels at s =
  // 0.5.
  const double links = plek.x + 2 / s, onder = plek.onder - 1 / s;
  if (!std::isfinite(breedte) || !std::isfinite(hoogte) || !std::isfinite(links) || !std::isfinite(onder) ||
      breedte < 1 || hoogte < 1)
    return;
  const double boven = onder - hoogte;
  // Only the range of pixels is cut to the page; u and v are still measured over the whole
  // signature, so one that sticks out is cropped, not squeezed.
  const double x0 = std::max(0.0, std::floor(links)), x1 = std::min<double>(pagina.breedte, std::ceil(links + breedte));
  const double y0 = std::max(0.0, std::floor(boven)), y1 = std::min<double>(pagina.hoogte, std::ceil(onder));
  for (double y = y0; y < y1; ++y) {
    const double v = (y + 0.5 - boven) / hoogte;
    if (v < 0 || v >= 1) continue;
    // The pixel's centre picks the nearest source row; the minimum catches a product that rounds
    // up to the full height.
    const std::size_t sy = std::min<std::size_t>(static_cast<std::size_t>(v * handtekening.hoogte), handtekening.hoogte - 1);
    for (double x = x0; x < x1; ++x) {
      const double u = (x + 0.5 - links) / breedte;
      if (u < 0 || u >= 1) continue;
      const std::size_t sx = std::min<std::size_t>(static_cast<std::size_t>(u * handtekening.breedte), handtekening.breedte - 1);
      const std::uint8_t* bron = &handtekening.pixels[(sy * handtekening.breedte + sx) * 4];
      std::uint8_t* doel = &pagina.pixels[(static_cast<std::size_t>(y) * pagina.breedte + static_cast<std::size_t>(x)) * 4];
      const unsigned a = bron[3];
      // Weighted by the signature's alpha, with 127 added to round: black at alpha 128 over 200
      // gives 100. Alpha 0 leaves the page as it is, and the page's own fourth byte is not
      // changed.
      for (int k = 0; k < 3; ++k) doel[k] = static_cast<std::uint8_t>((bron[k] * a + doel[k] * (255 - a) + 127) / 255);
    }
  }
}
