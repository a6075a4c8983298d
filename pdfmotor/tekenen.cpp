// Rendering a page: its content drawings, one after another, onto the
// canvas within their clips, soft masks and blend modes, each by the
// module that draws its kind (paths, small glyphs, images, paints and
// groups); then its annotations.
#include "pdfmotor/tekenen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "pdfmotor/annotaties.h"
#include "pdfmotor/beelden.h"
#include "pdfmotor/beelden_decoderen.h"
#include "pdfmotor/doek.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/glyphbeelden.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/paden.h"
#include "pdfmotor/verven.h"

namespace pdfmotor {

namespace {

// The coverage of clipping paths, each made once per drawing of the page
// (a path's mask is its own coverage times that of the clip it narrows).
struct Knipper {
  const Doek& basis;
  const Matrix& naar_apparaat;
  std::unordered_map<const KnipPad*, std::shared_ptr<Masker>> gemaakt;
  size_t bytes = 0;

  const Masker* masker(const KnipPad* k) {
    if (!k) return nullptr;
    if (auto it = gemaakt.find(k); it != gemaakt.end()) return it->second.get();
    const Masker* binnen = masker(k->binnen.get());
    auto m = std::make_shared<Masker>();
    int x1, y1;
    naar_pixels(basis, k->doos, naar_apparaat, m->x0, m->y0, x1, y1);
    m->b = std::max(0, x1 - m->x0);
    m->h = std::max(0, y1 - m->y0);
    m->dekking.assign(static_cast<size_t>(m->b) * m->h, 0);
    Veelhoeken veelhoeken;
    plat_pad(k->pad, naar_apparaat, veelhoeken);
    rasteriseer(veelhoeken, k->evenoneven, m->x0, m->y0, x1, y1, [&](int x, int y, double d) {
      double w = d * (binnen ? binnen->waarde(x, y) : 1.0);
      m->dekking[static_cast<size_t>(y - m->y0) * m->b + (x - m->x0)] = naar_byte(w * 255);
    });
    // Masks of a page with many clips are made again rather than all kept.
    bytes += m->dekking.size();
    if (bytes > 256u * 1024 * 1024) {
      gemaakt.clear();
      bytes = m->dekking.size();
    }
    gemaakt[k] = m;
    return m.get();
  }
};

}  // namespace

void teken_inhoud(Doek& basis, Document& doc, const std::vector<Tekening>& tekeningen, const Matrix& naar_apparaat,
                  int patroon_diepte) {
  Knipper knipper{basis, naar_apparaat, {}, 0};
  std::unordered_map<const Patroon*, std::shared_ptr<Verf>> tegels;
  std::unordered_map<const ZachtMasker*, std::shared_ptr<Masker>> zachte;
  Mazen mazen;
  GlyphCache eigen_glyphs;
  GlyphCache& glyphs = basis.glyphs ? *basis.glyphs : eigen_glyphs;
  constexpr int max_cellen = 256, max_maskers = 64;
  int cellen = 0, maskers = 0;
  for (const auto& t : tekeningen) {
    Doek doek = basis;
    doek.glyphs = &glyphs;
    doek.wijze = static_cast<Mengwijze>(std::min<int>(t.mengwijze, static_cast<int>(Mengwijze::Helderheid)));
    doek.eigen_alpha = t.alpha_vul;
    if (t.knip) {
      naar_pixels(basis, *t.knip, naar_apparaat, doek.x0, doek.y0, doek.x1, doek.y1);
      if (doek.x0 >= doek.x1 || doek.y0 >= doek.y1) continue;
    }
    if (t.knippad) doek.masker = knipper.masker(t.knippad.get());
    if (t.zacht) {
      auto it = zachte.find(t.zacht.get());
      if (it == zachte.end()) {
        if (++maskers > max_maskers) continue;    // masks drawn per page at most
        if (zachte.size() > 8) zachte.clear();  // a page of many masks makes them again
        it = zachte.emplace(t.zacht.get(), maak_zacht_masker(doc, *t.zacht, basis, naar_apparaat, patroon_diepte)).first;
      }
      doek.zacht = it->second.get();
    }
    if (t.soort == Tekening::Beeld) {
      teken_beeld(doek, doc, t, naar_apparaat);
      continue;
    }
    if (t.soort == Tekening::Groep) {
      if (t.groep) teken_groep(doek, doc, t, naar_apparaat, patroon_diepte);
      continue;
    }
    // The paint of a shading or tiling pattern.
    std::unique_ptr<SchaduwVerf> schaduw;
    MaasVerf maas;
    const Verf* verf = nullptr;
    if (t.schaduw && t.schaduw->is_maas()) {
      Matrix m = t.schaduw_matrix.maal(naar_apparaat);
      auto terug = m.omgekeerd();
      if (!terug) continue;
      maas.beeld = mazen.beeld(basis, *t.schaduw, m, doc.maas_werk);
      maas.s = t.schaduw.get();
      maas.terug = *terug;
      maas.achtergrond = t.schaduw_achtergrond;
      verf = &maas;
    } else if (t.schaduw) {
      auto terug = t.schaduw_matrix.maal(naar_apparaat).omgekeerd();
      if (!terug) continue;
      schaduw = std::make_unique<SchaduwVerf>(*t.schaduw, *terug, t.schaduw_achtergrond);
      verf = schaduw.get();
    } else if (t.patroon) {
      auto it = tegels.find(t.patroon.get());
      if (it == tegels.end()) {
        // Cells drawn per page at most: each may be millions of pixels.
        if (++cellen > max_cellen) continue;
        it = tegels.emplace(t.patroon.get(), maak_tegels(doc, *t.patroon, naar_apparaat, patroon_diepte, basis.x0, basis.y0,
                                                          basis.x1, basis.y1, basis.budget)).first;
      }
      if (!it->second) continue;
      verf = it->second.get();
    }
    if (t.soort == Tekening::SchaduwVlak) {
      if (!verf) continue;
      Kleur k;
      double a = 1;
      for (int y = doek.y0; y < doek.y1; ++y)
        for (int x = doek.x0; x < doek.x1; ++x)
          if (verf->kleur(x, y, k, a)) doek.meng(x, y, k.r, k.g, k.b, a * t.alpha_vul);
      continue;
    }
    if (!t.glyphs.empty() && t.vullen && !t.strijken && !verf && teken_glyphs(doek, t, naar_apparaat, glyphs)) continue;
    Veelhoeken veelhoeken;
    LijnVorm lijnvorm;
    std::vector<PadDeel> glyph_omtrekken;
    plat_pad(pad_van(t, glyph_omtrekken), naar_apparaat, veelhoeken, 0, t.strijken ? &lijnvorm : nullptr);
    const double lijn_breedte =
        t.lijndikte * std::sqrt(std::fabs(naar_apparaat.a * naar_apparaat.d - naar_apparaat.b * naar_apparaat.c));
    // A path both filled and stroked with transparency is put down as one
    // drawing, as the reference renderer does: where the stroke covers, it
    // lies over what was there before the fill rather than over the fill.
    // What lies under the stroke is kept for that.
    std::vector<uint8_t> onder;
    int ox0 = 0, oy0 = 0;
    size_t o_stride = 0;
    if (t.vullen && t.strijken && !doek.uitsparing && (t.alpha_vul < 1 || t.alpha_lijn < 1)) {
      double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
      for (const auto& v : veelhoeken)
        for (const auto& [px, py] : v) {
          minx = std::min(minx, px), maxx = std::max(maxx, px);
          miny = std::min(miny, py), maxy = std::max(maxy, py);
        }
      const double rand = std::max(lijn_breedte, 1.0) / 2 + 2;
      ox0 = std::max(doek.x0, naar_int(std::floor(minx - rand), doek.x1));
      oy0 = std::max(doek.y0, naar_int(std::floor(miny - rand), doek.y1));
      const int ox1 = std::min(doek.x1, naar_int(std::ceil(maxx + rand), doek.x0));
      const int oy1 = std::min(doek.y1, naar_int(std::ceil(maxy + rand), doek.y0));
      if (ox0 < ox1 && oy0 < oy1) {
        const size_t bpp = doek.bm.formaat == FPDFBitmap_Gray ? 1 : doek.bm.formaat == FPDFBitmap_BGR ? 3 : 4;
        o_stride = bpp * static_cast<size_t>(ox1 - ox0);
        onder.resize(o_stride * static_cast<size_t>(oy1 - oy0));
        for (int y = oy0; y < oy1; ++y)
          std::memcpy(&onder[static_cast<size_t>(y - oy0) * o_stride],
                      doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride + bpp * static_cast<size_t>(ox0), o_stride);
      }
    }
    double rx0, ry0, rx1, ry1;
    if (t.vullen && verf && is_apparaat_rechthoek(veelhoeken, rx0, ry0, rx1, ry1)) {
      // A pattern fills a rectangle to whole pixels, as the reference does.
      int x0 = std::max(doek.x0, naar_int(std::floor(rx0), doek.x1)), x1 = std::min(doek.x1, naar_int(std::ceil(rx1), doek.x0));
      int y0 = std::max(doek.y0, naar_int(std::floor(ry0), doek.y1)), y1 = std::min(doek.y1, naar_int(std::ceil(ry1), doek.y0));
      Kleur k;
      double a = 1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (verf->kleur(x, y, k, a)) doek.meng(x, y, k.r, k.g, k.b, a * t.alpha_vul);
    } else if (int x0, y0, x1, y1; t.vullen && !t.strijken && !verf && !t.glyph_oorsprong &&
               is_apparaat_rechthoek(veelhoeken, rx0, ry0, rx1, ry1) && hele_pixels(rx0, rx1, x0, x1) &&
               hele_pixels(ry0, ry1, y0, y1)) {
      // A filled rectangle along the axes covers whole pixels, as the
      // reference draws it (but not within a Type 3 glyph).
      x0 = std::max(x0, doek.x0), x1 = std::min(x1, doek.x1);
      y0 = std::max(y0, doek.y0), y1 = std::min(y1, doek.y1);
      doek.meng_rechthoek(x0, y0, x1, y1, t.vulkleur.r, t.vulkleur.g, t.vulkleur.b, t.alpha_vul);
    } else if (t.vullen) {
      vul(doek, veelhoeken, t.evenoneven, t.vulkleur, t.alpha_vul, verf);
    }
    if (t.strijken) {
      doek.eigen_alpha = t.alpha_lijn;
      if (!onder.empty()) {
        doek.uitsparing = onder.data();
        doek.uitsparing_x0 = ox0;
        doek.uitsparing_y0 = oy0;
        doek.uitsparing_stride = o_stride;
      }
      Lijnstijl stijl{t.lijnkap, t.lijnhoek, t.verstek, {}, 0};
      if (const double n = std::hypot(naar_apparaat.a, naar_apparaat.b); n > 0 && std::isfinite(n))
        stijl.punt_ux = naar_apparaat.a / n, stijl.punt_uy = naar_apparaat.b / n;
      double apparaat = std::sqrt(std::fabs(naar_apparaat.a * naar_apparaat.d - naar_apparaat.b * naar_apparaat.c));
      double breedte = lijn_breedte;
      const auto pen = scheve_pen(t, naar_apparaat, breedte, apparaat);
      if (pen) stijl.punt_ux = 1, stijl.punt_uy = 0;
      if (!t.streep.empty()) {
        double som = 0;
        for (double d : t.streep) som += d * apparaat;
        // Dashes finer than a tenth of a pixel are drawn as a solid line.
        if (std::isfinite(som) && som > 0.1 * static_cast<double>(t.streep.size())) {
          // A dash of no length is a tenth of a unit long, as the
          // reference draws it (the dots of round and square caps).
          for (double d : t.streep) stijl.streep.push_back((d == 0 ? 0.1 : d) * apparaat);
          stijl.fase = t.streep_fase * apparaat;
        }
      }
      strijk(doek, veelhoeken, breedte, t.lijnkleur, t.alpha_lijn, t.vullen ? nullptr : verf, &lijnvorm, stijl,
             pen ? &*pen : nullptr);
    }
  }
}

std::optional<Matrix> pagina_naar_apparaat(const PaginaInfo& p, int start_x, int start_y, int size_x, int size_y,
                                           int draai) {
  const Rechthoek& c = p.cropbox;
  double w = c.rechts - c.links, h = c.boven - c.onder;
  if (!(w > 0 && h > 0)) return std::nullopt;
  int totaal = ((p.draaiing / 90) + draai) % 4;
  if (totaal < 0) totaal += 4;
  // Page to unit square (u right, v down), then the rotation, then the device.
  Matrix naar_eenheid{1 / w, 0, 0, -1 / h, -c.links / w, c.boven / h};
  Matrix rot;
  switch (totaal) {
    case 1: rot = Matrix{0, 1, -1, 0, 1, 0}; break;   // (u,v) -> (1-v, u)
    case 2: rot = Matrix{-1, 0, 0, -1, 1, 1}; break;  // (1-u, 1-v)
    case 3: rot = Matrix{0, -1, 1, 0, 0, 1}; break;   // (v, 1-u)
    default: break;
  }
  Matrix apparaat{static_cast<double>(size_x), 0, 0, static_cast<double>(size_y), static_cast<double>(start_x),
                  static_cast<double>(start_y)};
  return naar_eenheid.maal(rot).maal(apparaat);
}

void teken_pagina(BitmapHandvat& bm, Document& doc, const PaginaInfo& p, int start_x, int start_y, int size_x,
                  int size_y, int draai, int vlaggen, bool alleen_formulieren) {
  if (!bm.buffer || size_x == 0 || size_y == 0) return;
  wissel_van_pagina(doc, p.dict.get());
  auto naar_apparaat = pagina_naar_apparaat(p, start_x, start_y, size_x, size_y, draai);
  if (!naar_apparaat) return;
  const Matrix m = *naar_apparaat;
  Doek doek{bm, std::max(0, start_x), std::max(0, start_y), 0, 0};
  GroepBudget budget;
  doek.budget = &budget;
  GlyphCache glyphs;
  doek.glyphs = &glyphs;
  doek.x1 = static_cast<int>(std::min<long long>(bm.breedte, static_cast<long long>(start_x) + std::abs(size_x)));
  doek.y1 = static_cast<int>(std::min<long long>(bm.hoogte, static_cast<long long>(start_y) + std::abs(size_y)));
  if (doek.x0 >= doek.x1 || doek.y0 >= doek.y1) return;
  doc.maas_werk = 0;
  if (!alleen_formulieren) {
    Inhoud inhoud = lees_pagina(doc, p, false, false);
    if (mengt_met_onderlaag(inhoud.tekeningen)) {
      // As the reference renderer does, a page whose drawings mix with what
      // lies under them mixes them over nothing, then lays the page over the
      // bitmap: the bitmap's own background takes no part in the mixing.
      auto g = std::make_shared<Groep>();
      g->geisoleerd = true;
      g->tekeningen = std::move(inhoud.tekeningen);
      Tekening geheel;
      geheel.soort = Tekening::Groep;
      geheel.groep = std::move(g);
      inhoud.tekeningen.assign(1, std::move(geheel));
    }
    teken_inhoud(doek, doc, inhoud.tekeningen, m);
    // Like PDFium, page rendering leaves form widgets to FPDF_FFLDraw.
    if (vlaggen & FPDF_ANNOT) teken_annotaties(doek, doc, p, m, false, true);
  } else {
    teken_annotaties(doek, doc, p, m, true, false);
  }
}

}  // namespace pdfmotor
