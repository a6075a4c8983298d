// Small glyphs drawn as screen text is, through the page's cache of their
// pictures.
#include "pdfmotor/glyphbeelden.h"

#include <algorithm>
#include <cmath>

namespace pdfmotor {

namespace {

// The darkness of a small glyph's pixel for the share of it the outline
// covers: a little darker than the share (measured, maak_glyphdekking.py).
#include "pdfmotor/glyphdekking_tabel.inc"

// The glyph's outline (in the device space of teken_glyphs, three times
// across) rasterised over the pixels [x0, x1) x [y0, y1): at three times the
// resolution across with exact coverage, smoothed over five of those
// columns, averaged back to pixels and darkened as the table says.
void maak_glyphbeeld(const Veelhoeken& veelhoeken, bool evenoneven, int x0, int y0, int x1, int y1, GlyphBeeld& uit,
                     std::vector<double>& fijn) {
  // The smoothing over the columns at three times the resolution, in 256ths.
  constexpr int filter[5] = {8, 77, 86, 77, 8};
  const int fb = 3 * (x1 - x0) + 4, h = y1 - y0;  // two more columns each side
  fijn.assign(static_cast<size_t>(fb) * h, 0.0);
  rasteriseer(veelhoeken, evenoneven, 3 * x0 - 2, y0, 3 * x1 + 2, y1, [&](int x, int y, double d) {
    fijn[static_cast<size_t>(y - y0) * fb + (x - 3 * x0 + 2)] = d;
  });
  uit.x0 = x0, uit.y0 = y0, uit.b = x1 - x0, uit.h = h;
  uit.inkt.assign(static_cast<size_t>(uit.b) * h, 0);
  // A pixel's seven columns at three times across are r[3x] to r[3x + 6],
  // all within the row; where all are bare the pixel stays without ink.
  for (int y = 0; y < h; ++y) {
    const double* r = &fijn[static_cast<size_t>(y) * fb];
    for (int x = 0; x < uit.b; ++x) {
      const double* w = r + 3 * x;
      if (w[0] == 0 && w[1] == 0 && w[2] == 0 && w[3] == 0 && w[4] == 0 && w[5] == 0 && w[6] == 0) continue;
      double som = 0;
      for (int s = 0; s < 3; ++s)
        for (int f = 0; f < 5; ++f) som += filter[f] * w[s + f];
      const double d = std::min(som / (3 * 256), 1.0);
      if (!(d > 0)) continue;
      uit.inkt[static_cast<size_t>(y) * uit.b + x] = glyphdekking_tabel[static_cast<int>(std::lround(d * 255))];
    }
  }
}

}  // namespace

bool teken_glyphs(Doek& doek, const Tekening& t, const Matrix& naar_apparaat, GlyphCache& cache) {
  const Matrix em = t.glyph_matrix.maal(naar_apparaat);
  if (std::fabs(em.a) + std::fabs(em.b) > 50) return false;
  std::vector<double> fijn;
  GlyphBeeld eigen;
  Veelhoeken veelhoeken;
  std::vector<PadDeel> deel;
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  const double kr = t.vulkleur.r, kg = t.vulkleur.g, kb = t.vulkleur.b;
  // Per ink value its opacity, and on a grey canvas the sums Doek::leg
  // makes with it, worked out once for the page's last colour and opacity.
  const bool grijs_tabel = rechtstreeks && bpp == 1;
  auto& tabel = cache.inkt;
  if (!tabel.gezet || tabel.r != kr || tabel.g != kg || tabel.b != kb || tabel.alpha != t.alpha_vul) {
    tabel = {};
    tabel.gezet = true, tabel.r = kr, tabel.g = kg, tabel.b = kb, tabel.alpha = t.alpha_vul;
    const double grijs = (0.299 * kr + 0.587 * kg + 0.114 * kb) * 255;
    tabel.vol = naar_byte(grijs);
    for (int v = 0; v < 256; ++v) {
      tabel.a[v] = v / 255.0 * t.alpha_vul;
      const double a = std::min(tabel.a[v], 1.0);
      tabel.heel[v] = a == 1;
      tabel.kleur[v] = grijs * a;
      tabel.rest[v] = 1 - a;
    }
  }
  for (const auto& g : t.glyphs) {
    if (!g.omtrek || g.omtrek->empty()) continue;
    double ox, oy;
    naar_apparaat.pas_toe(g.plaats.e, g.plaats.f, ox, oy);
    if (!std::isfinite(ox) || !std::isfinite(oy) || std::fabs(ox) > 1e8 || std::fabs(oy) > 1e8) continue;
    const double px = std::floor(ox), derde = std::min(std::floor((ox - px) * 3), 2.0), py = std::round(oy);
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    const GlyphSleutel sleutel{t.glyph_letter.get(), g.code, g.teken, static_cast<int>(derde), t.evenoneven,
                               em.a, em.b, em.c, em.d};
    const GlyphBeeld* beeld = nullptr;
    BewaardGlyph* bewaard = nullptr;
    if (t.glyph_letter) {
      if (auto it = cache.beelden.find(sleutel); it != cache.beelden.end()) bewaard = &it->second;
    }
    if (!bewaard) {
      // Device space moved onto the grid, then stretched three times across.
      Matrix m = naar_apparaat;
      m.e += px + derde / 3 - ox;
      m.f += py - oy;
      m = m.maal(Matrix{3, 0, 0, 1, 0, 0});
      deel.clear();
      glyph_pad(g, deel);
      veelhoeken.clear();
      plat_pad(deel, m, veelhoeken, 0.05);
      double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
      for (const auto& v : veelhoeken)
        for (const auto& [x, y] : v) {
          minx = std::min(minx, x), maxx = std::max(maxx, x);
          miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
      if (!(minx <= maxx) || !(miny <= maxy)) continue;
      // Whole pixels around the glyph, two columns of margin for the
      // smoothing.
      const double gx0 = std::floor((minx - 2) / 3), gx1 = std::ceil((maxx + 2) / 3);
      const double gy0 = std::floor(miny), gy1 = std::ceil(maxy);
      if (t.glyph_letter && (gx1 - gx0) * (gy1 - gy0) <= GlyphCache::max_beeld && std::fabs(gx0) < 1e9 &&
          std::fabs(gy0) < 1e9 && std::fabs(gx1) < 1e9 && std::fabs(gy1) < 1e9) {
        // The whole glyph, kept for its next drawing: rasterised below
        // when this drawing shows it, else kept as its outline.
        BewaardGlyph nieuw;
        nieuw.gx0 = static_cast<int>(gx0), nieuw.gy0 = static_cast<int>(gy0);
        nieuw.beeld.x0 = nieuw.gx0 - ix, nieuw.beeld.y0 = nieuw.gy0 - iy;
        nieuw.beeld.b = static_cast<int>(gx1) - nieuw.gx0, nieuw.beeld.h = static_cast<int>(gy1) - nieuw.gy0;
        nieuw.omtrek = veelhoeken;
        const size_t grootte = static_cast<size_t>(nieuw.beeld.b) * nieuw.beeld.h;
        if (cache.bytes + grootte > GlyphCache::max_bytes) {
          cache.beelden.clear();
          cache.letters.clear();
          cache.bytes = 0;
        }
        cache.bytes += grootte;
        cache.letters.emplace(t.glyph_letter.get(), t.glyph_letter);
        bewaard = &cache.beelden.emplace(sleutel, std::move(nieuw)).first->second;
      } else {
        // No further than the canvas's clip.
        const int x0 = std::max(doek.x0, naar_int(gx0, doek.x1)), x1 = std::min(doek.x1, naar_int(gx1, doek.x0));
        const int y0 = std::max(doek.y0, naar_int(gy0, doek.y1)), y1 = std::min(doek.y1, naar_int(gy1, doek.y0));
        if (x0 >= x1 || y0 >= y1) continue;
        maak_glyphbeeld(veelhoeken, t.evenoneven, x0, y0, x1, y1, eigen, fijn);
        eigen.x0 -= ix, eigen.y0 -= iy;
        beeld = &eigen;
      }
    }
    if (bewaard) beeld = &bewaard->beeld;
    // The picture within the canvas's clip.
    const int bx = ix + beeld->x0, by = iy + beeld->y0;
    const int x0 = std::max(doek.x0, bx), x1 = std::min(doek.x1, bx + beeld->b);
    const int y0 = std::max(doek.y0, by), y1 = std::min(doek.y1, by + beeld->h);
    if (x0 >= x1 || y0 >= y1) continue;
    if (bewaard && !bewaard->gemaakt) {
      const GlyphBeeld plaats = bewaard->beeld;
      maak_glyphbeeld(bewaard->omtrek, t.evenoneven, bewaard->gx0, bewaard->gy0, bewaard->gx0 + plaats.b,
                      bewaard->gy0 + plaats.h, bewaard->beeld, fijn);
      bewaard->beeld.x0 = plaats.x0, bewaard->beeld.y0 = plaats.y0;
      bewaard->gemaakt = true;
      Veelhoeken().swap(bewaard->omtrek);
    }
    // On a plain canvas each pixel is laid straight (as meng would, the
    // picture being within the clip already); on a grey one with the
    // colour's share and the share left of what lay there looked up.
    for (int y = y0; y < y1; ++y) {
      const uint8_t* r = &beeld->inkt[static_cast<size_t>(y - by) * beeld->b];
      uint8_t* doel = rechtstreeks ? doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride : nullptr;
      if (grijs_tabel) {
        for (int x = x0; x < x1; ++x) {
          const uint8_t v = r[x - bx];
          if (!v || !(tabel.a[v] > 0)) continue;
          uint8_t& p = doel[x];
          p = tabel.heel[v] ? tabel.vol : naar_byte(tabel.kleur[v] + p * tabel.rest[v]);
        }
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        if (!r[x - bx]) continue;
        doek.meng_in_rij(rechtstreeks, doel, bpp, x, y, kr, kg, kb, tabel.a[r[x - bx]]);
      }
    }
  }
  return true;
}

}  // namespace pdfmotor
