#include "invullen/plat_lezen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "invullen/pagina_recht.h"
#include "invullen/antwoordplekken.h"
#include "invullen/tekstbanden.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

bool is_vakteken(std::uint32_t c) {
  return c == 0x25A1 || c == 0x25CB || c == 0x25EF || c == 0x2610 || c == 0x274D || c == 0x2751;
}

bool is_wit(std::uint32_t c) { return c <= 0x10FFFF && unicode::is_witruimte(static_cast<char32_t>(c)); }

std::uint32_t scalair(std::uint32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0x20;
  return c;
}

// The characters of one page, cut into lines at CR and LF.
std::vector<OcrRegel> regels_van_pagina(const PdfiumTabel& t, FPDF_PAGE pagina, float hp) {
  std::vector<OcrRegel> regels;
  FPDF_TEXTPAGE tekstpagina = t.FPDFText_LoadPage(pagina);
  if (!tekstpagina) return regels;
  std::vector<PdfTeken> tekens;
  const int aantal = t.FPDFText_CountChars(tekstpagina);
  tekens.reserve(static_cast<std::size_t>(std::max(aantal, 0)));
  for (int i = 0; i < aantal; ++i) {
    double l = 0, r = 0, b = 0, o = 0;
    t.FPDFText_GetCharBox(tekstpagina, i, &l, &r, &b, &o);
    PdfTeken teken;
    teken.teken = scalair(t.FPDFText_GetUnicode(tekstpagina, i));
    teken.links = 2 * static_cast<float>(l);
    teken.rechts = 2 * static_cast<float>(r);
    teken.boven = 2 * (hp - static_cast<float>(o));
    teken.onder = 2 * (hp - static_cast<float>(b));
    tekens.push_back(teken);
  }
  t.FPDFText_ClosePage(tekstpagina);
  std::vector<PdfTeken> regel;
  for (const PdfTeken& teken : tekens) {
    if (teken.teken == '\n' || teken.teken == '\r') pdf_tekens_naar_regels(regels, regel);
    else regel.push_back(teken);
  }
  pdf_tekens_naar_regels(regels, regel);
  return regels;
}

// The page drawn in grey; an empty image when the page would pass the image
// limit or the library cannot make the bitmap (such a page keeps its text
// rules only).
Grijsbeeld grijs_van_pagina(const PdfiumTabel& t, FPDF_PAGE pagina, float wp, float hp) {
  Grijsbeeld grijs;
  const int bw = beeldmaat_van_punten(wp), bh = beeldmaat_van_punten(hp);
  if (bw <= 0 || bh <= 0 || !beeldmaat_toegestaan(static_cast<std::uint64_t>(bw), static_cast<std::uint64_t>(bh)))
    return grijs;
  FPDF_BITMAP bitmap = t.FPDFBitmap_Create(bw, bh, 0);
  if (!bitmap) return grijs;
  t.FPDFBitmap_FillRect(bitmap, 0, 0, bw, bh, 0xFFFFFFFFu);
  t.FPDF_RenderPageBitmap(bitmap, pagina, 0, 0, bw, bh, 0, 1);
  const auto* buffer = static_cast<const std::uint8_t*>(t.FPDFBitmap_GetBuffer(bitmap));
  const int stride = t.FPDFBitmap_GetStride(bitmap);
  if (buffer && stride >= 4 * bw) {
    grijs.breedte = static_cast<std::size_t>(bw);
    grijs.hoogte = static_cast<std::size_t>(bh);
    grijs.pixels.assign(std::size_t{grijs.breedte} * grijs.hoogte, 255);
    for (std::size_t y = 0; y < grijs.hoogte; ++y) {
      const std::uint8_t* rij = buffer + y * static_cast<std::size_t>(stride);
      std::uint8_t* uit = grijs.pixels.data() + y * grijs.breedte;
      for (std::size_t x = 0; x < grijs.breedte; ++x)
        uit[x] = grijswaarde(rij + 4 * x);
    }
  }
  t.FPDFBitmap_Destroy(bitmap);
  return grijs;
}

}  // namespace

void pdf_tekens_naar_regels(std::vector<OcrRegel>& regels, std::vector<PdfTeken>& tekens) {
  float boven = std::numeric_limits<float>::infinity(), onder = -boven, links = boven, rechts = -boven;
  bool zichtbaar = false;
  for (const PdfTeken& t : tekens) {
    if (is_wit(scalair(t.teken)) || !(t.links < t.rechts)) continue;
    zichtbaar = true;
    boven = std::min(boven, t.boven);
    onder = std::max(onder, t.onder);
    links = std::min(links, t.links);
    rechts = std::max(rechts, t.rechts);
  }
  if (!zichtbaar) {
    tekens.clear();
    return;
  }
  OcrRegel regel;
  regel.y = boven;
  const float hoogte = onder - boven;
  regel.hoogte = hoogte > 1 ? hoogte : 1.0f;  // also for edges so far apart that they give no number
  regel.x = links;
  regel.breedte = rechts - links;
  const float h = regel.hoogte;
  OcrWoord woord;
  float r = 0;
  auto sluit = [&] {
    if (woord.tekst.empty()) return;
    woord.breedte = r - woord.x;
    regel.woorden.push_back(std::exchange(woord, {}));
  };
  for (const PdfTeken& t : tekens) {
    const std::uint32_t c = scalair(t.teken);  // a code that is no character counts as a space
    const bool gat = !woord.tekst.empty() && t.links - r > 0.6f * h;
    if (is_wit(c)) {
      sluit();
      continue;
    }
    if (gat || (is_vakteken(c) && !woord.tekst.empty())) sluit();
    if (!(t.links < t.rechts)) continue;
    if (woord.tekst.empty()) woord.x = t.links;
    utf8::voeg_toe(woord.tekst, static_cast<char32_t>(c));
    r = t.rechts;
  }
  sluit();
  for (const OcrWoord& w : regel.woorden) {
    if (!regel.tekst.empty()) regel.tekst += ' ';
    regel.tekst += w.tekst;
  }
  regels.push_back(std::move(regel));
  tekens.clear();
}

int beeldmaat_van_punten(float punten) {
  const float v = 2 * punten;
  if (!(v > 0)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

namespace {

// The places of one recognised page of a PDF, found in its image: its page
// (counted from 0), the places in the image's pixels (the photo's, when the
// page was a photo put upright) and the image's width; no width when the
// page had nothing to search.
struct BeeldpaginaPlekken {
  std::size_t pagina = 0;
  std::uint32_t beeldbreedte = 0;
  std::vector<Plek> plekken;
};

// Searches every recognised page in its image; this needs no PDF library.
// A photographed page is first put upright as a photographed scan is
// (recognising it again, which takes a while), and its places go back into
// the photo.
std::vector<BeeldpaginaPlekken> zoek_in_herkende_paginas(const HerkendePaginas& herkend) {
  std::vector<BeeldpaginaPlekken> uit;
  if (!herkend.beelden || !herkend.paginas || !herkend.regels) return uit;
  const HerkenBeeld herken = herkend.herken ? *herkend.herken : HerkenBeeld{};
  const FotoDiensten diensten{herken};
  for (std::size_t j = 0; j < herkend.paginas->size() && j < herkend.beelden->size(); ++j) {
    const std::uint64_t nummer = (*herkend.paginas)[j];
    if (nummer == 0 || nummer > std::numeric_limits<std::size_t>::max()) continue;  // no page of any PDF
    BeeldpaginaPlekken b;
    b.pagina = static_cast<std::size_t>(nummer - 1);
    const Paginabeeld& beeld = (*herkend.beelden)[j];
    if (j < herkend.regels->size() && !(*herkend.regels)[j].empty() && beeld.breedte > 0) {
      const std::vector<OcrRegel>& regels = (*herkend.regels)[j];
      const Beeld foto = pak_uit(beeld);
      b.beeldbreedte = beeld.breedte;
      if (auto recht = zet_foto_recht_met(foto, regels, diensten)) {
        b.plekken = zoek_plekken_in_beeldpagina(b.pagina, grijs_van(recht->beeld), recht->regels, herken);
        for (Plek& plek : b.plekken) zet_plek_in_foto(plek, recht->naar_foto);
      } else {
        b.plekken = zoek_plekken_in_beeldpagina(b.pagina, grijs_van(foto), regels, herken);
      }
    }
    uit.push_back(std::move(b));
  }
  return uit;
}

void schaal_plek(Plek& plek, float k) {
  plek.x *= k;
  plek.onder *= k;
  plek.breedte *= k;
  plek.hoogte *= k;
  if (plek.schuin) {
    plek.schuin->x *= k;
    plek.schuin->y *= k;
    plek.schuin->lengte *= k;
    plek.schuin->hoogte *= k;
  }
}

// The places of every page: a recognised page's from herkend, brought to the
// PDF page's scale, so that the answers go into the PDF itself; every
// other page's through its text layer.
Resultaat<std::vector<Plek>> plekken_van_pdf(const PdfiumTabel& t, std::string bytes,
                                             std::span<const BeeldpaginaPlekken> herkend) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fout(tekst("LezenKapot"));
  FPDF_DOCUMENT document = t.FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  if (!document) return Fout(tekst("LezenKapot"));
  std::vector<Plek> plekken;
  const int paginas = t.FPDF_GetPageCount(document);
  for (int p = 0; p < paginas; ++p) {
    FPDF_PAGE pagina = t.FPDF_LoadPage(document, p);
    if (!pagina) continue;
    const float wp = t.FPDF_GetPageWidthF(pagina), hp = t.FPDF_GetPageHeightF(pagina);
    const auto b = std::find_if(herkend.begin(), herkend.end(),
                                [p](const BeeldpaginaPlekken& h) { return h.pagina == static_cast<std::size_t>(p); });
    if (b != herkend.end()) {
      // A recognised page has no text of its own to search.
      if (b->beeldbreedte > 0) {
        const float k = 2 * wp / static_cast<float>(b->beeldbreedte);
        for (Plek plek : b->plekken) {
          schaal_plek(plek, k);
          plekken.push_back(std::move(plek));
        }
      }
      t.FPDF_ClosePage(pagina);
      continue;
    }
    std::vector<OcrRegel> regels = regels_van_pagina(t, pagina, hp);
    // Without lines the finder has nothing to go on; the page is not drawn.
    if (!regels.empty()) {
      Grijsbeeld grijs = grijs_van_pagina(t, pagina, wp, hp);
      auto gevonden = zoek_plekken_op_pagina(static_cast<std::size_t>(p), grijs, regels);
      plekken.insert(plekken.end(), std::make_move_iterator(gevonden.begin()),
                     std::make_move_iterator(gevonden.end()));
    }
    t.FPDF_ClosePage(pagina);
  }
  t.FPDF_CloseDocument(document);
  return plekken;
}

}  // namespace

Resultaat<std::vector<Plek>> zoek_plekken_in_pdf_uit(const PdfiumTabel& t, std::string bytes) {
  return plekken_van_pdf(t, std::move(bytes), {});
}

Resultaat<std::vector<Plek>> zoek_plekken_in_pdf(const fs::path& pad, const HerkendePaginas& herkend) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  // The recognised pages are searched in their images (and their check-box
  // options read again) before the library is taken: the other users of the
  // library do not wait for that.
  const std::vector<BeeldpaginaPlekken> beeldpaginas = zoek_in_herkende_paginas(herkend);
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(bytes.error());
  return plekken_van_pdf(**tabel, std::move(*bytes), beeldpaginas);
}

void zet_plek_in_foto(Plek& plek, const Homografie& naar_foto) {
  const float boven = plek.onder - plek.hoogte;
  const Beeldpunt lo = pas_toe(naar_foto, Beeldpunt{plek.x, plek.onder});
  const Beeldpunt ro = pas_toe(naar_foto, Beeldpunt{plek.x + plek.breedte, plek.onder});
  const Beeldpunt lb = pas_toe(naar_foto, Beeldpunt{plek.x, boven});
  const Beeldpunt rb = pas_toe(naar_foto, Beeldpunt{plek.x + plek.breedte, boven});
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (Beeldpunt m : {lb, rb, lo, ro}) {
    x0 = std::min(x0, static_cast<float>(m.x)), y0 = std::min(y0, static_cast<float>(m.y));
    x1 = std::max(x1, static_cast<float>(m.x)), y1 = std::max(y1, static_cast<float>(m.y));
  }
  // Along the place's own bottom, from its left end: the direction of its
  // baseline there, and its height square to that.
  const double dx = ro.x - lo.x, dy = ro.y - lo.y, lengte = std::hypot(dx, dy);
  if (lengte > 0 && std::isfinite(lengte) && std::isfinite(lo.x) && std::isfinite(lo.y)) {
    const double ux = dx / lengte, uy = dy / lengte;
    // From the bottom up is against the normal (-uy, ux), which points down.
    const double hoogte = (lb.x - lo.x) * uy - (lb.y - lo.y) * ux;
    plek.schuin = SchuinePlek{static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(ux),
                              static_cast<float>(uy), static_cast<float>(lengte),
                              std::isfinite(hoogte) ? static_cast<float>(std::max(hoogte, 0.0)) : 0.0f};
  }
  plek.x = x0, plek.onder = y1, plek.breedte = x1 - x0, plek.hoogte = y1 - y0;
}

bool is_gemengde_pdf(const std::vector<Paginabeeld>& beelden, const std::vector<std::uint64_t>& beeldpaginas,
                     std::size_t paginas) {
  return !beelden.empty() && beeldpaginas.size() == beelden.size() && beelden.size() < paginas;
}

float plekschaal(std::size_t breedte, std::size_t hoogte, std::span<const OcrRegel> regels) {
  const std::size_t kort = std::min(breedte, hoogte);
  // Up to about 180 dpi the page is searched as it is: the finder's own
  // scale, and every PDF page, keep their places exactly.
  if (kort <= 1500) return 1.0f;
  float s = 1190.0f / static_cast<float>(kort);
  // A picture of part of a page (a photo close by) has larger letters than
  // its width suggests; its lines are not made smaller than 12 pixels.
  std::vector<float> hoogtes;
  for (const OcrRegel& r : regels)
    if (std::isfinite(r.hoogte) && r.hoogte > 0) hoogtes.push_back(r.hoogte);
  if (!hoogtes.empty()) {
    std::nth_element(hoogtes.begin(), hoogtes.begin() + static_cast<std::ptrdiff_t>(hoogtes.size() / 2), hoogtes.end());
    const float h = hoogtes[hoogtes.size() / 2];
    if (h * s < 12.0f) s = std::min(1.0f, 12.0f / h);
  }
  return s;
}

Grijsbeeld verklein_grijs(const Grijsbeeld& bron, float s) {
  if (!(s > 0) || s >= 1 || bron.breedte == 0 || bron.hoogte == 0 ||
      bron.pixels.size() < std::size_t{bron.breedte} * bron.hoogte)
    return bron;
  return verklein_grijs(bron, blokken_geschaald(bron.breedte, s), blokken_geschaald(bron.hoogte, s), true);
}

std::vector<Plek> zoek_plekken_op_beeldschaal(std::size_t pagina, const Grijsbeeld& grijs,
                                              std::span<const OcrRegel> regels) {
  return zoek_plekken_op_schaal(pagina, grijs, regels, plekschaal(grijs.breedte, grijs.hoogte, regels));
}

std::vector<Plek> zoek_plekken_op_schaal(std::size_t pagina, const Grijsbeeld& grijs,
                                         std::span<const OcrRegel> regels, float s) {
  if (!(s > 0) || s >= 1.0f) return zoek_plekken_op_pagina(pagina, grijs, regels);
  std::vector<OcrRegel> klein(regels.begin(), regels.end());
  for (OcrRegel& r : klein) {
    r.x *= s;
    r.y *= s;
    r.breedte *= s;
    r.hoogte *= s;
    for (OcrWoord& w : r.woorden) {
      w.x *= s;
      w.breedte *= s;
    }
  }
  auto plekken = zoek_plekken_op_pagina(pagina, verklein_grijs(grijs, s), klein);
  for (Plek& p : plekken) {
    p.x /= s;
    p.onder /= s;
    p.breedte /= s;
    p.hoogte /= s;
  }
  return plekken;
}

std::vector<Plek> zoek_plekken_in_beeldpagina(std::size_t pagina, const Grijsbeeld& grijs,
                                              std::span<const OcrRegel> regels, const HerkenBeeld& herken) {
  // A page under uneven light (a photo) is searched with its light evened,
  // with the lines that recognition dropped read again on their own, and
  // with the colons that it dropped after labels put back.
  const Grijsbeeld effen = effen_licht(grijs);
  std::vector<OcrRegel> aangevuld(regels.begin(), regels.end());
  lees_gemiste_regels(effen, aangevuld, herken);
  vul_dubbelepunten_aan(effen, aangevuld);
  auto plekken = zoek_plekken_op_beeldschaal(pagina, effen, aangevuld);
  lees_opties_na_vakjes_opnieuw(plekken, effen, aangevuld, herken);
  return plekken;
}

namespace {

// The places of n pages; grijs_van gives page i's grey image when needed.
template <class GrijsVan>
std::vector<Plek> plekken_van_paginas(std::size_t n, std::span<const std::vector<OcrRegel>> regels,
                                      GrijsVan grijs_van, const HerkenBeeld& herken) {
  std::vector<Plek> plekken;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= regels.size() || regels[i].empty()) continue;
    auto gevonden = zoek_plekken_in_beeldpagina(i, grijs_van(i), regels[i], herken);
    plekken.insert(plekken.end(), std::make_move_iterator(gevonden.begin()), std::make_move_iterator(gevonden.end()));
  }
  return plekken;
}

}  // namespace

std::vector<Plek> zoek_plekken_in_beelden(std::span<const Beeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels, const HerkenBeeld& herken) {
  return plekken_van_paginas(
      beelden.size(), regels, [&](std::size_t i) { return grijs_van(beelden[i]); }, herken);
}

std::vector<Plek> zoek_plekken_in_beelden(std::span<const Paginabeeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels, const HerkenBeeld& herken) {
  return plekken_van_paginas(
      beelden.size(), regels, [&](std::size_t i) { return grijs_van(pak_uit(beelden[i])); }, herken);
}

Resultaat<std::vector<Plek>> werk_invulplekken(const std::vector<Paginabeeld>& beelden,
                                               const std::vector<std::vector<OcrRegel>>& regels,
                                               const std::optional<std::string>& bestand, bool is_scan,
                                               const std::vector<std::uint64_t>& beeldpaginas,
                                               const HerkenBeeld& herken) {
  if (is_scan) return zoek_plekken_in_beelden(beelden, regels, herken);
  if (bestand) return zoek_plekken_in_pdf(pad(*bestand), HerkendePaginas{&beelden, &beeldpaginas, &regels, &herken});
  return std::vector<Plek>{};
}
