#include "invullen/plat_lezen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "invullen/plekken.h"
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
GrijsPagina grijs_van_pagina(const PdfiumTabel& t, FPDF_PAGE pagina, float wp, float hp) {
  GrijsPagina grijs;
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
    grijs.pixels.assign(grijs.breedte * grijs.hoogte, 255);
    for (std::size_t y = 0; y < grijs.hoogte; ++y) {
      const std::uint8_t* rij = buffer + y * static_cast<std::size_t>(stride);
      std::uint8_t* uit = grijs.pixels.data() + y * grijs.breedte;
      for (std::size_t x = 0; x < grijs.breedte; ++x)
        uit[x] = static_cast<std::uint8_t>((29u * rij[4 * x] + 150u * rij[4 * x + 1] + 77u * rij[4 * x + 2]) >> 8);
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

GrijsPagina grijs_van_beeld(const Beeld& beeld) {
  GrijsPagina grijs;
  const std::size_t n = static_cast<std::size_t>(beeld.breedte) * beeld.hoogte;
  if (beeld.pixels.size() < 4 || n == 0 || beeld.pixels.size() / 4 < n) return grijs;
  grijs.breedte = beeld.breedte;
  grijs.hoogte = beeld.hoogte;
  grijs.pixels.resize(n);
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0; i < n; ++i, p += 4)
    grijs.pixels[i] = static_cast<std::uint8_t>((29u * p[0] + 150u * p[1] + 77u * p[2]) >> 8);
  return grijs;
}

Resultaat<std::vector<Plek>> zoek_plekken_in_pdf_uit(const PdfiumTabel& t, std::string bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fout(tekst("LezenKapot"));
  FPDF_DOCUMENT document = t.FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  if (!document) return Fout(tekst("LezenKapot"));
  std::vector<Plek> plekken;
  const int paginas = t.FPDF_GetPageCount(document);
  for (int p = 0; p < paginas; ++p) {
    FPDF_PAGE pagina = t.FPDF_LoadPage(document, p);
    if (!pagina) continue;
    const float wp = t.FPDF_GetPageWidthF(pagina), hp = t.FPDF_GetPageHeightF(pagina);
    std::vector<OcrRegel> regels = regels_van_pagina(t, pagina, hp);
    // Without lines the finder has nothing to go on; the page is not drawn.
    if (!regels.empty()) {
      GrijsPagina grijs = grijs_van_pagina(t, pagina, wp, hp);
      auto gevonden = zoek_plekken_op_pagina(static_cast<std::size_t>(p), grijs, regels);
      plekken.insert(plekken.end(), std::make_move_iterator(gevonden.begin()),
                     std::make_move_iterator(gevonden.end()));
    }
    t.FPDF_ClosePage(pagina);
  }
  t.FPDF_CloseDocument(document);
  return plekken;
}

Resultaat<std::vector<Plek>> zoek_plekken_in_pdf(const fs::path& pad) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(bytes.error());
  return zoek_plekken_in_pdf_uit(**tabel, std::move(*bytes));
}

namespace {

// The places of n pages; grijs_van gives page i's grey image when needed.
template <class GrijsVan>
std::vector<Plek> plekken_van_paginas(std::size_t n, std::span<const std::vector<OcrRegel>> regels,
                                      GrijsVan grijs_van) {
  std::vector<Plek> plekken;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= regels.size() || regels[i].empty()) continue;
    auto gevonden = zoek_plekken_op_pagina(i, grijs_van(i), regels[i]);
    plekken.insert(plekken.end(), std::make_move_iterator(gevonden.begin()), std::make_move_iterator(gevonden.end()));
  }
  return plekken;
}

}  // namespace

std::vector<Plek> zoek_plekken_in_beelden(std::span<const Beeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels) {
  return plekken_van_paginas(beelden.size(), regels, [&](std::size_t i) { return grijs_van_beeld(beelden[i]); });
}

std::vector<Plek> zoek_plekken_in_beelden(std::span<const Paginabeeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels) {
  return plekken_van_paginas(beelden.size(), regels,
                             [&](std::size_t i) { return grijs_van_beeld(pak_uit(beelden[i])); });
}

Resultaat<std::vector<Plek>> werk_invulplekken(const std::vector<Paginabeeld>& beelden,
                                               const std::vector<std::vector<OcrRegel>>& regels,
                                               const std::optional<std::string>& bestand, bool is_scan) {
  if (is_scan) return zoek_plekken_in_beelden(beelden, regels);
  if (bestand) return zoek_plekken_in_pdf(pad(*bestand));
  return std::vector<Plek>{};
}
