// Rendering into 32-bit BGRA bitmaps: filled and stroked paths with
// anti-aliasing, images with their masks, and annotation appearances. Text
// arrives here as paths: the content interpreter turns glyph outlines
// (lettervormen.h) and Type 3 glyph procedures into drawings.
#include "pdfmotor/tekenen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/jpx.h"
#include "pdfmotor/kleurruimten.h"
#include "pdfmotor/mengen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/schaduw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pdfmotor {

// A decoded image kept by the document for drawing it again: four bytes a
// pixel (red, green, blue, opacity), or for a picture of few colours one
// byte a pixel that numbers its colour in the palette.
struct Beeldpixels {
  ObjPtr stroom, hulpbronnen;
  std::string_view data;  // the stream's stored bytes when decoded
  int b = 0, h = 0;
  Pixelblok pixels;
  std::vector<std::array<uint8_t, 4>> palet;  // empty: four bytes a pixel
  size_t bytes() const { return pixels.size() + 4 * palet.size(); }
};

namespace {

// Reads a kept image's pixels as four bytes each, whichever way they are
// kept; a pixel's place is its number times stap.
struct Pixellezer {
  const uint8_t* bron;
  const std::array<uint8_t, 4>* palet;
  size_t stap;
  explicit Pixellezer(const Beeldpixels& px)
      : bron(px.pixels.data()), palet(px.palet.empty() ? nullptr : px.palet.data()), stap(palet ? 1 : 4) {}
  const uint8_t* operator()(const uint8_t* p) const { return palet ? palet[*p].data() : p; }
  const uint8_t* pixel(size_t i) const { return (*this)(bron + i * stap); }
};

// Whether pictures are drawn (and turned ones stretched) by their sums in
// doubles alone.
bool beelden_precies = false;

// The bytes of decoded images a document keeps for drawing them again.
constexpr size_t max_beeldpixels = 8u << 20;
// A kept image is let go when this many pages have been drawn since one last used it.
constexpr uint64_t max_paginas_ongebruikt = 2;

// A channel value rounded to a byte; the library call of std::lround cost a
// fifth of a page's drawing time.
inline uint8_t naar_byte(double v) {
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<uint8_t>(v + 0.5);
}

// Two doubles worked on at once.
typedef double Twee __attribute__((vector_size(16)));
// Four floats, four whole numbers worked on at once, and four bytes.
typedef float Vierfloat __attribute__((vector_size(16)));
typedef int32_t Vierint __attribute__((vector_size(16)));
typedef uint8_t Vierbytes __attribute__((vector_size(4)));

// Four numbers of 0 to 255 as four bytes at p. The vector conversion goes
// lane by lane on SSE2; packing takes two steps there.
inline void schrijf_vier_bytes(Vierint k, uint8_t* p) {
#if defined(__SSE2__)
  const __m128i w = _mm_packs_epi32(reinterpret_cast<__m128i>(k), reinterpret_cast<__m128i>(k));
  const int32_t vier = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
  std::memcpy(p, &vier, 4);
#else
  const Vierbytes bytes = __builtin_convertvector(k, Vierbytes);
  std::memcpy(p, &bytes, 4);
#endif
}

// Four bytes at p as four floats. The vector conversion goes lane by lane
// on SSE2; there the bytes are widened to whole numbers in two steps and
// turned at once.
inline Vierfloat vier_floats(const uint8_t* p) {
#if defined(__SSE2__)
  int32_t vier;
  std::memcpy(&vier, p, 4);
  const __m128i nul = _mm_setzero_si128();
  const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(vier), nul), nul);
  return reinterpret_cast<Vierfloat>(_mm_cvtepi32_ps(w));
#else
  Vierbytes b4;
  std::memcpy(&b4, p, 4);
  return __builtin_convertvector(b4, Vierfloat);
#endif
}

// Whether no lane of a comparison's mask (all bits of a lane set or none) is set.
inline bool geen_gezet(Vierint m) {
#if defined(__SSE2__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0;
#else
  uint64_t h[2];
  std::memcpy(h, &m, sizeof h);
  return !(h[0] | h[1]);
#endif
}

// A clipping path's coverage over a rectangle of device pixels (0 outside it).
struct Masker {
  int x0 = 0, y0 = 0, b = 0, h = 0;
  std::vector<uint8_t> dekking;
  double waarde(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + b || y >= y0 + h) return 0;
    return dekking[static_cast<size_t>(y - y0) * b + (x - x0)] / 255.0;
  }
};

// Group canvases alive at once at most (bytes), groups within groups, and
// the pixels of all group canvases of one drawing of a page: past these a
// group's drawings go straight onto the canvas under it.
constexpr size_t max_groep_bytes = 512u * 1024 * 1024;
constexpr int max_groep_diepte = 8;
constexpr size_t max_groep_pixels = 256u * 1024 * 1024;

// What the group canvases of one drawing of a page take.
struct GroepBudget {
  size_t bytes = 0;   // alive now
  size_t pixels = 0;  // made so far
};

struct GlyphCache;

// Where drawings land: a bitmap (BGRA ones premultiplied), within a clip.
struct Doek {
  BitmapHandvat& bm;
  int x0, y0, x1, y1;  // clip in pixels
  const Masker* masker = nullptr;  // and within that, the clipping path
  const Masker* zacht = nullptr;   // the soft mask
  Mengwijze wijze = Mengwijze::Normaal;
  // In a knockout group: the group's pixels before its first drawing (as
  // bm's, from pixel (uitsparing_x0, uitsparing_y0), uitsparing_stride
  // bytes a row), which each drawing is put over instead of over the ones
  // before it; the drawing's alpha constant tells its opacity from its
  // coverage.
  const uint8_t* uitsparing = nullptr;
  int uitsparing_x0 = 0, uitsparing_y0 = 0;
  size_t uitsparing_stride = 0;
  double eigen_alpha = 1;
  // In a group that is not isolated: the group's own opacity per pixel
  // (bm.breedte a row), apart from the backdrop it began with.
  uint8_t* vorm = nullptr;
  // Groups around this canvas, and what the page's group canvases take.
  int groep_diepte = 0;
  GroepBudget* budget = nullptr;
  // The page's pictures of small glyphs.
  GlyphCache* glyphs = nullptr;

  void meng(int x, int y, double r, double g, double b, double a) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1 || !(a > 0)) return;
    a = std::min(a, 1.0);
    if (masker) {
      a *= masker->waarde(x, y);
      if (!(a > 0)) return;
    }
    if (zacht) {
      a *= zacht->waarde(x, y);
      if (!(a > 0)) return;
    }
    if (wijze != Mengwijze::Normaal || uitsparing || vorm) {
      meng_bijzonder(x, y, {r, g, b}, a);
      return;
    }
    const size_t bpp = bytes_per_pixel();
    leg(bm.buffer + static_cast<size_t>(y) * bm.stride + bpp * static_cast<size_t>(x), bpp, r, g, b, a);
  }

  size_t bytes_per_pixel() const { return bm.formaat == FPDFBitmap_Gray ? 1 : bm.formaat == FPDFBitmap_BGR ? 3 : 4; }

  // As meng, for a pixel (x, y) within the clip, by a caller that asked
  // rechtstreeks() and bytes_per_pixel() once: on a plain canvas the colour
  // goes straight over the pixel there, in row rij.
  void meng_in_rij(bool rechtstreeks, uint8_t* rij, size_t bpp, int x, int y, double r, double g, double b, double a) {
    if (!rechtstreeks)
      meng(x, y, r, g, b, a);
    else if (a > 0)
      leg(rij + bpp * static_cast<size_t>(x), bpp, r, g, b, std::min(a, 1.0));
  }

  // Whether meng puts a colour straight over the bitmap's pixel: no
  // clipping path, soft mask, blend mode or group bookkeeping in between.
  bool rechtstreeks() const {
    return !masker && !zacht && wijze == Mengwijze::Normaal && !uitsparing && !vorm;
  }

  // A colour over the pixel at p with alpha a in (0, 1] (a rechtstreeks
  // canvas, bpp bytes a pixel). Where a is 1 what lay there adds nothing
  // (its share is an exact zero), so it is not read.
  static void leg(uint8_t* p, size_t bpp, double r, double g, double b, double a) {
    if (bpp == 1) {
      double grijs = (0.299 * r + 0.587 * g + 0.114 * b) * 255;
      p[0] = a == 1 ? naar_byte(grijs) : naar_byte(grijs * a + p[0] * (1 - a));
      return;
    }
    if (a == 1) {
      p[0] = naar_byte(b * 255);
      p[1] = naar_byte(g * 255);
      p[2] = naar_byte(r * 255);
      if (bpp == 4) p[3] = 255;
      return;
    }
    p[0] = naar_byte(b * 255 * a + p[0] * (1 - a));
    p[1] = naar_byte(g * 255 * a + p[1] * (1 - a));
    p[2] = naar_byte(r * 255 * a + p[2] * (1 - a));
    if (bpp == 4) p[3] = naar_byte(255 * a + p[3] * (1 - a));
  }

  // meng over every pixel of [x0, x1) x [y0, y1) with one colour and alpha;
  // in the plain case the colour's share is worked out once.
  void meng_rechthoek(int x0, int y0, int x1, int y1, double r, double g, double b, double a) {
    x0 = std::max(x0, this->x0), x1 = std::min(x1, this->x1);
    y0 = std::max(y0, this->y0), y1 = std::min(y1, this->y1);
    if (x0 >= x1 || y0 >= y1 || !(a > 0)) return;
    if (masker || zacht || wijze != Mengwijze::Normaal || uitsparing || vorm) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) meng(x, y, r, g, b, a);
      return;
    }
    a = std::min(a, 1.0);
    const double rest = 1 - a;
    const size_t bpp = bm.formaat == FPDFBitmap_Gray ? 1 : bm.formaat == FPDFBitmap_BGR ? 3 : 4;
    double c[4] = {b * 255 * a, g * 255 * a, r * 255 * a, 255 * a};
    if (bpp == 1) c[0] = (0.299 * r + 0.587 * g + 0.114 * b) * 255 * a;
    uint8_t vol[4];
    for (int i = 0; i < 4; ++i) vol[i] = naar_byte(c[i]);
    for (int y = y0; y < y1; ++y) {
      uint8_t* p = bm.buffer + static_cast<size_t>(y) * bm.stride + bpp * static_cast<size_t>(x0);
      uint8_t* eind = p + bpp * static_cast<size_t>(x1 - x0);
      if (a >= 1 && bpp == 1) {
        std::memset(p, vol[0], eind - p);
      } else if (a >= 1 && bpp == 4) {
        for (; p < eind; p += 4) std::memcpy(p, vol, 4);
      } else if (a >= 1) {
        for (; p < eind; p += bpp)
          for (size_t i = 0; i < bpp; ++i) p[i] = vol[i];
      } else {
        for (; p < eind; p += bpp)
          for (size_t i = 0; i < bpp; ++i) p[i] = naar_byte(c[i] + p[i] * rest);
      }
    }
  }

  // A colour over one pixel (premultiplied, with its alpha) by the blend
  // mode: where the backdrop is partly transparent the colour shows through
  // as it is.
  void over(double* p, double& ab, const Kleur& c, double a) const {
    Kleur onder{0, 0, 0};
    if (ab > 0) onder = {p[0] / ab, p[1] / ab, p[2] / ab};
    Kleur gemengd = meng_kleur(wijze, onder, c);
    const double s[3] = {c.r, c.g, c.b}, m[3] = {gemengd.r, gemengd.g, gemengd.b};
    for (int i = 0; i < 3; ++i) p[i] = (1 - a) * p[i] + a * ((1 - ab) * s[i] + ab * std::clamp(m[i], 0.0, 1.0));
    ab = ab + a - ab * a;
  }

  // meng beyond the Normal mode over the pixel before it.
  void meng_bijzonder(int x, int y, const Kleur& c, double a) {
    const size_t bpp = bm.formaat == FPDFBitmap_Gray ? 1 : bm.formaat == FPDFBitmap_BGR ? 3 : 4;
    const size_t plek = static_cast<size_t>(y) * bm.stride + bpp * static_cast<size_t>(x);
    uint8_t* q = bm.buffer + plek;
    auto lees = [&](const uint8_t* bron, double* p, double& ab) {
      if (bpp == 1) {
        p[0] = p[1] = p[2] = bron[0] / 255.0;
        ab = 1;
        return;
      }
      p[0] = bron[2] / 255.0;
      p[1] = bron[1] / 255.0;
      p[2] = bron[0] / 255.0;
      ab = bpp == 4 ? bron[3] / 255.0 : 1;
    };
    double p[3], ab;
    lees(q, p, ab);
    double dekking = a;  // how much of the pixel the drawing covers
    if (uitsparing) {
      // Over the group's beginning, and that in place of what lay here in
      // the share the drawing covers.
      double e = std::clamp(eigen_alpha, 0.0, 1.0);
      dekking = e > 0 ? std::min(1.0, a / e) : 0;
      double p0[3], a0;
      lees(uitsparing + static_cast<size_t>(y - uitsparing_y0) * uitsparing_stride +
               bpp * static_cast<size_t>(x - uitsparing_x0),
           p0, a0);
      over(p0, a0, c, e);
      for (int i = 0; i < 3; ++i) p[i] = (1 - dekking) * p[i] + dekking * p0[i];
      ab = (1 - dekking) * ab + dekking * a0;
    } else {
      over(p, ab, c, a);
    }
    if (vorm) {
      uint8_t& v = vorm[static_cast<size_t>(y) * bm.breedte + x];
      double eigen = uitsparing ? (1 - dekking) * v / 255.0 + dekking * std::clamp(eigen_alpha, 0.0, 1.0)
                                : v / 255.0 + a - v / 255.0 * a;
      v = naar_byte(eigen * 255);
    }
    if (bpp == 1) {
      q[0] = naar_byte((0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * 255);
      return;
    }
    q[0] = naar_byte(p[2] * 255);
    q[1] = naar_byte(p[1] * 255);
    q[2] = naar_byte(p[0] * 255);
    if (bpp == 4) q[3] = naar_byte(ab * 255);
  }
};

struct Rand {
  double xa, ya, xb, yb;
  int richting;
};

// What a stroke needs to know of the lines plat_pad makes: whether each
// was closed, and which of its points lie within a curve (where the pieces
// meet smoothly, not at a corner of the path).
struct LijnVorm {
  std::vector<bool> gesloten;
  std::vector<std::vector<uint8_t>> glad;
};

// Curves become lines of about three pixels each (2 to 64 per curve); with
// a tolerance, as many lines as keep every point of the curve within that
// distance of them (small glyphs, whose curves are short but must keep
// their area).
void plat_pad(const std::vector<PadDeel>& pad, const Matrix& m, std::vector<std::vector<std::pair<double, double>>>& uit,
              double tolerantie = 0, LijnVorm* vorm = nullptr) {
  std::vector<std::pair<double, double>> huidig;
  std::vector<uint8_t> glad;
  double sx = 0, sy = 0;
  auto p = [&](double x, double y) {
    double u, v;
    m.pas_toe(x, y, u, v);
    return std::make_pair(u, v);
  };
  auto punt = [&](std::pair<double, double> q, bool in_kromme) {
    huidig.push_back(q);
    if (vorm) glad.push_back(in_kromme);
  };
  auto lever = [&](bool dicht) {
    uit.push_back(huidig);
    if (vorm) {
      vorm->gesloten.push_back(dicht);
      vorm->glad.push_back(glad);
    }
  };
  for (const auto& d : pad) {
    switch (d.soort) {
      case PadDeel::Naar:
        if (huidig.size() > 1) lever(false);
        huidig.clear();
        glad.clear();
        punt(p(d.x[0], d.y[0]), false);
        sx = d.x[0];
        sy = d.y[0];
        break;
      case PadDeel::Lijn:
        if (huidig.empty()) punt(p(sx, sy), false);
        punt(p(d.x[0], d.y[0]), false);
        break;
      case PadDeel::Bezier: {
        if (huidig.empty()) punt(p(sx, sy), false);
        auto [ax, ay] = huidig.back();
        auto [bx, by] = p(d.x[0], d.y[0]);
        auto [cx, cy] = p(d.x[1], d.y[1]);
        auto [ex, ey] = p(d.x[2], d.y[2]);
        int n;
        if (tolerantie > 0) {
          // A cubic strays from its chords by at most 3/4 of its largest
          // second difference over the square of their number.
          const double tweede = std::max(std::hypot(ax - 2 * bx + cx, ay - 2 * by + cy),
                                         std::hypot(bx - 2 * cx + ex, by - 2 * cy + ey));
          n = std::clamp(naar_int(std::ceil(std::sqrt(0.75 * tweede / tolerantie)), 64), 1, 64);
        } else {
          double lengte = std::hypot(bx - ax, by - ay) + std::hypot(cx - bx, cy - by) + std::hypot(ex - cx, ey - cy);
          n = std::clamp(naar_int(lengte / 3, 64), 2, 64);
        }
        for (int i = 1; i <= n; ++i) {
          double t = static_cast<double>(i) / n, u = 1 - t;
          punt({u * u * u * ax + 3 * u * u * t * bx + 3 * u * t * t * cx + t * t * t * ex,
                u * u * u * ay + 3 * u * u * t * by + 3 * u * t * t * cy + t * t * t * ey},
               i < n);
        }
        break;
      }
      case PadDeel::Sluit:
        if (!huidig.empty()) {
          punt(huidig.front(), false);
          lever(true);
          auto eerste = huidig.front();
          huidig.clear();
          glad.clear();
          punt(eerste, false);
        }
        break;
    }
  }
  if (huidig.size() > 1) lever(false);
}

// The polygons' edges that are not level, each pointing down with its
// winding, sorted by their top; and the pixel rows [ry0, ry1) and columns
// [rx0, rx1) of [gx0, gx1) x [gy0, gy1) they can cover. False when there is
// nothing to draw: no such edge, too many, a point that is not finite, or
// no pixel of the rectangle within reach.
bool randen_in(const std::vector<std::vector<std::pair<double, double>>>& veelhoeken, int gx0, int gy0, int gx1,
               int gy1, std::vector<Rand>& randen, int& ry0, int& ry1, int& rx0, int& rx1) {
  double miny = 1e300, maxy = -1e300, minx = 1e300, maxx = -1e300;
  for (const auto& v : veelhoeken) {
    for (size_t i = 0; i < v.size(); ++i) {
      auto a = v[i];
      auto b = v[(i + 1) % v.size()];
      if (!std::isfinite(a.first) || !std::isfinite(a.second) || !std::isfinite(b.first) || !std::isfinite(b.second))
        return false;
      minx = std::min(minx, a.first);
      maxx = std::max(maxx, a.first);
      if (a.second == b.second) continue;
      int r = a.second < b.second ? 1 : -1;
      if (r < 0) std::swap(a, b);
      randen.push_back({a.first, a.second, b.first, b.second, r});
      miny = std::min(miny, a.second);
      maxy = std::max(maxy, b.second);
    }
  }
  if (randen.empty() || randen.size() > 2'000'000) return false;
  ry0 = std::max(gy0, naar_int(std::floor(miny)));
  ry1 = std::min(gy1, naar_int(std::ceil(maxy)));
  rx0 = std::max(gx0, naar_int(std::floor(minx)));
  rx1 = std::min(gx1, naar_int(std::ceil(maxx) + 1));
  if (ry0 >= ry1 || rx0 >= rx1) return false;
  // The tops are finite (checked above), so this is a strict weak order.
  std::sort(randen.begin(), randen.end(), [](const Rand& a, const Rand& b) { return a.ya < b.ya; });
  return true;
}

using Veelhoeken = std::vector<std::vector<std::pair<double, double>>>;

// The coverage of the area inside the polygons (by the rule) in each pixel
// of the rectangle [gx0, gx1) x [gy0, gy1), sampled on sub rows a pixel
// (exact across); per(x, y, d) gets every pixel with coverage d > 0. Where
// pieces overlap, their union counts, which strokes of many pieces need.
template <class Per>
void rasteriseer_rijen(const Veelhoeken& veelhoeken, bool evenoneven, int gx0, int gy0, int gx1, int gy1, Per&& per,
                       const int sub) {
  std::vector<Rand> randen;
  int ry0, ry1, rx0, rx1;
  if (!randen_in(veelhoeken, gx0, gy0, gx1, gy1, randen, ry0, ry1, rx0, rx1)) return;
  std::vector<double> dekking(rx1 - rx0 + 1);
  struct Kruising {
    double x;
    int richting;
    const Rand* rand;
  };
  std::vector<Kruising> kruisingen;
  // Active edges: those begun and not yet ended, so each sub-row only looks
  // at the edges that cross it. They are kept in the order of their last
  // crossings, which from one sub-row to the next hardly changes, so the
  // crossings come nearly sorted and are sorted by insertion.
  std::vector<const Rand*> actief;
  size_t volgende = 0;
  while (volgende < randen.size() && randen[volgende].yb <= ry0) ++volgende;
  size_t werk = 0;  // a hostile path may not keep the renderer busy for minutes
  // The pixels of the row that spans reached (from, to): only those are
  // read and cleared again.
  int geraakt_van = rx1, geraakt_tot = rx0;
  for (int y = ry0; y < ry1; ++y) {
    if (werk > 300'000'000) break;
    if (geraakt_van < geraakt_tot)
      std::fill(dekking.begin() + (geraakt_van - rx0), dekking.begin() + (geraakt_tot - rx0), 0.0);
    geraakt_van = rx1, geraakt_tot = rx0;
    bool iets = false;
    for (int s = 0; s < sub; ++s) {
      double sy = y + (s + 0.5) / sub;
      while (volgende < randen.size() && randen[volgende].ya <= sy) actief.push_back(&randen[volgende++]);
      std::erase_if(actief, [sy](const Rand* r) { return sy >= r->yb; });
      kruisingen.clear();
      werk += (actief.size() + 1) * (1 + std::bit_width(actief.size()));  // crossings, then their sort
      bool buiten = false;  // an edge not crossing (not begun, or no number)
      for (const Rand* r : actief) {
        if (r->ya > sy) {
          buiten = true;
          continue;
        }
        double x = r->xa + (sy - r->ya) * (r->xb - r->xa) / (r->yb - r->ya);
        if (std::isnan(x)) {  // the sort below needs numbers
          buiten = true;
          continue;
        }
        kruisingen.push_back({std::clamp(x, -1e18, 1e18), r->richting, r});
      }
      // Edges crossing each other in great numbers (many lines through one
      // point) fall back on a full sort.
      size_t stappen = 0;
      const size_t grens = 8 * kruisingen.size() + 64;
      for (size_t i = 1; i < kruisingen.size() && stappen <= grens; ++i) {
        const Kruising k = kruisingen[i];
        size_t j = i;
        for (; j > 0 && k.x < kruisingen[j - 1].x; --j) kruisingen[j] = kruisingen[j - 1];
        kruisingen[j] = k;
        stappen += i - j;
      }
      if (stappen > grens)
        std::sort(kruisingen.begin(), kruisingen.end(), [](const Kruising& a, const Kruising& b) { return a.x < b.x; });
      // The next sub-row finds the edges in this order.
      if (!buiten)
        for (size_t i = 0; i < kruisingen.size(); ++i) actief[i] = kruisingen[i].rand;
      if (kruisingen.size() < 2) continue;
      int wind = 0;
      for (size_t i = 0; i + 1 < kruisingen.size(); ++i) {
        wind += evenoneven ? 1 : kruisingen[i].richting;
        bool binnen = evenoneven ? (wind % 2) != 0 : wind != 0;
        if (!binnen) continue;
        double xa = std::max(kruisingen[i].x, static_cast<double>(rx0));
        double xb = std::min(kruisingen[i + 1].x, static_cast<double>(rx1));
        if (!(xb > xa)) continue;
        iets = true;
        // Rounded down (xa and xb lie within [rx0, rx1]).
        int pa = static_cast<int>(xa), pb = static_cast<int>(xb);
        pa -= pa > xa, pb -= pb > xb;
        geraakt_van = std::min(geraakt_van, pa), geraakt_tot = std::max(geraakt_tot, std::min(pb + 1, rx1));
        if (pa == pb) {
          dekking[pa - rx0] += (xb - xa) / sub;
        } else {
          dekking[pa - rx0] += (pa + 1 - xa) / sub;
          for (int px = pa + 1; px < pb; ++px) dekking[px - rx0] += 1.0 / sub;
          if (pb < rx1) dekking[pb - rx0] += (xb - pb) / sub;
        }
      }
    }
    if (!iets) continue;
    for (int x = geraakt_van; x < geraakt_tot; ++x) {
      double d = dekking[x - rx0];
      if (d > 0) per(x, y, std::min(d, 1.0));
    }
  }
}

// The exact share of each pixel of [gx0, gx1) x [gy0, gy1) that lies inside
// the polygons; per(x, y, d) gets every pixel with coverage d > 0. Each edge
// adds its signed area to the pixels it crosses and its height to all
// pixels right of it; a row's running sum is then the winding weighted
// coverage, which the rule turns into coverage (nonzero: at most 1, even-odd:
// folded), as the reference's rasteriser does.
template <class Per>
void rasteriseer(const Veelhoeken& veelhoeken, bool evenoneven, int gx0, int gy0, int gx1, int gy1, Per&& per) {
  std::vector<Rand> randen;
  int ry0, ry1, rx0, rx1;
  if (!randen_in(veelhoeken, gx0, gy0, gx1, gy1, randen, ry0, ry1, rx0, rx1)) return;
  const double links = rx0, rechts = rx1;
  const int breedte = rx1 - rx0;
  std::vector<double> som(static_cast<size_t>(breedte) + 2);
  // A piece of an edge within one row, its x within [links, rechts], from
  // height ya to yb (ya < yb) in the row, winding r.
  auto stuk = [&](double xa, double ya, double xb, double yb, int r) {
    const double dy = (yb - ya) * r;
    if (xa > xb) std::swap(xa, xb);
    const int ca = std::min(static_cast<int>(xa - links), breedte), cb = std::min(static_cast<int>(xb - links), breedte);
    if (ca == cb) {
      const double f = (xa + xb) / 2 - links - ca;
      som[ca] += dy * (1 - f);
      som[ca + 1] += dy * f;
      return;
    }
    const double per_kolom = dy / (xb - xa);
    // The first column, from xa to its right side.
    double rand = links + ca + 1;
    double h = (rand - xa) * per_kolom, gedaan = h;
    double f = (xa + rand) / 2 - links - ca;
    som[ca] += h * (1 - f);
    som[ca + 1] += h * f;
    for (int c = ca + 1; c < cb; ++c) {
      som[c] += per_kolom / 2;
      som[c + 1] += per_kolom / 2;
      gedaan += per_kolom;
    }
    // The last, from its left side to xb.
    h = dy - gedaan;
    f = (xb - links - cb) / 2;
    som[cb] += h * (1 - f);
    som[cb + 1] += h * f;
  };
  // The part of an edge in a row, cut where it leaves [links, rechts]: left
  // of the rectangle it counts as its left side, right of it not at all.
  auto deel = [&](double xa, double ya, double xb, double yb, int r) {
    double t[4] = {0, 0, 0, 1};
    int n = 1;
    for (double g : {links, rechts})
      if ((xa < g) != (xb < g)) {
        const double u = (g - xa) / (xb - xa);
        if (u > 0 && u < 1) t[n++] = u;
      }
    t[n] = 1;
    if (n == 3 && t[1] > t[2]) std::swap(t[1], t[2]);
    auto x_op = [&](double u) { return std::clamp(u >= 1 ? xb : xa + u * (xb - xa), links, rechts); };
    auto y_op = [&](double u) { return u >= 1 ? yb : ya + u * (yb - ya); };
    for (int i = 0; i < n; ++i) {
      const double y0 = y_op(t[i]), y1 = y_op(t[i + 1]);
      if (y1 > y0) stuk(x_op(t[i]), y0, x_op(t[i + 1]), y1, r);
    }
  };
  std::vector<const Rand*> actief;
  size_t volgende = 0;
  while (volgende < randen.size() && randen[volgende].yb <= ry0) ++volgende;
  size_t werk = 0;  // a hostile path may not keep the renderer busy for minutes
  for (int y = ry0; y < ry1; ++y) {
    if (werk > 300'000'000) break;
    const double boven = y, onder = y + 1.0;
    while (volgende < randen.size() && randen[volgende].ya < onder) actief.push_back(&randen[volgende++]);
    std::erase_if(actief, [boven](const Rand* r) { return r->yb <= boven; });
    if (actief.empty()) continue;
    std::fill(som.begin(), som.end(), 0.0);
    bool iets = false;
    for (const Rand* r : actief) {
      const double ya = std::max(r->ya, boven), yb = std::min(r->yb, onder);
      if (!(yb > ya)) continue;
      const double helling = (r->xb - r->xa) / (r->yb - r->ya);
      double xa = r->xa + (ya - r->ya) * helling, xb = r->xa + (yb - r->ya) * helling;
      if (ya == r->ya) xa = r->xa;
      if (yb == r->yb) xb = r->xb;
      if (!std::isfinite(xa) || !std::isfinite(xb)) continue;
      xa = std::clamp(xa, -1e18, 1e18), xb = std::clamp(xb, -1e18, 1e18);
      werk += 2 + static_cast<size_t>(std::min(std::fabs(std::clamp(xb, links, rechts) - std::clamp(xa, links, rechts)),
                                               static_cast<double>(breedte)));
      deel(xa, ya - boven, xb, yb - boven, r->richting);
      iets = true;
    }
    werk += static_cast<size_t>(breedte);
    if (!iets) continue;
    double loop = 0;
    for (int i = 0; i < breedte; ++i) {
      loop += som[i];
      double d = std::fabs(loop);
      if (evenoneven) {
        d = std::fmod(d, 2.0);
        if (d > 1) d = 2 - d;
      }
      if (d > 1e-9) per(rx0 + i, y, std::min(d, 1.0));
    }
  }
}

// Where a fill's colour comes from when it is not one colour: a shading or a
// tiling pattern, asked per device pixel.
struct Verf {
  virtual ~Verf() = default;
  virtual bool kleur(int x, int y, Kleur& k, double& a) const = 0;
};

// Fills the polygons with exact coverage; a stroke's overlapping pieces
// (rijen) on sub rows, so that their union counts.
void vul(Doek& doek, const Veelhoeken& veelhoeken, bool evenoneven, Kleur k, double alpha, const Verf* verf = nullptr,
         bool rijen = false) {
  // On a plain canvas a pixel within the clip goes straight over the one
  // there, as meng would put it.
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  auto per = [&](int x, int y, double d) {
    if (!verf) {
      // (meng lays nothing outside the clip.)
      if (x < doek.x0 || x >= doek.x1 || y < doek.y0 || y >= doek.y1) return;
      doek.meng_in_rij(rechtstreeks, doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride, bpp, x, y, k.r, k.g, k.b,
                       d * alpha);
      return;
    }
    Kleur c;
    double a = 1;
    if (verf->kleur(x, y, c, a)) doek.meng(x, y, c.r, c.g, c.b, d * alpha * a);
  };
  if (rijen)
    rasteriseer_rijen(veelhoeken, evenoneven, doek.x0, doek.y0, doek.x1, doek.y1, per, 16);
  else
    rasteriseer(veelhoeken, evenoneven, doek.x0, doek.y0, doek.x1, doek.y1, per);
}

bool is_apparaat_rechthoek(const Veelhoeken& v, double& x0, double& y0, double& x1, double& y1);

// The stroke, thinner than a pixel, of a closed rectangle along the axes
// that is thinner than a pixel across one side is one solid band. The
// reference widens that band on both sides, about its middle c, until its
// edges reach whole pixels: half the band is 1/2 plus the larger of the half
// side and the distance from c - 1/2 to the nearest whole pixel (measured
// against PDFium; a side of a pixel or more keeps its width, and strokes of
// a pixel or wider are drawn as any other).
bool strijk_dunne_rechthoek(Doek& doek, const Veelhoeken& lijnen, double dikte, Kleur k, double alpha,
                            const Verf* verf) {
  double x0, y0, x1, y1;
  if (lijnen.size() != 1 || lijnen[0].size() < 4 || !(dikte < 1) || !is_apparaat_rechthoek(lijnen, x0, y0, x1, y1) ||
      (x1 - x0 >= 1 && y1 - y0 >= 1) || std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}) > 1e8)
    return false;
  // An open path of three sides whose missing side is a short one (across
  // the thin band): the band ends at that side, unwidened.
  const auto& p = lijnen[0];
  const bool open = p.back() != p.front();
  if (open && p.size() != 4) return false;
  const bool dun_x = x1 - x0 < 1;
  const bool kort = open && (dun_x ? p[3].second == p[0].second : p[3].first == p[0].first);
  if (open && !kort) return false;
  const double w = 1;
  auto band = [w](double a, double b, double& p, double& q) {
    const double c = (a + b) / 2, rand = c - w / 2;
    double half = w / 2 + (b - a) / 2;
    if (b - a < 1) half = w / 2 + std::max((b - a) / 2, std::fabs(rand - std::round(rand)));
    p = c - half, q = c + half;
  };
  double bx0, bx1, by0, by1;
  band(x0, x1, bx0, bx1);
  band(y0, y1, by0, by1);
  if (kort) {
    if (dun_x)
      (p[0].second == y0 ? by0 : by1) = p[0].second;
    else
      (p[0].first == x0 ? bx0 : bx1) = p[0].first;
  }
  vul(doek, {{{bx0, by0}, {bx1, by0}, {bx1, by1}, {bx0, by1}}}, false, k, alpha, verf);
  return true;
}

// How a stroke looks, in device pixels.
struct Lijnstijl {
  uint8_t kap = 0;    // 0 butt, 1 round, 2 square
  uint8_t hoek = 0;   // 0 mitre, 1 round, 2 bevel
  double verstek = 10;
  std::vector<double> streep;  // dashes and gaps; empty: solid
  double fase = 0;
  // A line of no length is drawn a pixel long in this direction (the
  // user space's x axis on the device), as the reference draws it.
  double punt_ux = 1, punt_uy = 0;
};

constexpr size_t max_streepdelen = 200000;

// Where a stroke can show on the device: the clip widened by as far as the
// line's width, caps and mitres reach.
struct Zichtvak {
  double x0, y0, x1, y1;
};

// The part of the line from a to b (device pixels) inside the box, as
// fractions t0 <= t1 of the way; false when none of it is. A line with a
// point that is not finite counts as inside as a whole.
bool deel_in_vak(std::pair<double, double> a, std::pair<double, double> b, const Zichtvak& v, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  if (!std::isfinite(a.first) || !std::isfinite(a.second) || !std::isfinite(b.first) || !std::isfinite(b.second))
    return true;
  const double dx = b.first - a.first, dy = b.second - a.second;
  auto rand = [&](double p, double q) {  // the side p * t <= q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    return t0 <= t1;
  };
  return rand(-dx, a.first - v.x0) && rand(dx, v.x1 - a.first) && rand(-dy, a.second - v.y0) &&
         rand(dy, v.y1 - a.second);
}

// The dashed pieces of the lines: each an open line of its own, its points
// within curves marked as the line's were. Dashes of no length are kept as
// a point doubled, so round and square caps still show them as dots. Every
// line starts the pattern afresh at the phase.
//
// With a box, a stretch of a line outside it that holds hundreds of dashes
// gets none: the pattern moves on over it at once. apparaat holds the lines
// on the device, point for point, when lijnen are in another space.
void streep_lijnen(const Veelhoeken& lijnen, const LijnVorm& vorm, const Lijnstijl& s, Veelhoeken& uit,
                   LijnVorm& uit_vorm, const Veelhoeken* apparaat = nullptr, const Zichtvak* vak = nullptr) {
  double periode = 0;
  for (double d : s.streep) periode += d;
  const size_t n = s.streep.size();
  // A pattern whose lengths all came to nothing is never passed over.
  const double overslaan = periode > 0 && std::isfinite(periode) ? 256 * periode : HUGE_VAL;
  for (size_t li = 0; li < lijnen.size() && uit.size() < max_streepdelen; ++li) {
    const auto& l = lijnen[li];
    const auto& glad = vorm.glad[li];
    const auto& op_apparaat = apparaat && li < apparaat->size() ? (*apparaat)[li] : l;
    const Zichtvak* lijn_vak = op_apparaat.size() == l.size() ? vak : nullptr;
    size_t i = 0;
    double in_deel = std::fmod(s.fase, periode);
    if (in_deel < 0) in_deel += periode;
    for (size_t stap = 0; stap < 2 * n && in_deel >= s.streep[i]; ++stap) {
      in_deel -= s.streep[i];
      i = (i + 1) % n;
    }
    double rest = s.streep[i] - std::clamp(in_deel, 0.0, s.streep[i]);
    bool aan = i % 2 == 0;
    std::vector<std::pair<double, double>> huidig;
    std::vector<uint8_t> huidig_glad;
    auto punt = [&](std::pair<double, double> p, bool g) {
      huidig.push_back(p);
      huidig_glad.push_back(g);
    };
    auto sluit_af = [&] {
      if (huidig.size() == 1) punt(huidig.front(), false);
      if (huidig.size() > 1) {
        uit.push_back(std::move(huidig));
        uit_vorm.gesloten.push_back(false);
        uit_vorm.glad.push_back(std::move(huidig_glad));
      }
      huidig.clear();
      huidig_glad.clear();
    };
    // The pattern moves on by this length with nothing drawn (the pattern
    // has an even number of lengths, so a dash is on at an even one).
    auto spring = [&](double lengte) {
      if (lengte < rest) {
        rest -= lengte;
        return;
      }
      lengte = std::fmod(lengte - rest, periode);
      i = (i + 1) % n;
      for (size_t stap = 0; stap < 2 * n && lengte >= s.streep[i]; ++stap) {
        lengte -= s.streep[i];
        i = (i + 1) % n;
      }
      rest = s.streep[i] - std::clamp(lengte, 0.0, s.streep[i]);
      aan = i % 2 == 0;
    };
    if (aan && !l.empty()) punt(l[0], false);
    for (size_t k = 0; k + 1 < l.size() && uit.size() < max_streepdelen; ++k) {
      const double ax = l[k].first, ay = l[k].second, bx = l[k + 1].first, by = l[k + 1].second;
      const double len = std::hypot(bx - ax, by - ay);
      auto op = [&](double t) { return std::pair{ax + (bx - ax) * t, ay + (by - ay) * t}; };
      // Along the piece to eind (a length from its start), the dashes
      // ending at the points plaats(gedaan).
      double gedaan = 0;
      auto tot = [&](double eind, const auto& plaats) {
        while (eind - gedaan > rest && uit.size() < max_streepdelen) {
          gedaan += rest;
          punt(plaats(gedaan), false);
          if (aan) sluit_af();
          aan = !aan;
          i = (i + 1) % n;
          rest = s.streep[i];
        }
        rest -= eind - gedaan;
        gedaan = eind;
      };
      auto langs = [&](double g) { return op(g / len); };
      // The stretches before and after the part in the box, as lengths; each
      // fraction comes from the end it is near, so that it stays exact on a
      // piece far longer than the page.
      double kop = 0, staart = 0, t0 = 0, t1 = 1, u0 = 0, u1 = 1;
      bool zichtbaar = true;
      if (lijn_vak && len > overslaan) {
        zichtbaar = deel_in_vak(op_apparaat[k], op_apparaat[k + 1], *lijn_vak, t0, t1) &&
                    deel_in_vak(op_apparaat[k + 1], op_apparaat[k], *lijn_vak, u0, u1);
        kop = zichtbaar ? t0 * len : len;
        staart = zichtbaar ? u0 * len : 0;
      }
      if (kop <= overslaan && staart <= overslaan) {
        tot(len, langs);
      } else {
        // The part in the box, from p to q; at the end of the piece when what
        // follows it is not passed over.
        const auto p = t0 <= u1 ? op(t0) : std::pair{bx - (bx - ax) * u1, by - (by - ay) * u1};
        const auto q = staart <= overslaan ? std::pair{bx, by} : u0 <= t1 ? std::pair{bx - (bx - ax) * u0, by - (by - ay) * u0} : op(t1);
        if (kop > overslaan) {
          if (aan) sluit_af();
          spring(kop);
          if (zichtbaar) {
            if (aan) punt(p, false);
            const double lengte = std::hypot(q.first - p.first, q.second - p.second);
            gedaan = 0;
            tot(lengte, [&](double g) {
              return std::pair{p.first + (q.first - p.first) * (g / lengte), p.second + (q.second - p.second) * (g / lengte)};
            });
          }
        } else {
          tot(t1 * len, langs);
        }
        if (staart > overslaan) {
          if (aan) {
            punt(q, false);
            sluit_af();
          }
          spring(staart);
        }
      }
      if (aan) punt({bx, by}, k + 1 < glad.size() && glad[k + 1] && k + 2 < l.size());
    }
    if (aan) sluit_af();
  }
}

// How far from its lines (device space) a stroke lays anything down: a
// mitre reaches verstek times half the width (a square cap's corner less),
// a line of no length grows by one unit, the pen stretches that by at most
// the root of its entries' squares summed, and a thin stroke widens to
// whole pixels. Not finite when that cannot be told.
double streek_reik(double dikte, double verstek, const Matrix* pen) {
  const double h = pen ? dikte / 2 : std::max(dikte, 1.0) / 2;
  const double rek = pen ? std::sqrt(pen->a * pen->a + pen->b * pen->b + pen->c * pen->c + pen->d * pen->d) : 1.0;
  return (std::max(verstek, 2.0) * h + 1) * rek + 2;
}

// Whether lines stroked with this reach can lay a pixel within the
// canvas's clip; true whenever that cannot be told (points or a reach that
// are not numbers).
bool streek_kan_doek_raken(const Doek& doek, const Veelhoeken& lijnen, double reik) {
  if (!std::isfinite(reik)) return true;
  double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
  for (const auto& l : lijnen)
    for (const auto& [x, y] : l) {
      if (!std::isfinite(x) || !std::isfinite(y)) return true;
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
  if (!(minx <= maxx)) return true;
  return maxx + reik >= doek.x0 && minx - reik <= doek.x1 && maxy + reik >= doek.y0 && miny - reik <= doek.y1;
}

// Strokes the lines (device pixels): each piece as a band as wide as the
// line (at least a pixel), the pieces meeting at the path's corners as the
// style says, open ends capped, lines of no length shown by round and
// square caps as dots. Where the pieces of a curve meet, and wherever the
// line turns only slightly, an octagon as wide as the line fills the joint
// when the line is wider than two pixels (as close to the reference as
// a round or mitred joint there, measured).
//
// With a pen (the linear map from the pen's space to the device), the lines
// are stroked in the pen's space, as wide as dikte there with no least
// width, and the outline mapped back to the device: a page scaled more one
// way than the other draws its lines wider across that way.
void strijk(Doek& doek, const Veelhoeken& lijnen_apparaat, double dikte, Kleur k, double alpha, const Verf* verf = nullptr,
            const LijnVorm* vorm0 = nullptr, const Lijnstijl& stijl = {}, const Matrix* pen = nullptr) {
  // A stroke wholly off the clip (most of a page when only an area of it
  // is drawn) is not built.
  const double reik = streek_reik(dikte, stijl.verstek, pen);
  if (!streek_kan_doek_raken(doek, lijnen_apparaat, reik)) return;
  if (!pen && stijl.streep.empty() && strijk_dunne_rechthoek(doek, lijnen_apparaat, dikte, k, alpha, verf)) return;
  Veelhoeken in_pen;
  if (pen) {
    const auto terug = Matrix{pen->a, pen->b, pen->c, pen->d, 0, 0}.omgekeerd();
    if (!terug) return;
    in_pen = lijnen_apparaat;
    for (auto& l : in_pen)
      for (auto& [x, y] : l) terug->pas_toe(x, y, x, y);
  }
  const Veelhoeken& lijnen0 = pen ? in_pen : lijnen_apparaat;
  LijnVorm vorm;
  if (vorm0 && vorm0->gesloten.size() == lijnen0.size() && vorm0->glad.size() == lijnen0.size()) {
    vorm = *vorm0;
  } else {
    vorm.gesloten.assign(lijnen0.size(), false);
    for (const auto& l : lijnen0) vorm.glad.emplace_back(l.size(), 0);
  }
  const Veelhoeken* lijnen = &lijnen0;
  Veelhoeken gestreept;
  if (!stijl.streep.empty()) {
    LijnVorm v;
    const Zichtvak vak{doek.x0 - reik, doek.y0 - reik, doek.x1 + reik, doek.y1 + reik};
    streep_lijnen(lijnen0, vorm, stijl, gestreept, v, &lijnen_apparaat, std::isfinite(reik) ? &vak : nullptr);
    lijnen = &gestreept;
    vorm = std::move(v);
  }
  const double h = pen ? dikte / 2 : std::max(dikte, 1.0) / 2;
  std::vector<std::vector<std::pair<double, double>>> vormen;
  auto tegen_klok = [](std::vector<std::pair<double, double>>& v) {
    double opp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      auto a = v[i], b = v[(i + 1) % v.size()];
      opp += a.first * b.second - b.first * a.second;
    }
    if (opp < 0) std::reverse(v.begin(), v.end());
  };
  auto veelhoek = [&](double x, double y, int stappen) {
    std::vector<std::pair<double, double>> c;
    for (int s = 0; s < stappen; ++s) {
      const double hoek = 2 * std::numbers::pi * s / stappen;
      c.emplace_back(x + h * std::cos(hoek), y + h * std::sin(hoek));
    }
    tegen_klok(c);
    vormen.push_back(std::move(c));
  };
  const int rond_stappen = std::clamp(naar_int(std::ceil(std::numbers::pi * h), 256), 8, 256);
  auto rond = [&](double x, double y) { veelhoek(x, y, rond_stappen); };
  // The join at b of a piece arriving in direction (ux, uy) and one leaving
  // in (vx, vy), both of unit length.
  auto hoek = [&](double bx, double by, double ux, double uy, double vx, double vy, bool glad) {
    const double kruis = ux * vy - uy * vx, punt = ux * vx + uy * vy;
    if (glad || (std::fabs(kruis) < 0.17 && punt > 0)) {
      if (h > 1) veelhoek(bx, by, 8);
      return;
    }
    if (stijl.hoek == 1) {
      rond(bx, by);
      return;
    }
    const double z = kruis > 0 ? -1 : 1;  // the outer side
    std::vector<std::pair<double, double>> v{{bx, by}, {bx - uy * h * z, by + ux * h * z}};
    if (stijl.hoek == 0) {
      // Mitre: the outer edges meet 1/cos(a/2) widths out, a the angle
      // between the normals; past the limit the joint is bevelled.
      const double nx = -uy - vy, ny = ux + vx, n = std::hypot(nx, ny);
      if (n > 1e-6 && 2 / n <= stijl.verstek) v.emplace_back(bx + nx * z * h * 2 / (n * n), by + ny * z * h * 2 / (n * n));
    }
    v.emplace_back(bx - vy * h * z, by + vx * h * z);
    tegen_klok(v);
    vormen.push_back(std::move(v));
  };
  std::vector<std::pair<double, double>> l;
  std::vector<uint8_t> glad;
  for (size_t li = 0; li < lijnen->size() && vormen.size() <= 200000; ++li) {
    const auto& l0 = (*lijnen)[li];
    // Points of no distance from the one before are left out.
    l.clear();
    glad.clear();
    for (size_t j = 0; j < l0.size(); ++j)
      if (l.empty() || std::hypot(l0[j].first - l.back().first, l0[j].second - l.back().second) >= 1e-9) {
        l.push_back(l0[j]);
        glad.push_back(j < vorm.glad[li].size() && vorm.glad[li][j]);
      }
    bool gesloten = vorm.gesloten[li] && l.size() > 2;
    if (gesloten && std::hypot(l.back().first - l.front().first, l.back().second - l.front().second) < 1e-9) {
      l.pop_back();
      glad.pop_back();
    }
    // Two points closed are stroked as the open line between them.
    if (l.size() < 3) gesloten = false;
    if (l.size() == 1) {
      // A line of no length. Closing adds the first point again, so the
      // path's own points are one fewer when it was closed. Two points (m l,
      // m l h) become a line a pixel long, with its caps; a point only
      // closed (m h) only a round dot; more points there draw nothing.
      const size_t eigen = l0.size() - (vorm.gesloten[li] ? 1 : 0);
      if (eigen > 2 || (eigen < 2 && stijl.kap != 1)) continue;
      l.emplace_back(l[0].first + stijl.punt_ux, l[0].second + stijl.punt_uy);
      glad.push_back(0);
    }
    const size_t n = l.size(), stukken = gesloten ? n : n - 1;
    auto richting = [&](size_t i, double& ux, double& uy) {
      auto [ax, ay] = l[i % n];
      auto [bx, by] = l[(i + 1) % n];
      const double len = std::hypot(bx - ax, by - ay);
      ux = (bx - ax) / len, uy = (by - ay) / len;
    };
    for (size_t i = 0; i < stukken; ++i) {
      auto [ax, ay] = l[i];
      auto [bx, by] = l[(i + 1) % n];
      double ux, uy;
      richting(i, ux, uy);
      const double nx = -uy * h, ny = ux * h;
      // Square caps lengthen the open ends by half the width.
      if (!gesloten && stijl.kap == 2) {
        if (i == 0) ax -= ux * h, ay -= uy * h;
        if (i + 1 == stukken) bx += ux * h, by += uy * h;
      }
      std::vector<std::pair<double, double>> q{{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
      tegen_klok(q);
      vormen.push_back(std::move(q));
      if (i + 1 < stukken || gesloten) {
        double vx, vy;
        richting(i + 1, vx, vy);
        auto [jx, jy] = l[(i + 1) % n];
        hoek(jx, jy, ux, uy, vx, vy, glad[(i + 1) % n]);
      }
    }
    if (!gesloten && stijl.kap == 1) {
      rond(l.front().first, l.front().second);
      rond(l.back().first, l.back().second);
    }
  }
  if (pen) {
    const Matrix lineair{pen->a, pen->b, pen->c, pen->d, 0, 0};
    for (auto& v : vormen)
      for (auto& [x, y] : v) lineair.pas_toe(x, y, x, y);
  }
  vul(doek, vormen, false, k, alpha, verf, true);
}

// The pen of a stroke whose page is scaled more one way than the other on
// the device (or skewed), as the reference strokes it: in the user space
// scaled evenly by s, the larger of the matrix's a and b, where the line is
// at least as wide as the mean of one unit across each axis on the device;
// the rest of the matrix (its map to the device) is the pen. Then breedte
// is the width in that space and schaal what a page-space length is there
// (for dashes). None when the matrix keeps shapes, and the stroke is drawn
// on the device as it is.
std::optional<Matrix> scheve_pen(const Tekening& t, const Matrix& naar_apparaat, double& breedte, double& schaal) {
  const Matrix m = t.ctm.maal(naar_apparaat);
  const double s = std::max(std::fabs(m.a), std::fabs(m.b));
  if (!(s > 0) || !std::isfinite(s) || !std::isfinite(m.c) || !std::isfinite(m.d)) return std::nullopt;
  const Matrix pen{m.a / s, m.b / s, m.c / s, m.d / s, 0, 0};
  const double xe = std::hypot(pen.a, pen.b), ye = std::hypot(pen.c, pen.d);
  // Within a hundredth (a page whose size in pixels was rounded up is one)
  // the difference does not show, and the device's own rules for thin
  // strokes stay.
  if (std::fabs(xe - ye) <= 0.01 * std::max(xe, ye) && std::fabs(pen.a * pen.c + pen.b * pen.d) <= 0.01 * xe * ye)
    return std::nullopt;
  const double ctm_schaal = std::sqrt(std::hypot(t.ctm.a, t.ctm.b) * std::hypot(t.ctm.c, t.ctm.d));
  if (!(ctm_schaal > 0) || !std::isfinite(ctm_schaal) || !(xe + ye > 0)) return std::nullopt;
  // t.lijndikte and the dashes are in page space, ctm_schaal times the user's.
  schaal = s / ctm_schaal;
  breedte = std::max(t.lijndikte * schaal, 2 / (xe + ye));
  return pen;
}

// The darkness of a small glyph's pixel for the share of it the outline
// covers: a little darker than the share (measured, maak_glyphdekking.py).
#include "pdfmotor/glyphdekking_tabel.inc"

// A small glyph's picture: the ink of each pixel (as the table gives it)
// over b x h pixels from (x0, y0).
struct GlyphBeeld {
  int x0 = 0, y0 = 0, b = 0, h = 0;
  std::vector<uint8_t> inkt;
};

// A glyph's picture in the cache. One first met outside the canvas's clip
// (most of a page when only an area of it is drawn) keeps its outline, as
// flattened there, and is rasterised from it only when a drawing of it falls
// within the clip: the picture is the one its first drawing would have made.
struct BewaardGlyph {
  GlyphBeeld beeld;  // place and size always; ink once gemaakt
  bool gemaakt = false;
  Veelhoeken omtrek;
  int gx0 = 0, gy0 = 0;  // the device pixels the outline was rasterised over, from its first drawing
};

// The glyph's outline (in the device space of glyph_beeld, three times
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

// Pictures of small glyphs already drawn on a page, by glyph, size and third
// of a pixel; placed relative to the whole pixel of the glyph's origin. The
// fonts are held so that their addresses stay theirs while the pictures live.
struct GlyphSleutel {
  const Lettertype* letter;
  uint32_t code;
  char32_t teken;
  int derde;
  bool evenoneven;
  double a, b, c, d;
  bool operator==(const GlyphSleutel&) const = default;
};

struct GlyphSleutelHash {
  size_t operator()(const GlyphSleutel& k) const {
    size_t h = std::hash<const void*>()(k.letter);
    auto voeg = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    voeg(k.code);
    voeg(k.teken);
    voeg(static_cast<size_t>(k.derde * 2 + k.evenoneven));
    for (double v : {k.a, k.b, k.c, k.d}) voeg(std::hash<double>()(v));
    return h;
  }
};

struct GlyphCache {
  std::unordered_map<GlyphSleutel, BewaardGlyph, GlyphSleutelHash> beelden;
  std::unordered_map<const Lettertype*, std::shared_ptr<const Lettertype>> letters;
  size_t bytes = 0;
  // teken_glyphs' sums per ink value for one fill colour and opacity.
  struct Inkt {
    bool gezet = false;
    double r = 0, g = 0, b = 0, alpha = 0;
    uint8_t vol = 0;
    std::array<double, 256> a{}, kleur{}, rest{};
    std::array<bool, 256> heel{};
  } inkt;
  // Pixels of all pictures kept at most; past it the cache starts again.
  static constexpr size_t max_bytes = 16u * 1024 * 1024;
  // Pixels of one glyph's picture at most to keep it; larger ones are drawn
  // only where the canvas shows them.
  static constexpr int max_beeld = 128 * 128;
};

// Filled text in small glyphs, drawn as screen text is: each glyph on its
// own, its origin on a whole pixel down and a third of a pixel across
// (rounded down), its outline rasterised as maak_glyphbeeld does. Larger
// glyphs (over 50 pixels to the em) are filled as paths.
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

// ---- Images --------------------------------------------------------------------

struct Pixels {
  int b = 0, h = 0;
  Pixelblok rgba;
};

// The JPEG decoder trusts the Huffman tables' code counts; a table that
// claims more than 256 codes would make it write past its arrays. It also
// reads a scan through whatever lies in a table the file never defined.
// Such files are refused before they reach the decoder.
bool jpeg_tabellen_veilig(std::string_view d) {
  auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(d[i])); };
  if (d.size() < 4 || b(0) != 0xFF || b(1) != 0xD8) return false;
  bool gedefinieerd[2][4] = {};  // DC and AC tables by their number
  bool progressief = false;
  size_t p = 2;
  while (p + 1 < d.size()) {
    if (b(p) != 0xFF) {
      // Entropy-coded data between markers, up to the next 0xFF.
      const void* ff = std::memchr(d.data() + p, 0xFF, d.size() - 1 - p);
      p = ff ? static_cast<size_t>(static_cast<const char*>(ff) - d.data()) : d.size() - 1;
      continue;
    }
    unsigned m = b(p + 1);
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xD9) break;
    if (p + 4 > d.size()) return false;
    size_t lengte = (b(p + 2) << 8) | b(p + 3);
    if (lengte < 2 || p + 2 + lengte > d.size()) return false;
    if (m == 0xC4) {
      size_t q = p + 4, eind = p + 2 + lengte;
      while (q < eind) {
        if (q + 17 > eind) return false;
        size_t som = 0;
        for (size_t i = 1; i <= 16; ++i) som += b(q + i);
        if (som > 256 || q + 17 + som > eind) return false;
        if ((b(q) >> 4) <= 1 && (b(q) & 15) <= 3) gedefinieerd[b(q) >> 4][b(q) & 15] = true;
        q += 17 + som;
      }
    }
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) progressief = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
    if (m == 0xDA) {
      // The tables each component of the scan codes with: DC and AC in a
      // sequential scan; in a progressive one DC for the first pass over the
      // first band (its refinements read bare bits), AC for the others.
      const size_t ns = lengte >= 3 ? b(p + 4) : 0;
      if (lengte < 6 + 2 * ns) return false;
      const unsigned ss = b(p + 5 + 2 * ns), ah = b(p + 7 + 2 * ns) >> 4;
      for (size_t k = 0; k < ns; ++k) {
        const unsigned td = b(p + 6 + 2 * k) >> 4, ta = b(p + 6 + 2 * k) & 15;
        const bool dc = !progressief || (ss == 0 && ah == 0), ac = !progressief || ss != 0;
        if ((dc && td <= 3 && !gedefinieerd[0][td]) || (ac && ta <= 3 && !gedefinieerd[1][ta])) return false;
      }
    }
    p += 2 + lengte;
  }
  return true;
}

// The samples of a four-component JPEG as they are stored, interleaved, as
// a JPEG decoder gives CMYK: an Adobe file in YCCK (APP14 transform 2) has its
// first three turned back from YCbCr, and nothing is inverted. The decoder
// converts four components itself, so each is read alone: the copy names
// that component first in its frame header and claims no colour transform,
// and the decoder's grey output is then that component as stored. Nothing
// when the file is not such a JPEG.
std::optional<std::string> jpeg_vier_kanalen(std::string_view d, int& b, int& h) {
  auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(d[i])); };
  size_t sof = 0, transform = 0;
  size_t p = 2;
  while (p + 3 < d.size() && !sof) {
    if (byte(p) != 0xFF) return std::nullopt;
    unsigned m = byte(p + 1);
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xDA || m == 0xD9) return std::nullopt;  // scan data before any frame header
    size_t lengte = (byte(p + 2) << 8) | byte(p + 3);
    if (lengte < 2 || p + 2 + lengte > d.size()) return std::nullopt;
    if (m == 0xEE && lengte >= 14 && d.substr(p + 4, 6) == std::string_view("Adobe\0", 6)) transform = p + 15;
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) sof = p;
    p += 2 + lengte;
  }
  if (!sof || sof + 10 + 12 > d.size() || byte(sof + 9) != 4) return std::nullopt;
  const bool ycck = transform && byte(transform) == 2;
  std::vector<unsigned char*> vlakken;
  b = h = 0;
  for (int k = 0; k < 4; ++k) {
    std::string kopie(d);
    if (transform) kopie[transform] = 1;
    for (int i = 0; i < 3; ++i) std::swap(kopie[sof + 10 + i], kopie[sof + 10 + 3 * k + i]);
    int w = 0, hh = 0, n = 0;
    unsigned char* v = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(kopie.data()),
                                             static_cast<int>(kopie.size()), &w, &hh, &n, 1);
    if (v && (k == 0 || (w == b && hh == h))) {
      b = w;
      h = hh;
      vlakken.push_back(v);
    } else if (v) {
      stbi_image_free(v);
    }
  }
  std::optional<std::string> uit;
  if (vlakken.size() == 4 && b > 0 && h > 0) {
    const size_t n = static_cast<size_t>(b) * h;
    uit.emplace(n * 4, '\0');
    for (size_t i = 0; i < n; ++i) {
      int c[4] = {vlakken[0][i], vlakken[1][i], vlakken[2][i], vlakken[3][i]};
      if (ycck) {
        const double y = c[0], cb = c[1] - 128.0, cr = c[2] - 128.0;
        const double rgb[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
        for (int j = 0; j < 3; ++j) c[j] = 255 - std::clamp(static_cast<int>(std::lround(rgb[j])), 0, 255);
      }
      for (int j = 0; j < 4; ++j) (*uit)[4 * i + static_cast<size_t>(j)] = static_cast<char>(c[j]);
    }
  }
  for (auto* v : vlakken) stbi_image_free(v);
  return uit;
}

// A JPEG's samples, n (1 or 3) a pixel, in memory of the decoder's (free
// with stbi_image_free); null when it cannot be decoded. Colour is asked of
// the decoder four samples a pixel, where it turns YCbCr into RGB eight
// pixels at a time with the same sums as one at a time, and the fourth
// (opacity) then left out.
unsigned char* jpeg_monsters_van(std::string_view data, int n, int& b, int& h, int& kanalen) {
  const int gevraagd = n == 3 ? 4 : n;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                            static_cast<int>(data.size()), &b, &h, &kanalen, gevraagd);
  if (!px || gevraagd == n) return px;
  // Moved down in place four bytes at a time (the fourth is the next
  // pixel's place, written after; nothing not yet read is overwritten).
  const size_t aantal = static_cast<size_t>(b) * h;
  for (size_t i = 0; i + 1 < aantal; ++i) {
    uint32_t w;
    std::memcpy(&w, px + 4 * i, 4);
    std::memcpy(px + 3 * i, &w, 4);
  }
  if (aantal) std::memmove(px + 3 * (aantal - 1), px + 4 * (aantal - 1), 3);
  return px;
}

// An image's samples row after row: from the whole unpacked stream, or
// unpacked a row at a time. A row the data runs short of is shorter (its
// missing samples read as 0).
class Monsterrijen {
 public:
  Monsterrijen(std::string_view alles, size_t rij) : alles_(alles), rij_(rij) {}
  Monsterrijen(std::unique_ptr<Uitpakker> uitpakker, size_t rij)
      : uitpakker_(std::move(uitpakker)), rij_(rij), buffer_(rij, '\0') {}
  std::string_view volgende() {
    if (uitpakker_) return std::string_view(buffer_.data(), uitpakker_->lees(buffer_.data(), rij_));
    const size_t begin = std::min(positie_, alles_.size());
    positie_ += rij_;
    return alles_.substr(begin, rij_);
  }

 private:
  std::unique_ptr<Uitpakker> uitpakker_;
  std::string_view alles_;
  size_t rij_ = 0, positie_ = 0;
  std::string buffer_;
};

std::optional<Pixels> decodeer_beeld(Document& doc, const ObjPtr& stroom, Kleur vul, bool als_masker, int diepte,
                                     const ObjPtr& hulpbronnen);

// A JPEG 2000 image: its colour from the dictionary's /ColorSpace when given,
// else from the file; its own opacity channel per /SMaskInData, or /SMask.
std::optional<Pixels> jpx_pixels(Document& doc, const ObjPtr& stroom, std::string_view data, bool als_masker,
                                 int diepte, const ObjPtr& hulpbronnen) {
  auto beeld = jpx::decodeer(data);
  if (!beeld || beeld->b <= 0 || beeld->h <= 0) return std::nullopt;
  jpx::Weergave w;
  KleurRuimte ruimte;
  if (stroom->veld("ColorSpace") && !als_masker) {
    ruimte = lees_kleurruimte(doc, stroom->veld("ColorSpace"), hulpbronnen);
    w.ruimte_n = ruimte.n;
    w.index = ruimte.soort == KleurRuimte::Index;
    w.naar_rgb = [&ruimte](const double* c, double& r, double& g, double& b) {
      Kleur k = naar_rgb(ruimte, c);
      r = k.r;
      g = k.g;
      b = k.b;
    };
  } else if (!als_masker && beeld->kleuren == jpx::Kleuren::Cmyk && beeld->comps.size() >= 4) {
    // CMYK by the file's own header is shown as device CMYK is.
    w.ruimte_n = 4;
    w.naar_rgb = [](const double* c, double& r, double& g, double& b) {
      Kleur k = cmyk_naar_rgb(c[0], c[1], c[2], c[3]);
      r = k.r;
      g = k.g;
      b = k.b;
    };
  }
  w.smask_in_data = naar_int(getal_van(doc.in(stroom, "SMaskInData"), 0));
  auto decode = doc.in(stroom, "Decode");
  if (decode && decode->soort == Soort::Rij)
    for (auto& d : decode->rij) w.decode.push_back(getal_van(doc.los(d)));
  Pixels p;
  p.b = beeld->b;
  p.h = beeld->h;
  p.rgba = jpx::naar_rgba(*beeld, w);
  if (als_masker)
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
  ObjPtr smask = doc.in(stroom, "SMask");
  if (!als_masker && w.smask_in_data == 0 && smask && smask->soort == Soort::Stroom) {
    auto m = decodeer_beeld(doc, smask, Kleur{}, true, diepte + 1, hulpbronnen);
    if (m && m->b > 0 && m->h > 0)
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.b; ++x) {
          int mx = static_cast<int>(static_cast<long long>(x) * m->b / p.b);
          int my = static_cast<int>(static_cast<long long>(y) * m->h / p.h);
          auto& d = p.rgba[(static_cast<size_t>(y) * p.b + x) * 4 + 3];
          d = static_cast<uint8_t>(d * m->rgba[(static_cast<size_t>(my) * m->b + mx) * 4 + 3] / 255);
        }
  }
  return p;
}

// An image's soft mask (/SMask), or a stencil mask given as /Mask, laid
// over its pixels' opacity.
void pas_masker_toe(Document& doc, const ObjPtr& stroom, Pixels& p, int diepte) {
  ObjPtr smask = doc.in(stroom, "SMask");
  const bool zacht = smask && smask->soort == Soort::Stroom;
  auto masker = doc.los(stroom->veld("Mask"));
  if (!zacht && masker && masker->soort == Soort::Stroom) smask = masker;
  if (!smask || smask->soort != Soort::Stroom) return;
  auto m = decodeer_beeld(doc, smask, Kleur{}, zacht, diepte + 1, nullptr);
  if (!m || m->b <= 0 || m->h <= 0) return;
  // The mask's column under each column of the image, worked out once.
  std::vector<size_t> kolom(static_cast<size_t>(p.b));
  for (int x = 0; x < p.b; ++x)
    kolom[x] = static_cast<size_t>(static_cast<long long>(x) * m->b / p.b) * 4 + 3;
  for (int y = 0; y < p.h; ++y) {
    const int my = static_cast<int>(static_cast<long long>(y) * m->h / p.h);
    const uint8_t* bron = &m->rgba[static_cast<size_t>(my) * m->b * 4];
    uint8_t* d = &p.rgba[static_cast<size_t>(y) * p.b * 4 + 3];
    for (int x = 0; x < p.b; ++x, d += 4) *d = static_cast<uint8_t>(*d * bron[kolom[x]] / 255);
  }
}

// An image stream's bytes where they are stored, when no filter has to be
// undone before its samples or its picture's own decoder (as pak_uit would
// leave them): no filter, or only DCT or JPX, named in filter. Nothing
// when they have to be unpacked.
std::optional<std::string_view> beeldbytes_ter_plaatse(Document& doc, const ObjPtr& stroom, std::string& filter) {
  auto f = doc.los(stroom->veld("Filter"));
  if (!f) f = doc.los(stroom->veld("F"));
  if (f && f->soort == Soort::Rij && f->rij.size() == 1) f = doc.los(f->rij[0]);
  if (!f) return stroom->data.view();
  if (f->soort != Soort::Naam || (f->tekst != "DCTDecode" && f->tekst != "DCT" && f->tekst != "JPXDecode"))
    return std::nullopt;
  filter = f->tekst;
  return stroom->data.view();
}

// A row's whole pixels from tables per channel (see decodeer_beeld): each
// pixel's samples of its three channels, at o[0..2] within its stap bytes,
// looked up as the pixel's four bytes with that channel's in its place
// (the first with full opacity, the others with nothing besides) and laid
// together; for grey the first table alone gives the whole pixel.
[[gnu::noinline]] void leg_per_kanaal(const unsigned char* q, int aantal, int stap, const int* o, const uint32_t (*tabel)[256],
                                      bool grijs, uint8_t* d) {
  const uint32_t *t0 = tabel[0], *t1 = tabel[1], *t2 = tabel[2];
  const int o0 = o[0], o1 = o[1], o2 = o[2];
  if (grijs) {
    for (int x = 0; x < aantal; ++x, q += stap, d += 4) std::memcpy(d, &t0[q[o0]], 4);
  } else if (stap == 3 && o0 == 0 && o1 == 1 && o2 == 2) {
    for (int x = 0; x < aantal; ++x, q += 3, d += 4) {
      const uint32_t px = t0[q[0]] | t1[q[1]] | t2[q[2]];
      std::memcpy(d, &px, 4);
    }
  } else {
    for (int x = 0; x < aantal; ++x, q += stap, d += 4) {
      const uint32_t px = t0[q[o0]] | t1[q[o1]] | t2[q[o2]];
      std::memcpy(d, &px, 4);
    }
  }
}

// The memo of a picture's colours (see decodeer_beeld): entries of the
// samples' key over the four bytes of an opaque pixel of the colour (0 for
// an entry not set); and the last colour laid the short way, as the four
// bytes of its pixel.
struct Kleurmemo {
  std::vector<uint64_t> regels;
  int bits = 8;
  uint32_t vorige = 0;
  bool gezet = false;
  uint32_t pixel = 0;
};

uint64_t memoregel(uint32_t sleutel, const uint8_t* rgb) {
  const uint8_t px[4] = {rgb[0], rgb[1], rgb[2], 255};
  uint32_t pixel;
  std::memcpy(&pixel, px, 4);
  return static_cast<uint64_t>(sleutel) << 32 | pixel;
}

// The colour of a set entry, into rgb.
void memokleur(uint64_t regel, uint8_t* rgb) {
  const uint32_t pixel = static_cast<uint32_t>(regel);
  uint8_t px[4];
  std::memcpy(px, &pixel, 4);
  rgb[0] = px[0], rgb[1] = px[1], rgb[2] = px[2];
}

// A row's whole pixels of samples of a byte each (n of them, at most four;
// N is n when known) laid through the memo: a pixel of the last pixel's
// samples takes its colour, another is looked up, and a colour not there is
// made (by maak, into three bytes) and kept. The opacity is full, or as a
// mask the red's. (Kept out of decodeer_beeld, so that its loop keeps what
// it needs in registers.)
template <int N, class Maak>
[[gnu::noinline]] void leg_via_memo(const unsigned char* q, int aantal, int n, uint8_t* d, bool als_masker, Kleurmemo& memo,
                                    const Maak& maak) {
  const int stap = N ? N : n;
  uint32_t vorige = memo.vorige, pixel = memo.pixel;
  bool gezet = memo.gezet;
  for (int x = 0; x < aantal; ++x, q += stap, d += 4) {
    uint32_t sleutel = 0;
    if constexpr (N == 3)
      sleutel = static_cast<uint32_t>(q[0]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[2];
    else
      for (int j = 0; j < n; ++j) sleutel = sleutel << 8 | q[j];
    if (sleutel != vorige || !gezet) {
      uint64_t& plek = memo.regels[(sleutel * 2654435761u) >> (32 - memo.bits)];
      if (!plek || static_cast<uint32_t>(plek >> 32) != sleutel) {
        int ruw[max_functie_ingangen] = {};
        uint8_t rgb[3];
        for (int j = 0; j < n; ++j) ruw[j] = q[j];
        maak(ruw, rgb);
        plek = memoregel(sleutel, rgb);
      }
      pixel = static_cast<uint32_t>(plek);
      if (als_masker) {
        uint8_t px[4];
        std::memcpy(px, &pixel, 4);
        px[3] = px[0];
        std::memcpy(&pixel, px, 4);
      }
      vorige = sleutel;
      gezet = true;
    }
    std::memcpy(d, &pixel, 4);
  }
  memo.vorige = vorige, memo.pixel = pixel, memo.gezet = gezet;
}

std::optional<Pixels> decodeer_beeld(Document& doc, const ObjPtr& stroom, Kleur vul, bool als_masker, int diepte = 0,
                                     const ObjPtr& hulpbronnen = nullptr) {
  if (!stroom || stroom->soort != Soort::Stroom || diepte > 2) return std::nullopt;
  int b = naar_int(getal_van(doc.in(stroom, "Width")));
  int h = naar_int(getal_van(doc.in(stroom, "Height")));
  // 40 million pixels is a 600 dpi A4 scan with room to spare.
  if (b <= 0 || h <= 0 || static_cast<long long>(b) * h > 40'000'000) return std::nullopt;
  auto im = doc.in(stroom, "ImageMask");
  bool is_masker = im && im->soort == Soort::Bool && im->waarheid;
  int bpc = is_masker ? 1 : naar_int(getal_van(doc.in(stroom, "BitsPerComponent"), 8));
  KleurRuimte ruimte = lees_kleurruimte(doc, stroom->veld("ColorSpace"), hulpbronnen);
  if (als_masker) ruimte = KleurRuimte{};
  auto decode = doc.in(stroom, "Decode");
  // The samples' size, so that unpacking them makes room for them at once.
  const size_t verwacht = bpc >= 1 && bpc <= 16 && ruimte.n >= 1 && ruimte.n <= max_functie_ingangen
                              ? (static_cast<size_t>(b) * (is_masker ? 1 : ruimte.n) * bpc + 7) / 8 * h
                              : 0;
  std::string filter;
  // Samples that inflate alone gives are unpacked a row at a time as they
  // are turned into pixels, never held whole beside them.
  auto uitpakker = verwacht > 0 && verwacht <= max_uitgepakt ? Uitpakker::maak(doc, stroom) : nullptr;
  // The samples, or the picture for its own decoder: in data when they
  // had to be unpacked, in the stream where they lie otherwise.
  std::optional<std::string> data;
  std::string_view bytes;
  // A JPEG's decoded samples, held while they are read.
  std::shared_ptr<const Document::JpegMonsters> jpeg_monsters;
  std::string_view alle_monsters;
  if (uitpakker) {
    data.emplace();
  } else if (auto ter_plaatse = beeldbytes_ter_plaatse(doc, stroom, filter)) {
    bytes = *ter_plaatse;
  } else {
    data = pak_uit(doc, stroom, true, &filter, nullptr, verwacht);
    if (!data) return std::nullopt;
    bytes = *data;
  }
  // The pixels are made once the samples are there (not for JPEG 2000,
  // which makes its own).
  Pixels p;
  p.b = b;
  p.h = h;
  if (filter == "JPXDecode") return jpx_pixels(doc, stroom, bytes, als_masker, diepte, hulpbronnen);
  if (!filter.empty()) {
    if (filter != "DCTDecode" && filter != "DCT") return std::nullopt;  // JPX and JBIG2 are not drawn
    int w = 0, hh = 0, n = 0;
    if (bytes.size() > 0x7FFFFFFF || !jpeg_tabellen_veilig(bytes)) return std::nullopt;
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                               &hh, &n) ||
        w <= 0 || hh <= 0 || static_cast<long long>(w) * hh > 40'000'000)
      return std::nullopt;
    // Four components in a space of four are samples as any image's, with
    // its /Decode.
    if (!als_masker && !is_masker && stroom->veld("ColorSpace") && ruimte.n == 4)
      if (auto vier = jpeg_vier_kanalen(bytes, w, hh)) {
        data = std::move(vier);
        bytes = *data;
        b = p.b = w;
        h = p.h = hh;
        bpc = 8;
        filter.clear();
      }
    // One or three components in a space that is more than device grey or
    // RGB (a profile, Lab, a tint transform, a palette), or with /Decode or
    // a colour key, likewise: the decoded samples take the ordinary road.
    const bool gewoon = (ruimte.soort == KleurRuimte::Grijs || ruimte.soort == KleurRuimte::Rgb) && !ruimte.icc;
    const auto kleursleutel = doc.los(stroom->veld("Mask"));
    if (!filter.empty() && !als_masker && !is_masker && stroom->veld("ColorSpace") && (n == 1 || n == 3) && ruimte.n == n &&
        (!gewoon || (decode && decode->soort == Soort::Rij) || (kleursleutel && kleursleutel->soort == Soort::Rij))) {
      jpeg_monsters = doc.laatste_jpeg;
      if (!jpeg_monsters || jpeg_monsters->n != n || jpeg_monsters->bytes != bytes) {
        int bw = 0, bh = 0, bn = 0;
        unsigned char* px = jpeg_monsters_van(bytes, n, bw, bh, bn);
        if (!px) return std::nullopt;
        auto nieuw = std::make_shared<Document::JpegMonsters>();
        nieuw->n = n;
        nieuw->b = bw;
        nieuw->h = bh;
        nieuw->monsters.assign(reinterpret_cast<const char*>(px), static_cast<size_t>(bw) * bh * n);
        stbi_image_free(px);
        // Kept for the next picture up to 16 MB of samples and of bytes (a
        // photograph of five million pixels).
        const size_t grens = size_t{16} << 20;
        const bool bewaren = nieuw->monsters.size() <= grens && bytes.size() <= grens;
        if (bewaren) nieuw->bytes = bytes;
        jpeg_monsters = nieuw;
        doc.laatste_jpeg = bewaren ? jpeg_monsters : nullptr;
      }
      alle_monsters = jpeg_monsters->monsters;
      data.reset();
      bytes = {};
      b = p.b = jpeg_monsters->b;
      h = p.h = jpeg_monsters->h;
      bpc = 8;
      filter.clear();
    }
  }
  if (!filter.empty()) {
    // Asked for four samples a pixel, the decoder gives grey spread over
    // red, green and blue, colour as it is, and full opacity: the pixels
    // as they are kept.
    int w = 0, hh = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &hh, &n, 4);
    if (!px) return std::nullopt;
    data.reset();
    bytes = {};
    p.b = w;
    p.h = hh;
    p.rgba = Pixelblok::neem_over(px, static_cast<size_t>(w) * hh * 4);
    if (als_masker)
      for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
    // A JPEG's mask is a stream of its own, applied as to any image.
    if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
    return p;
  }
  if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) return std::nullopt;
  // Every byte of the pixels is written below.
  p.rgba = Pixelblok(static_cast<size_t>(b) * h * 4);
  int n = is_masker ? 1 : ruimte.n;
  size_t rij = (static_cast<size_t>(b) * n * bpc + 7) / 8;
  Monsterrijen rijen = uitpakker       ? Monsterrijen(std::move(uitpakker), rij)
                       : jpeg_monsters ? Monsterrijen(alle_monsters, rij)
                                       : Monsterrijen(bytes, rij);
  int max_waarde = (1 << std::min(bpc, 8)) - 1;
  constexpr int max_n = max_functie_ingangen;
  if (n > max_n) return std::nullopt;
  double dmin[max_n] = {}, dmax[max_n] = {};
  for (int j = 0; j < max_n; ++j) {
    dmin[j] = 0;
    dmax[j] = 1;
    if (!is_masker) standaard_decode(ruimte, j, bpc, dmin[j], dmax[j]);
  }
  if (decode && decode->soort == Soort::Rij)
    for (int j = 0; j < n && j < max_n && 2 * j + 1 < static_cast<int>(decode->rij.size()); ++j) {
      dmin[j] = getal_van(doc.los(decode->rij[2 * j]));
      dmax[j] = getal_van(doc.los(decode->rij[2 * j + 1]));
    }
  if (is_masker) {
    // A stencil mask (one bit a sample, as a Type 3 bitmap glyph is drawn):
    // a sample of 0 paints with the default decode, each sample in the fill
    // colour; a row the data runs short of reads as 0.
    const uint8_t vr = static_cast<uint8_t>(vul.r * 255), vg = static_cast<uint8_t>(vul.g * 255),
                  vb = static_cast<uint8_t>(vul.b * 255);
    const uint8_t dekking[2] = {static_cast<uint8_t>(dmin[0] + 0 * (dmax[0] - dmin[0]) / max_waarde < 0.5 ? 255 : 0),
                                static_cast<uint8_t>(dmin[0] + 1 * (dmax[0] - dmin[0]) / max_waarde < 0.5 ? 255 : 0)};
    for (int y = 0; y < h; ++y) {
      const std::string_view monsters = rijen.volgende();
      const auto* bron = reinterpret_cast<const unsigned char*>(monsters.data());
      uint8_t* d = &p.rgba[static_cast<size_t>(y) * b * 4];
      for (int x = 0; x < b; ++x, d += 4) {
        const size_t q = static_cast<size_t>(x) / 8;
        const int bit = q < monsters.size() ? (bron[q] >> (7 - x % 8)) & 1 : 0;
        d[0] = vr, d[1] = vg, d[2] = vb, d[3] = dekking[bit];
      }
    }
    if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
    return p;
  }
  auto masker_kleur = doc.los(stroom->veld("Mask"));
  // Where each channel comes from one sample alone (grey, RGB, a space of
  // one component, a tint transform that takes its outputs each from one
  // input), with samples of at most a byte (or of 16 bits, which are read
  // by their high byte), every value a channel can take is worked out once
  // and the pixels are looked up.
  int bron[3] = {};
  if ((bpc <= 8 || bpc == 16) && kanaal_bronnen(ruimte, bron) && !(masker_kleur && masker_kleur->soort == Soort::Rij)) {
    uint8_t tabel[3][256] = {};
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v <= max_waarde; ++v) {
        double c[max_n] = {};
        std::copy(dmin, dmin + max_n, c);
        c[bron[k]] = dmin[bron[k]] + v * (dmax[bron[k]] - dmin[bron[k]]) / max_waarde;
        const Kleur kl = naar_rgb(ruimte, c);
        const double kanaal = k == 0 ? kl.r : k == 1 ? kl.g : kl.b;
        tabel[k][v] = static_cast<uint8_t>(std::clamp(kanaal, 0.0, 1.0) * 255 + 0.5);
      }
    const uint8_t* t0 = tabel[0];
    const uint8_t* t1 = tabel[1];
    const uint8_t* t2 = tabel[2];
    const int b0 = bron[0], b1 = bron[1], b2 = bron[2];
    // Grey: the three tables are one.
    const bool grijs = b0 == b1 && b1 == b2 && std::equal(t0, t0 + 256, t1) && std::equal(t0, t0 + 256, t2);
    // The same as a pixel's four bytes, for the whole pixels of a row.
    uint32_t pixeltabel[3][256];
    for (int v = 0; v < 256; ++v)
      for (int k = 0; k < 3; ++k) {
        uint8_t px[4] = {0, 0, 0, static_cast<uint8_t>(k == 0 ? 255 : 0)};
        px[k] = tabel[k][v];
        if (grijs && k == 0) px[1] = px[2] = tabel[0][v];
        std::memcpy(&pixeltabel[k][v], px, 4);
      }
    const int monstergrootte = bpc == 16 ? 2 : 1;  // of 16 bits the high byte
    const int plaats[3] = {b0 * monstergrootte, b1 * monstergrootte, b2 * monstergrootte};
    for (int y = 0; y < h; ++y) {
      const std::string_view monsters = rijen.volgende();
      const auto* q = reinterpret_cast<const unsigned char*>(monsters.data());
      uint8_t* d = &p.rgba[static_cast<size_t>(y) * b * 4];
      // Whole pixels of whole bytes there are read straight; the rest (less
      // than a byte a sample, or a row the data runs short of) bit by bit,
      // a missing sample reading as 0.
      const int heel = bpc == 8    ? static_cast<int>(std::min<size_t>(b, monsters.size() / n))
                       : bpc == 16 ? static_cast<int>(std::min<size_t>(b, monsters.size() / (2 * n)))
                                   : 0;
      leg_per_kanaal(q, heel, n * monstergrootte, plaats, pixeltabel, grijs, d);
      d += 4 * static_cast<size_t>(heel);
      for (int x = heel; x < b; ++x, d += 4) {
        int v[3] = {};
        for (int k = 0; k < 3; ++k) {
          const size_t bit = (static_cast<size_t>(x) * n + bron[k]) * bpc, i = bit / 8;
          const int byte = i < monsters.size() ? static_cast<unsigned char>(monsters[i]) : 0;
          v[k] = bpc == 16 ? byte : (byte >> (8 - bpc - bit % 8)) & max_waarde;
        }
        d[0] = t0[v[0]], d[1] = t1[v[1]], d[2] = t2[v[2]], d[3] = 255;
      }
    }
    if (als_masker)
      for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
    if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
    return p;
  }
  // Spaces whose conversion costs a function, a cube root or a profile's
  // curves remember the last sample's colour (neighbouring pixels often
  // share one), and the colours of samples of 32 bits or fewer in a table
  // of about as many entries as the picture has pixels (at most 65536, as
  // a photograph has many colours): a colour is kept as the bytes it is
  // painted with, eight bytes an entry.
  const bool duur = ruimte.soort == KleurRuimte::Tint || ruimte.soort == KleurRuimte::Lab || ruimte.soort == KleurRuimte::Cmyk ||
                    (ruimte.soort == KleurRuimte::Index && ruimte.basis && ruimte.basis->soort != KleurRuimte::Rgb) ||
                    (ruimte.icc && (ruimte.soort == KleurRuimte::Grijs || ruimte.soort == KleurRuimte::Rgb));
  Kleurmemo memo;
  while (memo.bits < 16 && (1ll << memo.bits) < static_cast<long long>(b) * h) ++memo.bits;
  if (duur && !is_masker && n <= 4 && std::min(bpc, 8) * n <= 32) memo.regels.resize(size_t{1} << memo.bits);
  std::vector<uint64_t>& bewaard = memo.regels;
  const int bewaard_bits = memo.bits;
  int vorige[max_n];
  std::fill(vorige, vorige + max_n, -1);
  uint8_t vorige_rgb[3] = {};
  // An RGB profile's curves, read once for every sample value.
  const bool icc_rgb = ruimte.icc && ruimte.soort == KleurRuimte::Rgb && n == 3 && !ruimte.icc->grijs;
  std::vector<double> icc_lin(icc_rgb ? 3 * 256 : 0);
  for (int j = 0; j < 3 && icc_rgb; ++j)
    for (int v = 0; v <= max_waarde; ++v) icc_lin[256 * j + v] = icc_lineair(*ruimte.icc, j, dmin[j] + v * (dmax[j] - dmin[j]) / max_waarde);
  // The bytes a pixel's colour is painted with, from its samples as read.
  auto maak_kleur = [&](const int* ruw, uint8_t* rgb) {
    if (icc_rgb) {
      const double lin[3] = {icc_lin[ruw[0]], icc_lin[256 + ruw[1]], icc_lin[512 + ruw[2]]};
      icc_uit_lineair_bytes(*ruimte.icc, lin, rgb);
      return;
    }
    double c[max_n] = {};
    for (int j = 0; j < n && j < max_n; ++j) c[j] = dmin[j] + ruw[j] * (dmax[j] - dmin[j]) / max_waarde;
    const Kleur kl = naar_rgb(ruimte, c);
    rgb[0] = static_cast<uint8_t>(std::clamp(kl.r, 0.0, 1.0) * 255 + 0.5);
    rgb[1] = static_cast<uint8_t>(std::clamp(kl.g, 0.0, 1.0) * 255 + 0.5);
    rgb[2] = static_cast<uint8_t>(std::clamp(kl.b, 0.0, 1.0) * 255 + 0.5);
  };
  // Samples of a byte each with no colour key, kept in the table: the whole
  // pixels of a row go the short way (leg_via_memo), their samples taken
  // together as the table's key.
  const bool snel = bpc == 8 && !bewaard.empty() && !is_masker && !(masker_kleur && masker_kleur->soort == Soort::Rij);
  for (int y = 0; y < h; ++y) {
    const std::string_view monsters = rijen.volgende();
    int x0 = 0;
    if (snel) {
      x0 = static_cast<int>(std::min<size_t>(b, monsters.size() / n));
      const auto* q = reinterpret_cast<const unsigned char*>(monsters.data());
      uint8_t* d = &p.rgba[static_cast<size_t>(y) * b * 4];
      if (n == 3)
        leg_via_memo<3>(q, x0, n, d, als_masker, memo, maak_kleur);
      else
        leg_via_memo<0>(q, x0, n, d, als_masker, memo, maak_kleur);
    }
    for (int x = x0; x < b; ++x) {
      int ruw[max_n] = {};
      if (bpc == 8 && static_cast<size_t>(x + 1) * n <= monsters.size()) {
        // Whole bytes, all there: the common case read without bit sums.
        const auto* q = reinterpret_cast<const unsigned char*>(monsters.data()) + static_cast<size_t>(x) * n;
        for (int j = 0; j < n; ++j) ruw[j] = q[j];
      } else {
        for (int j = 0; j < n && j < max_n; ++j) {
          size_t bit = static_cast<size_t>(x * n + j) * bpc;
          int v = 0;
          if (bpc == 16) {
            size_t q = bit / 8;
            v = q < monsters.size() ? static_cast<unsigned char>(monsters[q]) : 0;
          } else {
            size_t q = bit / 8;
            int byte = q < monsters.size() ? static_cast<unsigned char>(monsters[q]) : 0;
            v = (byte >> (8 - bpc - bit % 8)) & max_waarde;
          }
          ruw[j] = v;
        }
      }
      // The components as decoded, worked out only where a colour is made.
      auto componenten = [&](double* c) {
        for (int j = 0; j < n && j < max_n; ++j) c[j] = dmin[j] + ruw[j] * (dmax[j] - dmin[j]) / max_waarde;
      };
      uint8_t* d = &p.rgba[(static_cast<size_t>(y) * b + x) * 4];
      d[3] = 255;
      if (is_masker) {
        // A sample of 0 paints (with the default decode).
        double c[max_n] = {};
        componenten(c);
        bool verf = c[0] < 0.5;
        d[0] = static_cast<uint8_t>(vul.r * 255);
        d[1] = static_cast<uint8_t>(vul.g * 255);
        d[2] = static_cast<uint8_t>(vul.b * 255);
        d[3] = verf ? 255 : 0;
        continue;
      }
      bool als_vorige = duur;
      for (int j = 0; j < n && als_vorige; ++j) als_vorige = ruw[j] == vorige[j];
      if (als_vorige) {
        d[0] = vorige_rgb[0], d[1] = vorige_rgb[1], d[2] = vorige_rgb[2];
      } else {
        uint64_t* plek = nullptr;
        uint32_t sleutel = 0;
        if (!bewaard.empty()) {
          for (int j = 0; j < n; ++j) sleutel = (sleutel << std::min(bpc, 8)) | static_cast<uint32_t>(ruw[j]);
          plek = &bewaard[(sleutel * 2654435761u) >> (32 - bewaard_bits)];
        }
        if (plek && *plek && static_cast<uint32_t>(*plek >> 32) == sleutel) {
          memokleur(*plek, d);
        } else {
          maak_kleur(ruw, d);
          if (plek) *plek = memoregel(sleutel, d);
        }
        if (duur) {
          for (int j = 0; j < n; ++j) vorige[j] = ruw[j];
          vorige_rgb[0] = d[0], vorige_rgb[1] = d[1], vorige_rgb[2] = d[2];
        }
      }
      if (als_masker) d[3] = d[0];
      if (masker_kleur && masker_kleur->soort == Soort::Rij) {
        bool binnen = true;
        for (int j = 0; j < n && 2 * j + 1 < static_cast<int>(masker_kleur->rij.size()); ++j)
          if (ruw[j] < getal_van(doc.los(masker_kleur->rij[2 * j])) ||
              ruw[j] > getal_van(doc.los(masker_kleur->rij[2 * j + 1])))
            binnen = false;
        if (binnen) d[3] = 0;
      }
    }
  }
  if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
  return p;
}

// Whether a colour space looks up a name in the resources of the drawing
// (as lees_kleurruimte does): a name that is not a device space, at the top
// or within a family's parameters.
bool noemt_hulpbron(Document& doc, const ObjPtr& cs0, int diepte = 0) {
  auto cs = doc.los(cs0);
  if (!cs || diepte > 6) return false;
  if (cs->soort == Soort::Naam) {
    static const char* apparaat[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "Pattern", "G", "RGB", "CMYK", "CalRGB", "CalGray"};
    return std::none_of(std::begin(apparaat), std::end(apparaat), [&](const char* a) { return cs->tekst == a; });
  }
  if (cs->soort != Soort::Rij) return false;
  // The colorants of a separation or DeviceN are names of inks, not of
  // resources.
  const auto familie = cs->rij.empty() ? nullptr : doc.los(cs->rij[0]);
  const bool inkten = familie && (familie->is_naam("Separation") || familie->is_naam("DeviceN"));
  for (size_t i = inkten ? 2 : 1; i < cs->rij.size(); ++i)
    if (noemt_hulpbron(doc, cs->rij[i], diepte + 1)) return true;
  return false;
}

// A picture of at most 256 colours (a scan in grey, a page's background)
// kept as one byte a pixel that numbers its colour; others stay as they
// are. Small pictures are left alone, as the palette would cost more than
// it saves.
void naar_palet(Beeldpixels& px) {
  const size_t n = px.pixels.size() / 4;
  if (n < 4096 || px.pixels.size() != static_cast<size_t>(px.b) * px.h * 4) return;
  Pixelblok nummers(n);  // each written below
  std::vector<std::array<uint8_t, 4>> palet;
  palet.reserve(256);
  // The colours found so far by their four bytes, in a table of twice as
  // many places as a palette has, asked once for each run of one colour.
  constexpr size_t plaatsen = 512;
  std::array<uint32_t, plaatsen> kleuren;
  std::array<int16_t, plaatsen> nummer;
  nummer.fill(-1);
  const uint8_t* bron = px.pixels.data();
  auto kleur = [bron](size_t i) {
    uint32_t k;
    std::memcpy(&k, bron + 4 * i, 4);
    return k;
  };
  for (size_t i = 0; i < n;) {
    const uint32_t k = kleur(i);
    size_t plek = (k * 2654435761u) >> 23;
    while (nummer[plek] >= 0 && kleuren[plek] != k) plek = (plek + 1) % plaatsen;
    if (nummer[plek] < 0) {
      if (palet.size() == 256) return;
      kleuren[plek] = k;
      nummer[plek] = static_cast<int16_t>(palet.size());
      const uint8_t* c = bron + 4 * i;
      palet.push_back({c[0], c[1], c[2], c[3]});
    }
    // The run of pixels of this colour.
    const uint8_t nr = static_cast<uint8_t>(nummer[plek]);
    nummers[i] = nr;
    for (++i; i < n && kleur(i) == k; ++i) nummers[i] = nr;
  }
  px.pixels = std::move(nummers);
  px.palet = std::move(palet);
}

// The image of a drawing decoded, from the document's store when it was
// decoded before; a stencil mask (painted in the fill colour) is decoded
// each time. The resources only tell the image apart when its colour space
// names one of them (a page's background drawn on every page is one image).
std::shared_ptr<const Beeldpixels> bewaard_beeld(Document& doc, const ObjPtr& beeld, const ObjPtr& hulpbronnen,
                                                 Kleur vul, bool meteen_bewaren) {
  if (!beeld || beeld->soort != Soort::Stroom) return nullptr;
  const std::string_view data = beeld->data.view();
  const bool met_hulpbronnen = noemt_hulpbron(doc, beeld->veld("ColorSpace"));
  const std::pair<const Obj*, const Obj*> sleutel{beeld.get(), met_hulpbronnen ? hulpbronnen.get() : nullptr};
  if (auto it = doc.beeldpixels.find(sleutel); it != doc.beeldpixels.end()) {
    if (it->second.px->data.data() == data.data() && it->second.px->data.size() == data.size()) {
      auto px = it->second.px;
      it->second.gebruikt = doc.paginawissels;
      // Kept when its page object asked for it, for this page's drawing
      // only: from the next page on it counts as decoded once, and is kept
      // at its next decoding.
      if (!meteen_bewaren && doc.beelden_tot_tekenen.erase(sleutel)) doc.beelden_van_pagina.insert(sleutel);
      return px;
    }
    doc.beeldpixels_bytes -= it->second.px->bytes();
    doc.beelden_tot_tekenen.erase(sleutel);
    doc.beelden_van_pagina.erase(sleutel);
    doc.beeldpixels.erase(it);
  }
  auto px = decodeer_beeld(doc, beeld, vul, false, 0, hulpbronnen);
  if (!px) return nullptr;
  auto uit = std::make_shared<Beeldpixels>();
  uit->stroom = beeld;
  if (met_hulpbronnen) uit->hulpbronnen = hulpbronnen;
  uit->data = data;
  uit->b = px->b;
  uit->h = px->h;
  uit->pixels = std::move(px->rgba);
  auto im = doc.in(beeld, "ImageMask");
  const bool stencil = im && im->soort == Soort::Bool && im->waarheid;
  if (stencil || uit->pixels.size() > max_beeldpixels - std::min(doc.beeldpixels_bytes, max_beeldpixels)) return uit;
  // Kept at its second decoding. (The first is known by address only, so a
  // stream of an inline image, made anew each time its page is read, holds
  // no memory; should a later one take the same address, it is merely kept
  // too soon.)
  if (doc.beelden_eenmaal.size() >= 4096) doc.beelden_eenmaal.clear();
  const bool eerste = doc.beelden_eenmaal.insert(sleutel).second;
  if (eerste && (!meteen_bewaren || met_hulpbronnen)) return uit;
  // One kept for the drawing that follows alone stays as it was decoded:
  // it is let go after that drawing.
  if (eerste)
    doc.beelden_tot_tekenen.insert(sleutel);
  else
    naar_palet(*uit);
  doc.beeldpixels_bytes += uit->bytes();
  doc.beeldpixels[sleutel] = {uit, doc.paginawissels};
  return uit;
}

// At the drawing of another page than the last: the kept images that the
// last pages drawn did not use are let go (not those kept for a drawing
// still to come).
void wissel_van_pagina(Document& doc, const Obj* pagina) {
  if (pagina == doc.getekende_pagina) return;
  doc.getekende_pagina = pagina;
  ++doc.paginawissels;
  for (const auto& sleutel : doc.beelden_van_pagina) {
    auto it = doc.beeldpixels.find(sleutel);
    if (it == doc.beeldpixels.end()) continue;
    doc.beeldpixels_bytes -= it->second.px->bytes();
    doc.beeldpixels.erase(it);
  }
  doc.beelden_van_pagina.clear();
  for (auto it = doc.beeldpixels.begin(); it != doc.beeldpixels.end();) {
    if (doc.paginawissels - it->second.gebruikt > max_paginas_ongebruikt && !doc.beelden_tot_tekenen.count(it->first)) {
      doc.beeldpixels_bytes -= it->second.px->bytes();
      it = doc.beeldpixels.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<const Beeldpixels> beeld_voor_tekenen(Document& doc, const Tekening& t) {
  return bewaard_beeld(doc, t.beeld, t.hulpbronnen, t.vulkleur, false);
}

// Pictures are drawn the quick way in floats; the sums in doubles they are
// held to decide a byte wherever floats could round it otherwise.

// Whether a share's weight can be worked in floats (none so small that it
// would be lost there).
bool weegbaar_in_float(double w) { return w == 0 || w >= 1e-12; }

// The most shares any one device column (or row) takes, from where each
// one's shares begin.
size_t meeste_delen(const std::vector<size_t>& begin) {
  size_t m = 0;
  for (size_t i = 0; i + 1 < begin.size(); ++i) m = std::max(m, begin[i + 1] - begin[i]);
  return m;
}

// The byte a value summed in floats over at most m by n shares of bytes
// rounds to, or -1 near halfway. Its error stays below 255 (3 (m + n) + 25)
// float epsilons; four times that is kept clear of halfway, where the sums
// in doubles could round the other way. (The values are sums of shares of
// bytes, so neither below 0 nor past 255 but by that error.)
struct FloatByte {
  float vrij;  // how far from a byte's middle a value may lie
  FloatByte(size_t m, size_t n) : vrij(0.5f - 255.0f * (3.0f * static_cast<float>(m + n) + 25.0f) * 0x1p-22f) {}
  int operator()(float v) const {
    const float t = v + 0.5f;
    const int k = static_cast<int>(t);
    if (std::fabs(t - static_cast<float>(k) - 0.5f) > vrij) return -1;
    return std::min(k, 255);
  }
  // Four values at once, each as above into k (before the cut to 255):
  // false when one of them would be -1 or below 0.
  bool vier(Vierfloat v, Vierint& k) const {
    const Vierfloat t = v + 0.5f;
    k = __builtin_convertvector(t, Vierint);
    const Vierfloat rest = t - __builtin_convertvector(k, Vierfloat) - 0.5f;
    return geen_gezet((rest > vrij) | (rest < -vrij) | (k < 0));
  }
};

// The grey and opacity in floats of the first pixels of n side by side,
// four at a time, by the same products and sums in the same order as one
// at a time from the tables of teken_beeld (each channel's share 0.299,
// 0.587 or 0.114 times the byte, the opacity the byte times 1/255): the
// grey the shares summed from red on, times the opacity. Their opacity
// bytes are ANDed into alle; gives how many pixels were done (a multiple
// of four; none without SSE2, where the tables do them all).
size_t grijze_floats_per_vier(const uint8_t* q, float* d, size_t n, unsigned& alle_uit) {
#if defined(__SSE2__)
  n = n / 4 * 4;
  const __m128i nul = _mm_setzero_si128();
  const __m128 rood = _mm_set1_ps(0.299f), groen = _mm_set1_ps(0.587f), blauw = _mm_set1_ps(0.114f),
               schaal = _mm_set1_ps(1.0f / 255.0f);
  __m128i alle = _mm_set1_epi8(static_cast<char>(0xFF));
  for (size_t k = 0; k < n; k += 4, q += 16, d += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    alle = _mm_and_si128(alle, v);
    const __m128i laag = _mm_unpacklo_epi8(v, nul), hoog = _mm_unpackhi_epi8(v, nul);
    __m128 p0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(laag, nul)), p1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(laag, nul)),
           p2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hoog, nul)), p3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hoog, nul));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // now red, green, blue and opacity of the four
    const __m128 f = _mm_mul_ps(p3, schaal);
    const __m128 g =
        _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, rood), _mm_mul_ps(p1, groen)), _mm_mul_ps(p2, blauw)), f);
    _mm_storeu_ps(d, _mm_unpacklo_ps(g, f));
    _mm_storeu_ps(d + 4, _mm_unpackhi_ps(g, f));
  }
  uint8_t b[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(b), alle);
  alle_uit &= b[3] & b[7] & b[11] & b[15];
  return n;
#else
  (void)q, (void)d, (void)n, (void)alle_uit;
  return 0;
#endif
}

// The four channels of four pixels around a place (the top two, then the
// bottom two) weighed by the place's fractions in 256ths as PDFium weighs
// them: by 255 less the fraction and the fraction, each step cut down. On
// SSE2 all four channels at once in sixteen bits: neither sum of a step
// passes 255 times 255.
inline void tussen_vier_pixels(const uint8_t* boven_links, const uint8_t* boven_rechts, const uint8_t* onder_links,
                               const uint8_t* onder_rechts, int fx, int fy, int* uit) {
#if defined(__SSE2__)
  const __m128i nul = _mm_setzero_si128();
  auto laad = [&](const uint8_t* p) {
    int32_t vier;
    std::memcpy(&vier, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(vier), nul);
  };
  const __m128i gx = _mm_set1_epi16(static_cast<int16_t>(255 - fx)), wx = _mm_set1_epi16(static_cast<int16_t>(fx));
  const __m128i gy = _mm_set1_epi16(static_cast<int16_t>(255 - fy)), wy = _mm_set1_epi16(static_cast<int16_t>(fy));
  const __m128i boven = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(laad(boven_links), gx), _mm_mullo_epi16(laad(boven_rechts), wx)), 8);
  const __m128i onder = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(laad(onder_links), gx), _mm_mullo_epi16(laad(onder_rechts), wx)), 8);
  const __m128i samen = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(boven, gy), _mm_mullo_epi16(onder, wy)), 8);
  uint16_t k[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(k), samen);
  for (int i = 0; i < 4; ++i) uit[i] = k[i];
#else
  for (int i = 0; i < 4; ++i) {
    const int boven = (boven_links[i] * (255 - fx) + boven_rechts[i] * fx) >> 8,
              onder = (onder_links[i] * (255 - fx) + onder_rechts[i] * fx) >> 8;
    uit[i] = (boven * (255 - fy) + onder * fy) >> 8;
  }
#endif
}

void teken_beeld(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat) {
  Matrix m = t.ctm.maal(naar_apparaat);
  auto inv = m.omgekeerd();
  if (!inv) return;
  double xs[4], ys[4];
  m.pas_toe(0, 0, xs[0], ys[0]);
  m.pas_toe(1, 0, xs[1], ys[1]);
  m.pas_toe(0, 1, xs[2], ys[2]);
  m.pas_toe(1, 1, xs[3], ys[3]);
  int x0 = std::max(doek.x0, naar_int(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})), doek.x1));
  int x1 = std::min(doek.x1, naar_int(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})), doek.x0));
  int y0 = std::max(doek.y0, naar_int(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})), doek.y1));
  int y1 = std::min(doek.y1, naar_int(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})), doek.y0));
  // An image wholly outside the canvas's clip is not decoded at all: the
  // clipped box is empty by more than a pixel (a pixel to spare for the
  // rounding of an image along the axes below).
  if (static_cast<long long>(x1) + 1 <= x0 || static_cast<long long>(y1) + 1 <= y0) return;
  const auto px = beeld_voor_tekenen(doc, t);
  if (!px) return;
  const Pixellezer lees(*px);
  // An image along the device's axes (or slanted by less than half a pixel
  // over its whole side) is stretched over every pixel its box touches
  // (the box rounded outwards to whole pixels), as PDFium draws it; its
  // pixels are then read by their place in that rounded box. One turned by a
  // quarter (within a twentieth) goes the same way with its rows and
  // columns swapped. Other images are stretched and then turned below.
  const double bx0 = std::min({xs[0], xs[1], xs[2], xs[3]}), bx1 = std::max({xs[0], xs[1], xs[2], xs[3]});
  const double by0 = std::min({ys[0], ys[1], ys[2], ys[3]}), by1 = std::max({ys[0], ys[1], ys[2], ys[3]});
  const bool langs = std::fabs(m.b) < 0.5 && std::fabs(m.c) < 0.5 && m.a != 0 && m.d != 0;
  const bool kwartslag = !langs && std::fabs(m.a) < std::fabs(m.b) / 20 && std::fabs(m.d) < std::fabs(m.c) / 20 &&
                         std::fabs(m.a) < 0.5 && std::fabs(m.d) < 0.5;
  const bool recht = (langs || kwartslag) && std::max({std::fabs(bx0), std::fabs(bx1), std::fabs(by0), std::fabs(by1)}) < 1e8;
  int rx0 = 0, ry0 = 0, rb = 1, rh = 1;
  if (recht) {
    // A box edge a hair past a whole pixel (a page-sized scan placed with
    // rounded numbers) does not take in the pixel beyond.
    constexpr double haar = 1e-3;
    rx0 = naar_int(std::floor(bx0 + haar), 0);
    ry0 = naar_int(std::floor(by0 + haar), 0);
    rb = std::max(1, naar_int(std::ceil(bx1 - haar), 0) - rx0);
    rh = std::max(1, naar_int(std::ceil(by1 - haar), 0) - ry0);
    if (t.glyph_oorsprong && !kwartslag) {
      // A Type 3 glyph's picture is made apart from its place, its box
      // taken from the glyph's origin: the left edge rounded and the width
      // cut to whole pixels, the top and bottom each rounded; the picture
      // then goes down at the pixel nearest the origin (measured on
      // PDFium's bitmap fonts).
      double gx = 0, gy = 0;
      naar_apparaat.pas_toe(t.glyph_oorsprong->first, t.glyph_oorsprong->second, gx, gy);
      if (std::fabs(gx) < 1e8 && std::fabs(gy) < 1e8) {
        const double links = std::min(xs[0], xs[3]) - gx, rechts = std::max(xs[0], xs[3]) - gx;
        const double boven = std::min(ys[0], ys[3]) - gy, onder = std::max(ys[0], ys[3]) - gy;
        const int ox = naar_int(std::round(gx)), oy = naar_int(std::round(gy));
        rx0 = ox + naar_int(std::round(links));
        rb = std::max(1, naar_int(std::floor(rechts - links + haar)));
        ry0 = oy + naar_int(std::round(boven));
        rh = std::max(1, oy + naar_int(std::round(onder)) - ry0);
      }
    }
    x0 = std::max(doek.x0, rx0), x1 = std::min(doek.x1, rx0 + rb);
    y0 = std::max(doek.y0, ry0), y1 = std::min(doek.y1, ry0 + rh);
  }
  // Per device column (row) the image columns (rows) that fall on it and
  // their shares: when the image is reduced along that axis, each by the
  // length it covers; when it is enlarged, the one under the pixel's middle,
  // or the two nearest weighed linearly when the image is smoothed.
  struct Aandelen {
    std::vector<size_t> begin;
    std::vector<std::pair<int, double>> delen;
  };
  // PDFium smooths an enlarged image that asks for it (/Interpolate), and
  // any other that is enlarged by no more than about two and a half times
  // on either axis (measured; from 6 image pixels a side).
  auto interpoleer = doc.in(t.beeld, "Interpolate");
  const bool gevraagd = interpoleer && interpoleer->soort == Soort::Bool && interpoleer->waarheid;
  auto is_glad = [&](double db, double dh) {
    return (gevraagd || (db <= 2.5 * px->b && dh <= 2.5 * px->h && px->b >= 6 && px->h >= 6)) && (db > px->b || dh > px->h);
  };
  auto aandelen = [](bool glad, int van, int tot, int r0, int rn, int n, bool om) {
    Aandelen a;
    const double schaal = static_cast<double>(n) / rn;
    for (int d = van; d < tot; ++d) {
      a.begin.push_back(a.delen.size());
      const double lo = (d - r0) * schaal, hi = lo + schaal;
      auto zet = [&](int j, double w) { a.delen.emplace_back(om ? n - 1 - j : j, w); };
      if (n <= rn && glad) {
        const double pos = (d - r0 + 0.5) * schaal - 0.5;
        const int j = static_cast<int>(std::floor(pos));
        const double f = pos - j;
        if (j < 0)
          zet(0, 1);
        else if (j + 1 >= n)
          zet(n - 1, 1);
        else
          zet(j, 1 - f), zet(j + 1, f);
        continue;
      }
      if (n <= rn) {
        zet(std::clamp(static_cast<int>((d - r0 + 0.5) * schaal), 0, n - 1), 1);
        continue;
      }
      for (int j = std::max(0, static_cast<int>(lo)); j < n && j < hi; ++j) {
        const double w = (std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j))) / schaal;
        if (w > 0) zet(j, w);
      }
    }
    a.begin.push_back(a.delen.size());
    return a;
  };
  if (recht) {
    // Turned a quarter, the device's columns take the image's rows (its
    // top row on the right when it turns left) and its rows the image's
    // columns.
    const bool glad = kwartslag ? is_glad(rh, rb) : is_glad(rb, rh);
    const Aandelen kol = kwartslag ? aandelen(glad, x0, x1, rx0, rb, px->h, m.c > 0)
                                   : aandelen(glad, x0, x1, rx0, rb, px->b, m.a < 0);
    const Aandelen rij = kwartslag ? aandelen(glad, y0, y1, ry0, rh, px->b, m.b < 0)
                                   : aandelen(glad, y0, y1, ry0, rh, px->h, m.d > 0);
    const size_t kol_stap = kwartslag ? static_cast<size_t>(px->b) * lees.stap : lees.stap,
                 rij_stap = kwartslag ? lees.stap : static_cast<size_t>(px->b) * lees.stap;
    // The shares as byte offsets into the pixels with their weights, and
    // each sample's opacity as a fraction looked up rather than divided.
    struct Deel {
      size_t plek;
      double w;
    };
    std::vector<Deel> kol_delen(kol.delen.size()), rij_delen(rij.delen.size());
    for (size_t j = 0; j < kol.delen.size(); ++j)
      kol_delen[j] = {static_cast<size_t>(kol.delen[j].first) * kol_stap, kol.delen[j].second};
    for (size_t i = 0; i < rij.delen.size(); ++i)
      rij_delen[i] = {static_cast<size_t>(rij.delen[i].first) * rij_stap, rij.delen[i].second};
    static const auto fractie = [] {
      std::array<double, 256> f{};
      for (int i = 0; i < 256; ++i) f[i] = i / 255.0;
      return f;
    }();
    const bool rechtstreeks = doek.rechtstreeks();
    const size_t bpp = doek.bytes_per_pixel();
    const uint8_t* bron = lees.bron;
    // One device pixel by the sums in doubles over every share.
    auto precies = [&](int x, int y, const Deel* rij_van, const Deel* rij_tot, uint8_t* doel) {
      double r = 0, g = 0, b = 0, a = 0;
      const Deel* kol_van = kol_delen.data() + kol.begin[x - x0];
      const Deel* kol_tot = kol_delen.data() + kol.begin[x - x0 + 1];
      if (rij_tot - rij_van == 2 && kol_tot - kol_van == 2) {
        // Two by two (an image smoothed as it is enlarged), the same
        // sums in the same order with the loops laid out.
        const uint8_t* boven = bron + rij_van[0].plek;
        const uint8_t* onder = bron + rij_van[1].plek;
        const size_t k0 = kol_van[0].plek, k1 = kol_van[1].plek;
        const double wx0 = kol_van[0].w, wx1 = kol_van[1].w, wy0 = rij_van[0].w, wy1 = rij_van[1].w;
        const uint8_t* s[4] = {lees(boven + k0), lees(boven + k1), lees(onder + k0), lees(onder + k1)};
        const double as[4] = {fractie[s[0][3]] * wx0 * wy0, fractie[s[1][3]] * wx1 * wy0,
                              fractie[s[2][3]] * wx0 * wy1, fractie[s[3][3]] * wx1 * wy1};
        for (int k = 0; k < 4; ++k) {
          r += s[k][0] * as[k];
          g += s[k][1] * as[k];
          b += s[k][2] * as[k];
          a += as[k];
        }
      } else
        for (const Deel* i = rij_van; i < rij_tot; ++i) {
          const uint8_t* rij_bron = bron + i->plek;
          const double wy = i->w;
          for (const Deel* j = kol_van; j < kol_tot; ++j) {
            const uint8_t* s = lees(rij_bron + j->plek);
            const double as = fractie[s[3]] * j->w * wy;
            r += s[0] * as;
            g += s[1] * as;
            b += s[2] * as;
            a += as;
          }
        }
      if (!(a > 0)) return;
      const double dekking = std::min(a, 1.0) * t.alpha_vul;
      // The three quotients two at a time (each as exact as one alone);
      // a share of exactly 1 divides nothing.
      Twee rg{r, g};
      double bb = b;
      if (a != 1) rg /= Twee{a, a}, bb /= a;
      rg /= Twee{255.0, 255.0};
      bb /= 255.0;
      doek.meng_in_rij(rechtstreeks, doel, bpp, x, y, rg[0], rg[1], bb, dekking);
    };
    // The quick way below works in floats, which the sums in doubles are
    // held to by the bytes they round to: a weight too small for a float,
    // or an opacity constant near 0, leaves every pixel to those sums.
    bool snel = rechtstreeks && !beelden_precies && t.alpha_vul >= 1e-3 && t.alpha_vul <= 1e6;
    for (const auto* delen : {&kol_delen, &rij_delen})
      for (const Deel& d : *delen) snel = snel && weegbaar_in_float(d.w);
    if (!snel) {
      for (int y = y0; y < y1; ++y) {
        uint8_t* doel = rechtstreeks ? doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride : nullptr;
        for (int x = x0; x < x1; ++x)
          precies(x, y, rij_delen.data() + rij.begin[y - y0], rij_delen.data() + rij.begin[y - y0 + 1], doel);
      }
      return;
    }
    // The image is weighed by its rows first: per device row, every image
    // column under the row's columns as its share-weighed colour (times its
    // opacity) with that opacity beside it, or for a grey bitmap the grey of
    // that colour alone (the grey being a sum of the channels); rows that
    // read the same image rows by the same shares keep those. Each device
    // pixel then weighs the columns under it. The image's rows are made
    // into floats once while they are in use, and rows wholly opaque need
    // no division by their opacity. A byte whose value in floats lies
    // within the floats' error of halfway between two bytes (where the sums
    // in doubles could round the other way) is made by those sums.
    typedef float Vier __attribute__((vector_size(16)));
    if (kol_delen.empty() || rij_delen.empty()) return;
    size_t kmin = SIZE_MAX, kmax = 0;
    for (const Deel& d : kol_delen) kmin = std::min(kmin, d.plek), kmax = std::max(kmax, d.plek);
    const size_t max_kol = meeste_delen(kol.begin), max_rij = meeste_delen(rij.begin);
    const bool grijs = bpp == 1;
    const size_t banen = grijs ? 2 : 4;  // floats an image column
    const size_t n_kol = (kmax - kmin) / kol_stap + 1, rijlengte = banen * n_kol;
    struct VDeel {
      uint32_t k;  // the column's first float
      float w;
    };
    std::vector<VDeel> vkol(kol_delen.size());
    for (size_t j = 0; j < kol_delen.size(); ++j)
      vkol[j] = {static_cast<uint32_t>((kol_delen[j].plek - kmin) / kol_stap * banen), static_cast<float>(kol_delen[j].w)};
    // The image rows in floats, each in the place its number gives it
    // among as many as a device row reads (fewer when they would take
    // more than 16 MB).
    struct Beeldrij {
      size_t plek = SIZE_MAX;
      bool dekkend = true;
      std::vector<float> f;
    };
    const size_t n_rijen = std::clamp<size_t>((size_t{4} << 20) / rijlengte, 1, max_rij + 1);
    std::vector<Beeldrij> rijen(n_rijen);
    // Each channel's share in the grey per byte, and the byte's opacity.
    static const auto grijs_delen = [] {
      std::array<std::array<float, 256>, 4> t{};
      for (int i = 0; i < 256; ++i)
        t[0][i] = 0.299f * i, t[1][i] = 0.587f * i, t[2][i] = 0.114f * i, t[3][i] = i * (1.0f / 255.0f);
      return t;
    }();
    // A pixel's floats: on a grey canvas its grey and opacity, on a colour
    // one its channels and opacity, each channel weighed by the opacity.
    auto grijze_floats = [](const uint8_t* c, float* d) {
      const float f = grijs_delen[3][c[3]];
      d[0] = (grijs_delen[0][c[0]] + grijs_delen[1][c[1]] + grijs_delen[2][c[2]]) * f;
      d[1] = f;
    };
    auto kleur_floats = [](const uint8_t* c, float* d) {
      const float f = c[3] * (1.0f / 255.0f);
      d[0] = c[0] * f, d[1] = c[1] * f, d[2] = c[2] * f, d[3] = f;
    };
    // A picture kept by its palette has the floats of each of its colours
    // made once, four a colour whatever the floats a column takes (a row
    // has room for the ones past its end).
    std::vector<float> palet_floats(4 * px->palet.size());
    for (size_t i = 0; i < px->palet.size(); ++i) {
      if (grijs)
        grijze_floats(px->palet[i].data(), &palet_floats[4 * i]);
      else
        kleur_floats(px->palet[i].data(), &palet_floats[4 * i]);
    }
    auto beeldrij = [&](size_t plek) -> const Beeldrij& {
      Beeldrij& r = rijen[plek / rij_stap % n_rijen];
      if (r.plek == plek) return r;
      r.plek = plek;
      r.f.resize(rijlengte + 4);
      const uint8_t* q = bron + plek + kmin;
      float* d = r.f.data();
      unsigned alle = 255;
      if (lees.palet) {
        const float* kleuren = palet_floats.data();
        const std::array<uint8_t, 4>* palet = lees.palet;
        const size_t stap = kol_stap, baan = banen;
        for (size_t k = 0; k < n_kol; ++k, q += stap, d += baan) {
          const size_t i = *q;
          std::memcpy(d, kleuren + 4 * i, 4 * sizeof(float));
          alle &= palet[i][3];
        }
      } else if (grijs) {
        size_t k = kol_stap == 4 ? grijze_floats_per_vier(q, d, n_kol, alle) : 0;
        q += kol_stap * k, d += 2 * k;
        for (; k < n_kol; ++k, q += kol_stap, d += 2) {
          alle &= q[3];
          grijze_floats(q, d);
        }
      } else {
        for (size_t k = 0; k < n_kol; ++k, q += kol_stap, d += 4) {
          alle &= q[3];
          kleur_floats(q, d);
        }
      }
      r.dekkend = alle == 255;
      return r;
    };
    const FloatByte rond(max_kol, max_rij);
    // Per device column up to two shares as a pair (the second of weight 0
    // where there is one), read without looking up where they begin.
    struct Paar {
      uint32_t k0, k1;
      float w0, w1;
    };
    bool in_paren = max_kol <= 2;
    std::vector<Paar> paren(in_paren ? x1 - x0 : 0);
    for (int x = x0; x < x1 && in_paren; ++x) {
      const VDeel* van = vkol.data() + kol.begin[x - x0];
      const VDeel* tot = vkol.data() + kol.begin[x - x0 + 1];
      in_paren = van != tot;
      if (in_paren) paren[x - x0] = tot - van == 2 ? Paar{van[0].k, van[1].k, van[0].w, van[1].w} : Paar{van->k, van->k, van->w, 0};
    }
    // For grey rows wholly opaque, four device columns at a time: the pairs
    // as the left column's place and the weights of it and the column
    // beside it (of weight 0 where there is one share), when every pair
    // lies side by side; the rows of columns have room for the one
    // beyond the last.
    bool in_vieren = grijs && in_paren;
    for (const Paar& q : paren)
      in_vieren = in_vieren && (q.w1 == 0 || q.k1 == q.k0 + 2 || q.k0 == q.k1 + 2);
    const size_t n_vier = in_vieren ? (paren.size() + 3) / 4 * 4 : 0;
    std::vector<uint32_t> vier_k(n_vier);
    std::vector<float> vier_links(n_vier), vier_rechts(n_vier);
    for (size_t i = 0; i < n_vier && i < paren.size(); ++i) {
      const Paar& q = paren[i];
      const bool om = q.w1 != 0 && q.k1 < q.k0;
      vier_k[i] = om ? q.k1 : q.k0;
      vier_links[i] = om ? q.w1 : q.w0;
      vier_rechts[i] = om ? q.w0 : q.w1;
    }
    const float alpha_vul = static_cast<float>(t.alpha_vul), dekkend_alpha = std::min(alpha_vul, 1.0f);
    std::vector<float> som_rij(rijlengte + 4);
    const float* kolommen = nullptr;
    bool dekkend = true;
    const Deel* vorige_van = nullptr;
    const Deel* vorige_tot = nullptr;
    for (int y = y0; y < y1; ++y) {
      const Deel* rij_van = rij_delen.data() + rij.begin[y - y0];
      const Deel* rij_tot = rij_delen.data() + rij.begin[y - y0 + 1];
      if (rij_van == rij_tot) continue;
      uint8_t* doel = doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride;
      const bool zelfde = vorige_van && rij_tot - rij_van == vorige_tot - vorige_van &&
                          std::equal(rij_van, rij_tot, vorige_van,
                                     [](const Deel& p, const Deel& q) { return p.plek == q.plek && p.w == q.w; });
      if (!zelfde) {
        dekkend = true;
        if (rij_tot - rij_van == 1 && rij_van->w == 1) {
          const Beeldrij& r = beeldrij(rij_van->plek);
          kolommen = r.f.data(), dekkend = r.dekkend;
        } else {
          float* som = som_rij.data();
          // Two rows (a picture smoothed as it is enlarged) are summed in one
          // pass, when both are kept at once.
          const bool twee = rij_tot - rij_van == 2 &&
                            rij_van[0].plek / rij_stap % n_rijen != rij_van[1].plek / rij_stap % n_rijen;
          if (twee) {
            const Beeldrij& r0 = beeldrij(rij_van[0].plek);
            const Beeldrij& r1 = beeldrij(rij_van[1].plek);
            const float* f0 = r0.f.data();
            const float* f1 = r1.f.data();
            const float w0 = static_cast<float>(rij_van[0].w), w1 = static_cast<float>(rij_van[1].w);
            dekkend = r0.dekkend && r1.dekkend;
            for (size_t k = 0; k < rijlengte; ++k) som[k] = f0[k] * w0 + f1[k] * w1;
          }
          for (const Deel* i = rij_van; i < rij_tot && !twee; ++i) {
            const Beeldrij& r = beeldrij(i->plek);
            const float* f = r.f.data();
            const float w = static_cast<float>(i->w);
            dekkend = dekkend && r.dekkend;
            if (i == rij_van)
              for (size_t k = 0; k < rijlengte; ++k) som[k] = f[k] * w;
            else
              for (size_t k = 0; k < rijlengte; ++k) som[k] += f[k] * w;
          }
          kolommen = som;
        }
        vorige_van = rij_van, vorige_tot = rij_tot;
      }
      // A grey row by pairs: the grey of the shares, over what lay there
      // by the opacity when there is any below 1.
      auto grijze_rij = [&]<bool ondoorzichtig, bool vol>() {
        const Paar* q = paren.data();
        uint8_t* p = doel + x0;
        for (int x = x0; x < x1; ++x, ++q, ++p) {
          const float g = kolommen[q->k0] * q->w0 + kolommen[q->k1] * q->w1;
          float v;
          if constexpr (ondoorzichtig) {
            v = vol ? g : g * dekkend_alpha + *p * (1 - dekkend_alpha);
          } else {
            const float a = kolommen[q->k0 + 1] * q->w0 + kolommen[q->k1 + 1] * q->w1;
            if (a == 0) continue;
            if (a < 1e-4f) {
              precies(x, y, rij_van, rij_tot, doel);
              continue;
            }
            const float dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
            v = g / a * dekking + *p * (1 - dekking);
          }
          const int grijswaarde = rond(v);
          if (grijswaarde < 0)
            precies(x, y, rij_van, rij_tot, doel);
          else
            *p = static_cast<uint8_t>(grijswaarde);
        }
      };
      if (in_vieren && dekkend && dekkend_alpha == 1) {
        uint8_t* p = doel + x0;
        const int n = x1 - x0;
        for (int i = 0; i < n; i += 4) {
          // Each column and the one beside it, their greys gathered.
          Vier c[4];
          for (int j = 0; j < 4; ++j) std::memcpy(&c[j], kolommen + vier_k[i + j], sizeof(Vier));
          const Vier c01 = __builtin_shufflevector(c[0], c[1], 0, 2, 4, 6), c23 = __builtin_shufflevector(c[2], c[3], 0, 2, 4, 6);
          const Vier links = __builtin_shufflevector(c01, c23, 0, 2, 4, 6), rechts = __builtin_shufflevector(c01, c23, 1, 3, 5, 7);
          Vier wl, wr;
          std::memcpy(&wl, vier_links.data() + i, sizeof wl);
          std::memcpy(&wr, vier_rechts.data() + i, sizeof wr);
          const Vier t = links * wl + rechts * wr + 0.5f;
          const Vierint k = __builtin_convertvector(t, Vierint);
          const Vier rest = t - __builtin_convertvector(k, Vier) - 0.5f;
          const Vierint slecht = (rest > rond.vrij) | (rest < -rond.vrij);
          if (geen_gezet(slecht) && i + 4 <= n) {
            // (A value is below 255.5, so its byte is whole.)
            schrijf_vier_bytes(k, p + i);
            continue;
          }
          for (int j = i; j < i + 4 && j < n; ++j) {
            const int grijswaarde = slecht[j - i] ? -1 : std::min(k[j - i], 255);
            if (grijswaarde < 0)
              precies(x0 + j, y, rij_van, rij_tot, doel);
            else
              p[j] = static_cast<uint8_t>(grijswaarde);
          }
        }
        continue;
      }
      if (grijs && in_paren) {
        if (!dekkend)
          grijze_rij.template operator()<false, false>();
        else if (dekkend_alpha == 1)
          grijze_rij.template operator()<true, true>();
        else
          grijze_rij.template operator()<true, false>();
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        const VDeel* kol_van = vkol.data() + kol.begin[x - x0];
        const VDeel* kol_tot = vkol.data() + kol.begin[x - x0 + 1];
        if (kol_van == kol_tot) continue;
        uint8_t* p = doel + bpp * static_cast<size_t>(x);
        if (grijs) {
          float g = kolommen[kol_van->k] * kol_van->w, a = kolommen[kol_van->k + 1] * kol_van->w;
          for (const VDeel* j = kol_van + 1; j < kol_tot; ++j) g += kolommen[j->k] * j->w, a += kolommen[j->k + 1] * j->w;
          float v;
          if (dekkend) {
            v = dekkend_alpha == 1 ? g : g * dekkend_alpha + p[0] * (1 - dekkend_alpha);
          } else {
            if (a == 0) continue;
            if (a < 1e-4f) {
              precies(x, y, rij_van, rij_tot, doel);
              continue;
            }
            const float dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
            v = g / a * dekking + p[0] * (1 - dekking);
          }
          const int grijswaarde = rond(v);
          if (grijswaarde < 0)
            precies(x, y, rij_van, rij_tot, doel);
          else
            p[0] = static_cast<uint8_t>(grijswaarde);
          continue;
        }
        auto lees = [&](const VDeel* j) {
          Vier v;
          std::memcpy(&v, kolommen + j->k, sizeof v);
          return v * j->w;
        };
        Vier kleur = lees(kol_van);
        for (const VDeel* j = kol_van + 1; j < kol_tot; ++j) kleur += lees(j);
        float dekking = dekkend_alpha;
        if (!dekkend) {
          const float a = kleur[3];
          if (a == 0) continue;
          if (a < 1e-4f) {
            precies(x, y, rij_van, rij_tot, doel);
            continue;
          }
          kleur /= a;
          dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
        }
        if (bpp == 4) {
          // Blue, green, red and opacity rounded at once: 255 for the
          // opacity where the drawing covers all, else each over what lay
          // there.
          Vier bgra = __builtin_shufflevector(kleur, Vier{255, 255, 255, 255}, 2, 1, 0, 4);
          if (dekking != 1) bgra = bgra * dekking + vier_floats(p) * (1 - dekking);
          Vierint k;
          if (!rond.vier(bgra, k)) {
            precies(x, y, rij_van, rij_tot, doel);
            continue;
          }
          const Vierint te_groot = k > 255;
          schrijf_vier_bytes((k & ~te_groot) | (255 & te_groot), p);
          continue;
        }
        int b, g, r, al = 255;
        if (dekking == 1) {
          b = rond(kleur[2]), g = rond(kleur[1]), r = rond(kleur[0]);
        } else {
          const float rest = 1 - dekking;
          b = rond(kleur[2] * dekking + p[0] * rest), g = rond(kleur[1] * dekking + p[1] * rest),
          r = rond(kleur[0] * dekking + p[2] * rest);
          if (bpp == 4) al = rond(255 * dekking + p[3] * rest);
        }
        if ((b | g | r | al) < 0) {
          precies(x, y, rij_van, rij_tot, doel);
          continue;
        }
        p[0] = static_cast<uint8_t>(b), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(r);
        if (bpp == 4) p[3] = static_cast<uint8_t>(al);
      }
    }
    return;
  }
  // A turned image is first stretched (by the same shares) to its lengths
  // along its own sides in whole device pixels, its top row first; each
  // device pixel then reads that picture where its top-left corner falls,
  // plus half a picture pixel, weighing the four pixels there in 256ths (as
  // PDFium does, with its numbers in 8 bits after the point, its weights of
  // 255 and its truncations). The box drawn is the image's box rounded to
  // the whole pixels nearest both its edges and its size.
  const float fxs[4] = {static_cast<float>(xs[0]), static_cast<float>(xs[1]), static_cast<float>(xs[2]),
                        static_cast<float>(xs[3])};
  const float fys[4] = {static_cast<float>(ys[0]), static_cast<float>(ys[1]), static_cast<float>(ys[2]),
                        static_cast<float>(ys[3])};
  const float zb = std::ceil(std::hypot(static_cast<float>(m.a), static_cast<float>(m.b)));
  const float zh = std::ceil(std::hypot(static_cast<float>(m.c), static_cast<float>(m.d)));
  constexpr float grens = 1 << 24;
  if (!(zb >= 1 && zh >= 1 && zb <= grens && zh <= grens)) return;
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(fxs[i]) < grens && std::fabs(fys[i]) < grens)) return;
  auto dichtst = [](float f1, float f2, int& i1, int& i2) {
    const float lengte = std::ceil(f2 - f1), laag = std::floor(f1), hoog = std::ceil(f1);
    const float fout1 = f1 - laag + std::fabs(f2 - laag - lengte), fout2 = hoog - f1 + std::fabs(f2 - hoog - lengte);
    const float begin = fout1 > fout2 ? hoog : laag;
    i1 = static_cast<int>(begin);
    i2 = static_cast<int>(begin + lengte);
  };
  int ql, qr, qt, qb;
  dichtst(std::min({fxs[0], fxs[1], fxs[2], fxs[3]}), std::max({fxs[0], fxs[1], fxs[2], fxs[3]}), ql, qr);
  dichtst(std::min({fys[0], fys[1], fys[2], fys[3]}), std::max({fys[0], fys[1], fys[2], fys[3]}), qt, qb);
  ql = std::max(ql, x0), qr = std::min(qr, x1), qt = std::max(qt, y0), qb = std::min(qb, y1);
  if (ql >= qr || qt >= qb) return;
  const Matrix naar_doek = Matrix{1, 0, 0, -1, 0, zh}.maal(Matrix{m.a / zb, m.b / zb, m.c / zh, m.d / zh, m.e, m.f});
  const auto naar_rek = naar_doek.omgekeerd();
  if (!naar_rek) return;
  // The part of the stretched picture under the box drawn.
  double rxs[4], rys[4];
  naar_rek->pas_toe(ql, qt, rxs[0], rys[0]);
  naar_rek->pas_toe(qr, qt, rxs[1], rys[1]);
  naar_rek->pas_toe(ql, qb, rxs[2], rys[2]);
  naar_rek->pas_toe(qr, qb, rxs[3], rys[3]);
  const int cl = std::max(0, naar_int(std::floor(std::min({rxs[0], rxs[1], rxs[2], rxs[3]})))),
            cr = std::min(static_cast<int>(zb), naar_int(std::ceil(std::max({rxs[0], rxs[1], rxs[2], rxs[3]})))),
            ct = std::max(0, naar_int(std::floor(std::min({rys[0], rys[1], rys[2], rys[3]})))),
            cb = std::min(static_cast<int>(zh), naar_int(std::ceil(std::max({rys[0], rys[1], rys[2], rys[3]}))));
  if (cl >= cr || ct >= cb) return;
  const int cw = cr - cl, ch = cb - ct;
  const bool glad = is_glad(zb, zh);
  const Aandelen kol = aandelen(glad, cl, cr, 0, static_cast<int>(zb), px->b, false),
                 rij = aandelen(glad, ct, cb, 0, static_cast<int>(zh), px->h, false);
  std::vector<uint8_t> rek(static_cast<size_t>(cw) * ch * 4);
  bool dekkend = true;
  // One pixel of the stretched picture by the sums in doubles.
  auto rek_precies = [&](int x, int y) {
    double r = 0, g = 0, b = 0, a = 0;
    for (size_t i = rij.begin[y]; i < rij.begin[y + 1]; ++i) {
      const size_t rij_bron = static_cast<size_t>(rij.delen[i].first) * px->b;
      for (size_t j = kol.begin[x]; j < kol.begin[x + 1]; ++j) {
        const uint8_t* s = lees.pixel(rij_bron + static_cast<size_t>(kol.delen[j].first));
        const double as = s[3] / 255.0 * kol.delen[j].second * rij.delen[i].second;
        r += s[0] * as;
        g += s[1] * as;
        b += s[2] * as;
        a += as;
      }
    }
    uint8_t* d = &rek[(static_cast<size_t>(y) * cw + x) * 4];
    if (a > 0) d[0] = naar_byte(r / a), d[1] = naar_byte(g / a), d[2] = naar_byte(b / a);
    d[3] = naar_byte(std::min(a, 1.0) * 255);
    dekkend = dekkend && d[3] == 255;
  };
  // The quick way of pictures along the axes: per stretched row the image
  // columns in floats weighed by the row's shares, then per pixel the
  // columns under it, and a byte near halfway by the sums in doubles.
  bool rek_snel = !beelden_precies && !kol.delen.empty();
  for (const Aandelen* delen : {&kol, &rij})
    for (const auto& d : delen->delen) rek_snel = rek_snel && weegbaar_in_float(d.second);
  if (!rek_snel) {
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) rek_precies(x, y);
  } else {
    typedef float Vier __attribute__((vector_size(16)));
    int jmin = px->b, jmax = 0;
    for (const auto& d : kol.delen) jmin = std::min(jmin, d.first), jmax = std::max(jmax, d.first);
    const FloatByte rond(meeste_delen(kol.begin), meeste_delen(rij.begin));
    const size_t n_kol = static_cast<size_t>(jmax - jmin) + 1;
    std::vector<Vier> kolommen(n_kol);
    // A pixel's colour in floats with 1 for its opacity, and that opacity
    // as a fraction; for a picture kept by its palette, of each colour once.
    auto als_floats = [](const uint8_t* p, Vier& c, float& f) {
      c = vier_floats(p);
      f = c[3] * (1.0f / 255.0f);
      c[3] = 1;
    };
    std::vector<Vier> palet_kleur(px->palet.size());
    std::vector<float> palet_dekking(px->palet.size());
    for (size_t i = 0; i < px->palet.size(); ++i) als_floats(px->palet[i].data(), palet_kleur[i], palet_dekking[i]);
    std::vector<std::pair<uint32_t, float>> kol_delen(kol.delen.size());
    for (size_t j = 0; j < kol.delen.size(); ++j)
      kol_delen[j] = {static_cast<uint32_t>(kol.delen[j].first - jmin), static_cast<float>(kol.delen[j].second)};
    // An image row's pixels in floats (als_floats), made once while the
    // stretched rows read it: as many rows kept as one stretched row reads,
    // each in the place its number gives it (fewer past 4 MB).
    struct Floatrij {
      int nummer = -1;
      std::vector<Vier> kleur;
      std::vector<float> dekking;
    };
    const size_t n_floatrijen =
        lees.palet ? 0
                   : std::clamp<size_t>((size_t{4} << 20) / (n_kol * (sizeof(Vier) + sizeof(float))), 1,
                                        meeste_delen(rij.begin) + 1);
    std::vector<Floatrij> floatrijen(n_floatrijen);
    auto floatrij = [&](int nummer) -> const Floatrij& {
      Floatrij& r = floatrijen[static_cast<size_t>(nummer) % n_floatrijen];
      if (r.nummer == nummer) return r;
      r.nummer = nummer;
      r.kleur.resize(n_kol);
      r.dekking.resize(n_kol);
      const uint8_t* q = lees.bron + (static_cast<size_t>(nummer) * px->b + static_cast<size_t>(jmin)) * 4;
      for (size_t k = 0; k < n_kol; ++k, q += 4) als_floats(q, r.kleur[k], r.dekking[k]);
      return r;
    };
    for (int y = 0; y < ch; ++y) {
      // A row without shares is transparent (its bytes stay 0).
      if (rij.begin[y] == rij.begin[y + 1]) {
        dekkend = dekkend && cw == 0;
        continue;
      }
      std::fill(kolommen.begin(), kolommen.end(), Vier{0, 0, 0, 0});
      for (size_t i = rij.begin[y]; i < rij.begin[y + 1]; ++i) {
        const float w = static_cast<float>(rij.delen[i].second);
        if (lees.palet) {
          const uint8_t* q = lees.bron + static_cast<size_t>(rij.delen[i].first) * px->b + static_cast<size_t>(jmin);
          for (size_t k = 0; k < n_kol; ++k, ++q) kolommen[k] += palet_kleur[*q] * (palet_dekking[*q] * w);
        } else {
          const Floatrij& r = floatrij(rij.delen[i].first);
          const Vier* c = r.kleur.data();
          const float* f = r.dekking.data();
          for (size_t k = 0; k < n_kol; ++k) kolommen[k] += c[k] * (f[k] * w);
        }
      }
      for (int x = 0; x < cw; ++x) {
        Vier som = {0, 0, 0, 0};
        for (size_t j = kol.begin[x]; j < kol.begin[x + 1]; ++j) som += kolommen[kol_delen[j].first] * kol_delen[j].second;
        const float a = som[3];
        if (a == 0) {
          dekkend = false;
          continue;
        }
        if (a < 1e-4f) {
          rek_precies(x, y);
          continue;
        }
        // The colour's three bytes and the opacity's, rounded at once.
        Vier kleur = som / a;
        kleur[3] = std::min(a, 1.0f) * 255;
        Vierint k;
        if (!rond.vier(kleur, k)) {
          rek_precies(x, y);
          continue;
        }
        const Vierint te_groot = k > 255;
        k = (k & ~te_groot) | (255 & te_groot);
        schrijf_vier_bytes(k, &rek[(static_cast<size_t>(y) * cw + x) * 4]);
        dekkend = dekkend && k[3] == 255;
      }
    }
  }
  // A stencil keeps its fill colour as it is; only its coverage is weighed.
  auto im = doc.in(t.beeld, "ImageMask");
  const uint8_t* vaste_kleur = im && im->soort == Soort::Bool && im->waarheid && !px->pixels.empty() ? lees.pixel(0) : nullptr;
  const Matrix naar_pixels =
      Matrix{1, 0, 0, 1, static_cast<double>(ql), static_cast<double>(qt)}.maal(*naar_rek).maal(
          Matrix{1, 0, 0, 1, -static_cast<double>(cl), -static_cast<double>(ct)});
  auto vast = [](double v) { return static_cast<int64_t>(std::lround(std::clamp(v, -1e12, 1e12) * 256)); };
  const int64_t va = vast(naar_pixels.a), vb = vast(naar_pixels.b), vc = vast(naar_pixels.c), vd = vast(naar_pixels.d),
                ve = vast(naar_pixels.e) + 128, vf = vast(naar_pixels.f) + 128;
  // A device pixel reads the picture when its place falls within it by the
  // quotients by 256 rounded towards zero: above -256 and below the side
  // plus one, times 256. Per row that is one run of pixels, found from the
  // lines the place follows along the row (a pixel to spare at either end,
  // where each pixel's own test decides).
  const int64_t ux_grens = (static_cast<int64_t>(cw) + 1) * 256, uy_grens = (static_cast<int64_t>(ch) + 1) * 256;
  auto binnen = [](int64_t a, int64_t c, int64_t grens, int& van, int& tot) {
    if (a == 0) {
      if (c <= -256 || c >= grens) tot = van;
      return;
    }
    double u0 = (-256.0 - static_cast<double>(c)) / static_cast<double>(a),
           u1 = (static_cast<double>(grens) - static_cast<double>(c)) / static_cast<double>(a);
    if (u0 > u1) std::swap(u0, u1);
    van = std::max(van, static_cast<int>(std::clamp(std::floor(u0) - 1, -1.0, static_cast<double>(tot))));
    tot = std::min(tot, static_cast<int>(std::clamp(std::ceil(u1) + 2, -1.0, static_cast<double>(tot))));
  };
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  for (int y = qt; y < qb; ++y) {
    int van = 0, tot = qr - ql;
    binnen(va, vc * (y - qt) + ve, ux_grens, van, tot);
    binnen(vb, vd * (y - qt) + vf, uy_grens, van, tot);
    uint8_t* rij = doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride;
    for (int x = ql + van; x < ql + tot; ++x) {
      const int64_t ux = va * (x - ql) + vc * (y - qt) + ve, uy = vb * (x - ql) + vd * (y - qt) + vf;
      if (ux <= -256 || ux >= ux_grens || uy <= -256 || uy >= uy_grens) continue;
      // (Just above -256 the quotient is 0 and the fraction what lies above
      // -256.)
      int64_t sx = ux < 0 ? 0 : ux >> 8, sy = uy < 0 ? 0 : uy >> 8;
      const int fx = static_cast<int>(ux & 255), fy = static_cast<int>(uy & 255);
      if (sx == cw) --sx;
      if (sy == ch) --sy;
      const int64_t sx2 = std::min<int64_t>(sx + 1, cw - 1), sy2 = std::min<int64_t>(sy + 1, ch - 1);
      const uint8_t* s0 = &rek[(static_cast<size_t>(sy) * cw + sx) * 4];
      const uint8_t* s1 = &rek[(static_cast<size_t>(sy) * cw + sx2) * 4];
      const uint8_t* s2 = &rek[(static_cast<size_t>(sy2) * cw + sx) * 4];
      const uint8_t* s3 = &rek[(static_cast<size_t>(sy2) * cw + sx2) * 4];
      int kanalen[4];
      tussen_vier_pixels(s0, s1, s2, s3, fx, fy, kanalen);
      const int a = dekkend ? 255 : kanalen[3];
      if (a == 0) continue;
      double r, g, b;
      if (vaste_kleur) {
        r = vaste_kleur[0] / 255.0, g = vaste_kleur[1] / 255.0, b = vaste_kleur[2] / 255.0;
      } else {
        r = kanalen[0] / 255.0, g = kanalen[1] / 255.0, b = kanalen[2] / 255.0;
      }
      doek.meng_in_rij(rechtstreeks, rij, bpp, x, y, r, g, b, a / 255.0 * t.alpha_vul);
    }
  }
}

void teken_inhoud(Doek& basis, Document& doc, const std::vector<Tekening>& tekeningen, const Matrix& naar_apparaat,
                  int patroon_diepte = 0);

// A rectangle of page space in device pixels, rounded outwards and within
// the canvas's clip.
void naar_pixels(const Doek& doek, const Rechthoek& r, const Matrix& naar_apparaat, int& x0, int& y0, int& x1, int& y1) {
  double xs[4], ys[4];
  naar_apparaat.pas_toe(r.links, r.onder, xs[0], ys[0]);
  naar_apparaat.pas_toe(r.rechts, r.onder, xs[1], ys[1]);
  naar_apparaat.pas_toe(r.links, r.boven, xs[2], ys[2]);
  naar_apparaat.pas_toe(r.rechts, r.boven, xs[3], ys[3]);
  // A clip that is no number leaves nothing to draw.
  x0 = std::max(doek.x0, naar_int(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})), doek.x1));
  x1 = std::min(doek.x1, naar_int(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})), doek.x0));
  y0 = std::max(doek.y0, naar_int(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})), doek.y1));
  y1 = std::min(doek.y1, naar_int(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})), doek.y0));
}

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

struct SchaduwVerf : Verf {
  const Schaduw& s;
  Matrix terug;  // device to shading space
  bool achtergrond;
  SchaduwVerf(const Schaduw& s, const Matrix& t, bool a) : s(s), terug(t), achtergrond(a) {}
  bool kleur(int x, int y, Kleur& k, double& a) const override {
    double u, v;
    terug.pas_toe(x + 0.5, y + 0.5, u, v);
    a = 1;
    if (schaduw_kleur(s, u, v, k)) return true;
    if (achtergrond && s.achtergrond) {
      k = *s.achtergrond;
      return true;
    }
    return false;
  }
};

// A mesh shading's picture (made once per page for each shading and place),
// looked up per device pixel.
struct MaasVerf : Verf {
  std::shared_ptr<const MaasBeeld> beeld;
  const Schaduw* s = nullptr;
  Matrix terug;  // device to shading space
  bool achtergrond = false;
  bool kleur(int x, int y, Kleur& k, double& a) const override {
    a = 1;
    double u, v;
    terug.pas_toe(x + 0.5, y + 0.5, u, v);
    const auto& d = s->bbox;
    bool in_doos = !d || (u >= d->links && u <= d->rechts && v >= d->onder && v <= d->boven);
    const MaasBeeld& m = *beeld;
    if (in_doos && x >= m.x0 && y >= m.y0 && x < m.x0 + m.b && y < m.y0 + m.h) {
      const uint8_t* p = &m.rgba[(static_cast<size_t>(y - m.y0) * m.b + (x - m.x0)) * 4];
      if (p[3]) {
        k = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
        return true;
      }
    }
    if (achtergrond && s->achtergrond) {
      k = *s->achtergrond;
      return true;
    }
    return false;
  }
};

// The mesh pictures of one drawing of a page's contents; the work they take
// counts against the page's (Document::maas_werk).
struct Mazen {
  struct Gemaakt {
    const Schaduw* s;
    Matrix m;
    std::shared_ptr<const MaasBeeld> beeld;
  };
  std::vector<Gemaakt> gemaakt;
  size_t bytes = 0;
  std::shared_ptr<const MaasBeeld> beeld(const Doek& basis, const Schaduw& s, const Matrix& m, size_t& werk) {
    for (const auto& g : gemaakt)
      if (g.s == &s && g.m.a == m.a && g.m.b == m.b && g.m.c == m.c && g.m.d == m.d && g.m.e == m.e && g.m.f == m.f)
        return g.beeld;
    auto b = std::make_shared<const MaasBeeld>(teken_maas(s, m, basis.x0, basis.y0, basis.x1, basis.y1, werk));
    bytes += b->rgba.size();
    if (bytes > 256u * 1024 * 1024) {  // a page of many meshes makes them again
      gemaakt.clear();
      bytes = b->rgba.size();
    }
    gemaakt.push_back({&s, m, b});
    return b;
  }
};

// A tiling pattern's cell drawn once, and then repeated by looking every
// device pixel up in it. A cell that fits the area it fills is drawn as a
// bitmap of whole pixels (its device box rounded up), and its copies are put
// at whole pixels: a cell whose box is exactly its step, unrotated, repeats
// every bitmap width from the pattern's origin rounded, so that copies meet
// without seams (and drift from the exact step by up to a pixel each, as
// PDFium's do); any other cell goes to its own place rounded, later copies
// over earlier ones. A larger cell is looked up at its exact place.
struct TegelVerf : Verf {
  Matrix terug;  // device to pattern space
  double bx = 0, by = 0, xstap = 1, ystap = 1;
  int b = 0, h = 0;
  std::vector<uint8_t> cel;  // BGRA, premultiplied
  enum Plaats { Exact, Rooster, Los } plaats = Exact;
  int ox = 0, oy = 0;  // Rooster: where copy (0, 0) begins
  // Los: copy (i, j) begins at (x0 + i * ix + j * jx, y0 + i * iy + j * jy) rounded.
  double x0 = 0, y0 = 0, ix = 0, iy = 0, jx = 0, jy = 0;
  Matrix naar_ij;  // Los: device offset to copy indices
  double i_min = 0, i_max = 0, j_min = 0, j_max = 0;  // Los: the indices of copies over a pixel, from its own

  bool pixel(int px, int py, Kleur& k, double& a) const {
    const uint8_t* p = &cel[(static_cast<size_t>(py) * b + px) * 4];
    if (p[3] == 0) return false;
    a = p[3] / 255.0;
    k = {p[2] / 255.0 / a, p[1] / 255.0 / a, p[0] / 255.0 / a};
    return true;
  }
  bool kleur(int x, int y, Kleur& k, double& a) const override {
    if (plaats == Rooster) {
      long long dx = static_cast<long long>(x) - ox, dy = static_cast<long long>(y) - oy;
      long long px = ((dx % b) + b) % b, py = ((dy % h) + h) % h;
      return pixel(static_cast<int>(px), static_cast<int>(py), k, a);
    }
    if (plaats == Los) return los(x, y, k, a);
    double u, v;
    terug.pas_toe(x + 0.5, y + 0.5, u, v);
    double fu = (u - bx) / xstap, fv = (v - by) / ystap;
    fu -= std::floor(fu);
    fv -= std::floor(fv);
    if (!std::isfinite(fu) || !std::isfinite(fv)) return false;
    int ix_ = std::clamp(static_cast<int>(fu * b), 0, b - 1), iy_ = std::clamp(static_cast<int>(fv * h), 0, h - 1);
    return pixel(ix_, iy_, k, a);
  }
  // The copies whose bitmap holds the pixel, laid over each other in the
  // order they are put down (by column, then row).
  bool los(int x, int y, Kleur& k, double& a) const {
    double ci, cj;
    naar_ij.pas_toe(x - x0, y - y0, ci, cj);
    if (!std::isfinite(ci) || !std::isfinite(cj) || std::fabs(ci) > 1e9 || std::fabs(cj) > 1e9) return false;
    // Rounding moves a copy by up to half a pixel: one index more each way.
    const long long i0 = static_cast<long long>(std::floor(ci + i_min)) - 1, i1 = static_cast<long long>(std::ceil(ci + i_max)) + 1;
    const long long j0 = static_cast<long long>(std::floor(cj + j_min)) - 1, j1 = static_cast<long long>(std::ceil(cj + j_max)) + 1;
    double r = 0, g = 0, bl = 0, al = 0;  // premultiplied
    for (long long i = i0; i <= i1; ++i)
      for (long long j = j0; j <= j1; ++j) {
        double sx = std::round(x0 + static_cast<double>(i) * ix + static_cast<double>(j) * jx);
        double sy = std::round(y0 + static_cast<double>(i) * iy + static_cast<double>(j) * jy);
        if (x < sx || y < sy || x >= sx + b || y >= sy + h) continue;
        const uint8_t* p = &cel[(static_cast<size_t>(y - sy) * b + static_cast<size_t>(x - sx)) * 4];
        double pa = p[3] / 255.0;
        r = p[2] / 255.0 + r * (1 - pa);
        g = p[1] / 255.0 + g * (1 - pa);
        bl = p[0] / 255.0 + bl * (1 - pa);
        al = pa + al * (1 - pa);
      }
    if (al <= 0) return false;
    a = al;
    k = {std::min(1.0, r / al), std::min(1.0, g / al), std::min(1.0, bl / al)};
    return true;
  }
};

// Cells at most this many pixels; a larger cell is drawn coarser.
constexpr double max_cel_pixels = 4.0 * 1024 * 1024;

void teken_kopieen(const Doek& doek, Document& doc, const Patroon& p, const Matrix& naar_cel, int patroon_diepte,
                   double xstap, double ystap, int i0, int i1, int j0, int j1);

// Draws the cell's contents into v's bitmap through naar_cel.
void teken_cel(Document& doc, const Patroon& p, TegelVerf& v, const Matrix& naar_cel, int patroon_diepte,
               GroepBudget* budget, bool buren) {
  BitmapHandvat bm;
  bm.breedte = v.b;
  bm.hoogte = v.h;
  bm.stride = 4 * v.b;
  bm.formaat = FPDFBitmap_BGRA;
  v.cel.assign(static_cast<size_t>(v.b) * v.h * 4, 0);
  bm.buffer = v.cel.data();
  Doek doek{bm, 0, 0, v.b, v.h};
  doek.budget = budget;
  const Rechthoek& c = p.cel;
  if (!buren) {
    teken_inhoud(doek, doc, p.tekeningen, naar_cel, patroon_diepte + 1);
    return;
  }
  // A cell whose contents reach past its step is drawn at its neighbours'
  // places too, each within its own box.
  bool over = c.rechts - c.links > v.xstap + 1e-9 || c.boven - c.onder > v.ystap + 1e-9;
  const int n = over ? 1 : 0;
  teken_kopieen(doek, doc, p, naar_cel, patroon_diepte, v.xstap, v.ystap, -n, n, -n, n);
}

// Copies (i, j) of the cell's contents, i and j in [i0, i1] and [j0, j1],
// steps xstap and ystap apart, each within its own box.
void teken_kopieen(const Doek& doek, Document& doc, const Patroon& p, const Matrix& naar_cel, int patroon_diepte,
                   double xstap, double ystap, int i0, int i1, int j0, int j1) {
  const Rechthoek& c = p.cel;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      Matrix naar{naar_cel.a, naar_cel.b, naar_cel.c, naar_cel.d,
                  naar_cel.e + i * xstap * naar_cel.a + j * ystap * naar_cel.c,
                  naar_cel.f + i * xstap * naar_cel.b + j * ystap * naar_cel.d};
      Doek d = doek;
      int x0, y0, x1, y1;
      naar_pixels(d, c, naar, x0, y0, x1, y1);
      d.x0 = x0, d.y0 = y0, d.x1 = x1, d.y1 = y1;
      if (d.x0 >= d.x1 || d.y0 >= d.y1) continue;
      teken_inhoud(d, doc, p.tekeningen, naar, patroon_diepte + 1);
    }
}

// Puts the copies of a cell of pixels: pixel-sized cells on their lattice,
// or nullptr when the cell is larger than the area (b by h pixels) it fills.
std::unique_ptr<TegelVerf> maak_pixeltegels(Document& doc, const Patroon& p, const Matrix& m, int vlak_b, int vlak_h,
                                            int patroon_diepte, GroepBudget* budget) {
  // The cell's device box as PDFium measures it, in 32-bit float.
  const float fa = static_cast<float>(m.a), fb = static_cast<float>(m.b), fc = static_cast<float>(m.c),
              fd = static_cast<float>(m.d), fe = static_cast<float>(m.e), ff = static_cast<float>(m.f);
  const Rechthoek& c = p.cel;
  float xs[4], ys[4];
  const float hx[4] = {static_cast<float>(c.links), static_cast<float>(c.rechts), static_cast<float>(c.links),
                       static_cast<float>(c.rechts)};
  const float hy[4] = {static_cast<float>(c.onder), static_cast<float>(c.onder), static_cast<float>(c.boven),
                       static_cast<float>(c.boven)};
  for (int i = 0; i < 4; ++i) {
    xs[i] = fa * hx[i] + fc * hy[i] + fe;
    ys[i] = fb * hx[i] + fd * hy[i] + ff;
  }
  const float links = std::min({xs[0], xs[1], xs[2], xs[3]}), rechts = std::max({xs[0], xs[1], xs[2], xs[3]});
  const float boven = std::min({ys[0], ys[1], ys[2], ys[3]}), onder = std::max({ys[0], ys[1], ys[2], ys[3]});
  const double breed = std::ceil(static_cast<double>(rechts - links)), hoog = std::ceil(static_cast<double>(onder - boven));
  if (!std::isfinite(breed) || !std::isfinite(hoog) || breed > vlak_b || hoog > vlak_h || breed * hoog > max_cel_pixels)
    return nullptr;
  auto v = std::make_unique<TegelVerf>();
  v->b = std::max(1, static_cast<int>(breed));
  v->h = std::max(1, static_cast<int>(hoog));
  v->bx = c.links;
  v->by = c.onder;
  v->xstap = std::fabs(p.xstap);
  v->ystap = std::fabs(p.ystap);
  // Scaled only, or turned a quarter, as PDFium tells it.
  const bool geschaald = (std::fabs(m.b * 1000) < std::fabs(m.a) && std::fabs(m.c * 1000) < std::fabs(m.d)) ||
                         (std::fabs(m.a * 1000) < std::fabs(m.b) && std::fabs(m.d * 1000) < std::fabs(m.c));
  const bool uitgelijnd = c.links == 0 && c.onder == 0 && c.rechts == p.xstap && c.boven == p.ystap && geschaald;
  // The contents stretched from the device box to the bitmap; a bitmap of
  // under 16 pixels is drawn at 8 by 8 and then shrunk.
  const bool klein = v->b * v->h < 16;
  const int tb = klein ? 8 : v->b, th = klein ? 8 : v->h;
  const double w = static_cast<double>(rechts) - links, hh = static_cast<double>(onder) - boven;
  const double sx = w > 0 ? tb / w : 1, sy = hh > 0 ? th / hh : 1;
  Matrix naar_cel = m.maal(Matrix{sx, 0, 0, sy, -static_cast<double>(links) * sx, -static_cast<double>(boven) * sy});
  TegelVerf groot;
  groot.b = tb;
  groot.h = th;
  teken_cel(doc, p, klein ? groot : *v, naar_cel, patroon_diepte, budget, false);
  if (klein) {
    // Each pixel the mean of the part of the 8 by 8 drawing it covers.
    v->cel.assign(static_cast<size_t>(v->b) * v->h * 4, 0);
    auto deel = [](int i, int n, int g) { return std::clamp(std::min(g + 1.0, (i + 1) * 8.0 / n) - std::max<double>(g, i * 8.0 / n), 0.0, 1.0); };
    for (int y = 0; y < v->h; ++y)
      for (int x = 0; x < v->b; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          double som = 0, gewicht = 0;
          for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
              double w8 = deel(x, v->b, gx) * deel(y, v->h, gy);
              som += w8 * groot.cel[(static_cast<size_t>(gy) * 8 + gx) * 4 + ch];
              gewicht += w8;
            }
          v->cel[(static_cast<size_t>(y) * v->b + x) * 4 + ch] = naar_byte(gewicht > 0 ? som / gewicht : 0);
        }
  }
  if (uitgelijnd) {
    v->plaats = TegelVerf::Rooster;
    v->ox = naar_int(std::round(fe));
    v->oy = naar_int(std::round(ff));
    return v;
  }
  // Copy (i, j) begins where the pattern's point (i XStep, j YStep) falls,
  // moved by the box's corner.
  v->plaats = TegelVerf::Los;
  v->ix = m.a * p.xstap;
  v->iy = m.b * p.xstap;
  v->jx = m.c * p.ystap;
  v->jy = m.d * p.ystap;
  v->x0 = m.e + (static_cast<double>(links) - fe);
  v->y0 = m.f + (static_cast<double>(boven) - ff);
  Matrix stap{v->ix, v->iy, v->jx, v->jy, 0, 0};
  auto terug = stap.omgekeerd();
  if (!terug) return nullptr;
  v->naar_ij = *terug;
  // A copy over pixel p begins between p less the bitmap's size and p: the
  // indices of those places, from p's own.
  v->i_min = v->j_min = INFINITY;
  v->i_max = v->j_max = -INFINITY;
  for (double dx : {-static_cast<double>(v->b), 0.0})
    for (double dy : {-static_cast<double>(v->h), 0.0}) {
      double ci, cj;
      terug->pas_toe(dx, dy, ci, cj);
      v->i_min = std::min(v->i_min, ci), v->i_max = std::max(v->i_max, ci);
      v->j_min = std::min(v->j_min, cj), v->j_max = std::max(v->j_max, cj);
    }
  // Copies heaped many deep are looked up at their exact place.
  if (!(v->i_max - v->i_min < 8) || !(v->j_max - v->j_min < 8)) return nullptr;
  return v;
}

// A cell too large to draw whole at the device's resolution, across which
// the area it fills (x0, y0)-(x1, y1) spans less than one step along at
// least one of its axes: along such an axis only the stretch of pattern
// space under the area is drawn (every copy that reaches it), at the
// device's resolution; along the other the cell repeats as it always does.
// Nothing when no axis allows it.
std::unique_ptr<TegelVerf> maak_venstertegels(Document& doc, const Patroon& p, const Matrix& m, const Matrix& terug, int x0,
                                              int y0, int x1, int y1, int patroon_diepte, GroepBudget* budget) {
  const double xstap = std::fabs(p.xstap), ystap = std::fabs(p.ystap);
  double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
  for (int hx : {x0, x1})
    for (int hy : {y0, y1}) {
      double u, v;
      terug.pas_toe(hx, hy, u, v);
      u0 = std::min(u0, u), u1 = std::max(u1, u);
      v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
  if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1)) return nullptr;
  // A stretch so short beside where it lies that doubles cannot place it is
  // not drawn this way.
  const bool venster_u = u1 - u0 < xstap && u1 - u0 > 1e-9 * std::fabs(u0);
  const bool venster_v = v1 - v0 < ystap && v1 - v0 > 1e-9 * std::fabs(v0);
  if (!venster_u && !venster_v) return nullptr;
  const Rechthoek& c = p.cel;
  auto v = std::make_unique<TegelVerf>();
  v->terug = terug;
  v->bx = venster_u ? u0 : c.links;
  v->by = venster_v ? v0 : c.onder;
  v->xstap = venster_u ? u1 - u0 : xstap;
  v->ystap = venster_v ? v1 - v0 : ystap;
  double breed = std::ceil(std::hypot(m.a, m.b) * v->xstap), hoog = std::ceil(std::hypot(m.c, m.d) * v->ystap);
  if (!std::isfinite(breed) || !std::isfinite(hoog)) return nullptr;
  breed = std::max(1.0, breed);
  hoog = std::max(1.0, hoog);
  if (breed * hoog > max_cel_pixels) {
    double f = std::sqrt(max_cel_pixels / (breed * hoog));
    breed = std::max(1.0, std::floor(breed * f));
    hoog = std::max(1.0, std::floor(hoog * f));
  }
  v->b = static_cast<int>(std::min(breed, max_cel_pixels));
  v->h = static_cast<int>(std::min(hoog, max_cel_pixels));
  // The copies that reach the stretch, or the cell and (when its contents
  // reach past its step) its neighbours.
  const bool over = c.rechts - c.links > xstap + 1e-9 || c.boven - c.onder > ystap + 1e-9;
  double i0 = over ? -1 : 0, i1 = -i0, j0 = i0, j1 = i1;
  if (venster_u && xstap > 0) {
    i0 = std::ceil((u0 - std::max(c.links, c.rechts)) / xstap);
    i1 = std::floor((u1 - std::min(c.links, c.rechts)) / xstap);
  }
  if (venster_v && ystap > 0) {
    j0 = std::ceil((v0 - std::max(c.onder, c.boven)) / ystap);
    j1 = std::floor((v1 - std::min(c.onder, c.boven)) / ystap);
  }
  if (!(i1 - i0 < 64) || !(j1 - j0 < 64) || std::fabs(i0) > 1e9 || std::fabs(j0) > 1e9) return nullptr;
  BitmapHandvat bm;
  bm.breedte = v->b;
  bm.hoogte = v->h;
  bm.stride = 4 * v->b;
  bm.formaat = FPDFBitmap_BGRA;
  v->cel.assign(static_cast<size_t>(v->b) * v->h * 4, 0);
  bm.buffer = v->cel.data();
  Doek doek{bm, 0, 0, v->b, v->h};
  doek.budget = budget;
  const double sx = v->b / v->xstap, sy = v->h / v->ystap;
  const Matrix naar_cel{sx, 0, 0, sy, -v->bx * sx, -v->by * sy};
  teken_kopieen(doek, doc, p, naar_cel, patroon_diepte, xstap, ystap, static_cast<int>(i0), static_cast<int>(i1),
                static_cast<int>(j0), static_cast<int>(j1));
  return v;
}

std::unique_ptr<TegelVerf> maak_tegels(Document& doc, const Patroon& p, const Matrix& naar_apparaat, int patroon_diepte,
                                       int x0, int y0, int x1, int y1, GroepBudget* budget) {
  if (patroon_diepte >= 3) return nullptr;
  Matrix m = p.matrix.maal(naar_apparaat);
  auto terug = m.omgekeerd();
  if (!terug) return nullptr;
  if (auto v = maak_pixeltegels(doc, p, m, x1 - x0, y1 - y0, patroon_diepte, budget)) {
    v->terug = *terug;
    return v;
  }
  auto v = std::make_unique<TegelVerf>();
  v->terug = *terug;
  v->bx = p.cel.links;
  v->by = p.cel.onder;
  v->xstap = std::fabs(p.xstap);
  v->ystap = std::fabs(p.ystap);
  double breed = std::hypot(m.a, m.b) * v->xstap, hoog = std::hypot(m.c, m.d) * v->ystap;
  if (!std::isfinite(breed) || !std::isfinite(hoog)) return nullptr;
  breed = std::max(1.0, std::ceil(breed));
  hoog = std::max(1.0, std::ceil(hoog));
  if (breed * hoog > max_cel_pixels)
    if (auto venster = maak_venstertegels(doc, p, m, *terug, x0, y0, x1, y1, patroon_diepte, budget)) return venster;
  if (breed * hoog > max_cel_pixels) {
    double f = std::sqrt(max_cel_pixels / (breed * hoog));
    breed = std::max(1.0, std::floor(breed * f));
    hoog = std::max(1.0, std::floor(hoog * f));
  }
  // A cell thin as a line and endlessly long stays within bounds too.
  breed = std::min(breed, max_cel_pixels);
  hoog = std::min(hoog, max_cel_pixels);
  v->b = static_cast<int>(breed);
  v->h = static_cast<int>(hoog);
  // Pattern space to cell pixels.
  const double sx = v->b / v->xstap, sy = v->h / v->ystap;
  Matrix naar_cel{sx, 0, 0, sy, -v->bx * sx, -v->by * sy};
  teken_cel(doc, p, *v, naar_cel, patroon_diepte, budget, true);
  return v;
}

// A soft mask over the whole canvas: its group drawn over the backdrop, then
// per pixel its luminosity or alpha through the transfer table.
std::shared_ptr<Masker> maak_zacht_masker(Document& doc, const ZachtMasker& z, const Doek& basis, const Matrix& naar_apparaat,
                                          int patroon_diepte) {
  auto m = std::make_shared<Masker>();
  m->x0 = basis.x0;
  m->y0 = basis.y0;
  m->b = std::max(0, basis.x1 - basis.x0);
  m->h = std::max(0, basis.y1 - basis.y0);
  if (m->b == 0 || m->h == 0 || patroon_diepte >= 3) return m;
  std::vector<uint8_t> px(static_cast<size_t>(m->b) * m->h * 4, 0);
  if (z.luminantie)
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = naar_byte(z.achtergrond.b * 255);
      px[i + 1] = naar_byte(z.achtergrond.g * 255);
      px[i + 2] = naar_byte(z.achtergrond.r * 255);
      px[i + 3] = 255;
    }
  BitmapHandvat bm;
  bm.breedte = m->b;
  bm.hoogte = m->h;
  bm.stride = 4 * m->b;
  bm.formaat = FPDFBitmap_BGRA;
  bm.buffer = px.data();
  Doek doek{bm, 0, 0, m->b, m->h};
  doek.budget = basis.budget;
  Matrix verschuif{1, 0, 0, 1, -static_cast<double>(m->x0), -static_cast<double>(m->y0)};
  teken_inhoud(doek, doc, z.tekeningen, naar_apparaat.maal(verschuif), patroon_diepte + 1);
  m->dekking.resize(static_cast<size_t>(m->b) * m->h);
  for (size_t i = 0; i < m->dekking.size(); ++i) {
    const uint8_t* p = &px[4 * i];
    uint8_t v = z.luminantie ? naar_byte(0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0]) : p[3];
    m->dekking[i] = z.overdracht.size() == 256 ? z.overdracht[v] : v;
  }
  return m;
}

// A rectangle with sides along the device's axes, as one polygon (its first
// corner may come again at the end, once or twice).
bool is_apparaat_rechthoek(const Veelhoeken& v, double& x0, double& y0, double& x1, double& y1) {
  if (v.size() != 1 || v[0].size() < 4 || v[0].size() > 6) return false;
  const auto& p = v[0];
  for (size_t i = 4; i < p.size(); ++i)
    if (p[i] != p[0]) return false;
  for (size_t i = 0; i < 4; ++i) {
    auto a = p[i], b = p[(i + 1) % 4];
    if (std::fabs(a.first - b.first) > 1e-6 && std::fabs(a.second - b.second) > 1e-6) return false;
  }
  x0 = std::min({p[0].first, p[1].first, p[2].first, p[3].first});
  x1 = std::max({p[0].first, p[1].first, p[2].first, p[3].first});
  y0 = std::min({p[0].second, p[1].second, p[2].second, p[3].second});
  y1 = std::max({p[0].second, p[1].second, p[2].second, p[3].second});
  return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

// The whole pixels [p0, p1) a filled rectangle's side from a to b (device
// space) covers, as the reference fills rectangles without anti-aliasing:
// every pixel the side touches, but no more pixels than its length rounded
// up (at least one): the pixel at the end that the side covers least is
// left out, the last one on a tie. Worked in float as the reference does.
bool hele_pixels(double a, double b, int& p0, int& p1) {
  const float fa = static_cast<float>(a), fb = static_cast<float>(b);
  if (!std::isfinite(fa) || !std::isfinite(fb) || std::fabs(fa) > 1e9f || std::fabs(fb) > 1e9f) return false;
  float lo = std::floor(fa), hi = std::ceil(fb);
  float lengte = std::ceil(fb - fa);
  if (lengte < 1) {
    lengte = 1;
    if (lo == hi) hi += 1;
  }
  if (hi - lo >= lengte + 1) {
    if (fa - lo > hi - fb)
      lo += 1;
    else
      hi -= 1;
  }
  p0 = static_cast<int>(lo);
  p1 = static_cast<int>(hi);
  return true;
}

// A transparency group: its drawings on a canvas of their own the size of
// its box (cleared when isolated, else a copy of what lies under it), then
// put down as one drawing with the group's opacity, blend mode and soft
// mask (in doek). Deeper than allowed, or past the memory for canvases, its
// drawings are drawn straight onto doek.
void teken_groep(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat, int patroon_diepte) {
  const Groep& g = *t.groep;
  const int b = doek.x1 - doek.x0, h = doek.y1 - doek.y0;
  if (b <= 0 || h <= 0) return;
  GroepBudget eigen;
  GroepBudget& budget = doek.budget ? *doek.budget : eigen;
  const size_t pixels = static_cast<size_t>(b) * h;
  const bool achtergrond = !g.geisoleerd || g.uitsparend;  // the canvas's beginning kept
  const size_t nodig = pixels * (4 + (achtergrond ? 4 : 0) + (g.geisoleerd ? 0 : 1));
  if (doek.groep_diepte >= max_groep_diepte || budget.bytes + nodig > max_groep_bytes ||
      budget.pixels + pixels > max_groep_pixels) {
    Doek direct = doek;
    direct.wijze = Mengwijze::Normaal;
    teken_inhoud(direct, doc, g.tekeningen, naar_apparaat, patroon_diepte);
    return;
  }
  budget.bytes += nodig;
  budget.pixels += pixels;
  std::vector<uint8_t> px(pixels * 4, 0);
  if (!g.geisoleerd) {
    const BitmapHandvat& o = doek.bm;
    const size_t bpp = o.formaat == FPDFBitmap_Gray ? 1 : o.formaat == FPDFBitmap_BGR ? 3 : 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < b; ++x) {
        const uint8_t* q = o.buffer + static_cast<size_t>(y + doek.y0) * o.stride + bpp * static_cast<size_t>(x + doek.x0);
        uint8_t* d = &px[(static_cast<size_t>(y) * b + x) * 4];
        if (bpp == 1) {
          d[0] = d[1] = d[2] = q[0];
          d[3] = 255;
        } else {
          d[0] = q[0], d[1] = q[1], d[2] = q[2];
          d[3] = bpp == 4 ? q[3] : 255;
        }
      }
  }
  std::vector<uint8_t> begin;
  if (achtergrond) begin = px;
  std::vector<uint8_t> vorm;
  BitmapHandvat bm;
  bm.breedte = b;
  bm.hoogte = h;
  bm.stride = 4 * b;
  bm.formaat = FPDFBitmap_BGRA;
  bm.buffer = px.data();
  Doek gd{bm, 0, 0, b, h};
  gd.groep_diepte = doek.groep_diepte + 1;
  gd.budget = &budget;
  gd.glyphs = doek.glyphs;
  if (g.uitsparend) {
    gd.uitsparing = begin.data();
    gd.uitsparing_stride = bm.stride;
  }
  if (!g.geisoleerd) {
    vorm.assign(pixels, 0);
    gd.vorm = vorm.data();
  }
  Matrix verschuif{1, 0, 0, 1, -static_cast<double>(doek.x0), -static_cast<double>(doek.y0)};
  teken_inhoud(gd, doc, g.tekeningen, naar_apparaat.maal(verschuif), patroon_diepte);
  // On a plain canvas each pixel goes straight over the one there, as meng
  // would put it.
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      const size_t i = static_cast<size_t>(y) * b + x;
      const uint8_t* p = &px[4 * i];
      double ag = g.geisoleerd ? p[3] / 255.0 : vorm[i] / 255.0;
      if (!(ag > 0)) continue;
      Kleur c;
      const double an = p[3] / 255.0;
      if (an > 0) c = {p[2] / 255.0 / an, p[1] / 255.0 / an, p[0] / 255.0 / an};
      if (!g.geisoleerd) {
        // The backdrop taken out again: what the group alone would show.
        const uint8_t* p0 = &begin[4 * i];
        const double a0 = p0[3] / 255.0;
        if (a0 > 0) {
          const Kleur c0{p0[2] / 255.0 / a0, p0[1] / 255.0 / a0, p0[0] / 255.0 / a0};
          const double f = a0 / ag - a0;
          c = {c.r + (c.r - c0.r) * f, c.g + (c.g - c0.g) * f, c.b + (c.b - c0.b) * f};
          c = {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
        }
      }
      doek.meng_in_rij(rechtstreeks, doek.bm.buffer + static_cast<size_t>(y + doek.y0) * doek.bm.stride, bpp, x + doek.x0,
                       y + doek.y0, c.r, c.g, c.b, ag * t.alpha_vul);
    }
  budget.bytes -= nodig;
}

void teken_inhoud(Doek& basis, Document& doc, const std::vector<Tekening>& tekeningen, const Matrix& naar_apparaat,
                  int patroon_diepte) {
  Knipper knipper{basis, naar_apparaat, {}, 0};
  std::unordered_map<const Patroon*, std::shared_ptr<TegelVerf>> tegels;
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

// A link without an appearance stream shows its border, as PDFium draws it:
// inside /Rect, as wide as /BS /W or /Border's third number (1 when neither
// is there), in the colour of /C (blue when there is none), solid, dashed
// (/BS /S /D with /D, or /Border's fourth element) or only underlined
// (/BS /S /U).
void teken_linkrand(Doek& doek, Document& doc, const ObjPtr& a, const Matrix& naar_apparaat) {
  Rechthoek r;
  if (!rechthoek_van(doc, a->veld("Rect"), r)) return;
  double w = 1;
  char stijl = 'S';
  std::vector<double> streep;
  auto lees_streep = [&](const ObjPtr& d) {
    if (!d || d->soort != Soort::Rij) return;
    streep.clear();
    for (const auto& x : d->rij)
      if (streep.size() < 16) streep.push_back(getal_van(doc.los(x), 0));
  };
  if (auto bs = doc.in(a, "BS"); bs && bs->is_woordenboek()) {
    w = getal_van(doc.in(bs, "W"), 1);
    if (auto s = doc.in(bs, "S"); s && s->soort == Soort::Naam && !s->tekst.empty()) stijl = s->tekst[0];
    if (stijl == 'D') {
      streep = {3};
      lees_streep(doc.in(bs, "D"));
    }
  } else if (auto rand = doc.in(a, "Border"); rand && rand->soort == Soort::Rij) {
    w = rand->rij.size() > 2 ? getal_van(doc.los(rand->rij[2]), 0) : 0;
    if (rand->rij.size() > 3) {
      lees_streep(doc.los(rand->rij[3]));
      if (!streep.empty()) stijl = 'D';
    }
  }
  w = std::min(w, std::min(r.rechts - r.links, r.boven - r.onder) / 2);
  if (!(w > 0)) return;
  Kleur k{0, 0, 1};
  if (auto c = doc.in(a, "C"); c && c->soort == Soort::Rij) {
    std::vector<double> v;
    for (const auto& x : c->rij) v.push_back(std::clamp(getal_van(doc.los(x), 0), 0.0, 1.0));
    if (v.size() == 1) k = {v[0], v[0], v[0]};
    else if (v.size() == 3) k = {v[0], v[1], v[2]};
    else if (v.size() == 4) k = cmyk_naar_rgb(v[0], v[1], v[2], v[3]);
    else k = {0, 0, 0};
  }
  auto apparaat = [&](double x, double y) {
    std::pair<double, double> p;
    naar_apparaat.pas_toe(x, y, p.first, p.second);
    return p;
  };
  auto rechthoek = [&](double l, double o, double rr, double b) {
    return std::vector<std::pair<double, double>>{apparaat(l, o), apparaat(rr, o), apparaat(rr, b), apparaat(l, b)};
  };
  if (stijl == 'U') {
    vul(doek, {rechthoek(r.links, r.onder, r.rechts, r.onder + w)}, false, k, 1);
    return;
  }
  double totaal = 0;
  for (double d : streep) totaal += std::max(d, 0.0);
  if (stijl != 'D' || !(totaal > 0)) {
    // The ring between Rect and Rect made smaller by the width.
    vul(doek, {rechthoek(r.links, r.onder, r.rechts, r.boven), rechthoek(r.links + w, r.onder + w, r.rechts - w, r.boven - w)},
        true, k, 1);
    return;
  }
  // Dashes along the middle of the border, the pattern running on around the corners.
  double h = w / 2;
  std::pair<double, double> hoeken[5] = {{r.links + h, r.onder + h}, {r.rechts - h, r.onder + h}, {r.rechts - h, r.boven - h},
                                         {r.links + h, r.boven - h}, {r.links + h, r.onder + h}};
  std::vector<std::vector<std::pair<double, double>>> lijnen;
  size_t i = 0;
  double over = std::max(streep[0], 0.0);
  bool aan = true;
  for (int z = 0; z < 4; ++z) {
    auto [ax, ay] = hoeken[z];
    auto [bx, by] = hoeken[z + 1];
    double lengte = std::hypot(bx - ax, by - ay), pos = 0;
    while (pos < lengte && lijnen.size() < 10000) {
      double stap = std::min(over, lengte - pos);
      if (aan && stap > 0) {
        double t0 = pos / lengte, t1 = (pos + stap) / lengte;
        lijnen.push_back({apparaat(ax + (bx - ax) * t0, ay + (by - ay) * t0), apparaat(ax + (bx - ax) * t1, ay + (by - ay) * t1)});
      }
      pos += stap;
      over -= stap;
      if (over <= 1e-9) {
        i = (i + 1) % streep.size();
        over = std::max(streep[i], 0.0);
        aan = !aan;
      }
    }
  }
  double schaal = std::sqrt(std::fabs(naar_apparaat.a * naar_apparaat.d - naar_apparaat.b * naar_apparaat.c));
  strijk(doek, lijnen, w * schaal, k, 1);
}

void teken_annotaties(Doek& doek, Document& doc, const PaginaInfo& p, const Matrix& naar_apparaat, bool widgets,
                      bool anderen) {
  auto annots = doc.in(p.dict, "Annots");
  if (!annots || annots->soort != Soort::Rij) return;
  for (auto& a0 : annots->rij) {
    auto a = doc.los(a0);
    if (!a || !a->is_woordenboek()) continue;
    auto sub = doc.in(a, "Subtype");
    bool is_widget = sub && sub->is_naam("Widget");
    if ((is_widget && !widgets) || (!is_widget && !anderen)) continue;
    if (sub && sub->is_naam("Popup")) continue;
    int f = naar_int(getal_van(doc.in(a, "F"), 0));
    if (f & (1 | 2 | 32)) continue;  // invisible, hidden, no view
    auto ap = doc.in(a, "AP");
    auto n = doc.in(ap, "N");
    ObjPtr stroom;
    if (n && n->soort == Soort::Stroom) stroom = n;
    else if (n && n->is_woordenboek()) {
      auto as = doc.in(a, "AS");
      if (as && as->soort == Soort::Naam) stroom = doc.in(n, as->tekst);
    }
    if (!stroom && sub && sub->is_naam("Link")) {
      teken_linkrand(doek, doc, a, naar_apparaat);
      continue;
    }
    if (!stroom || stroom->soort != Soort::Stroom) continue;
    Rechthoek rect, bbox;
    if (!rechthoek_van(doc, a->veld("Rect"), rect) || !rechthoek_van(doc, stroom->veld("BBox"), bbox)) continue;
    Matrix fm = matrix_van(doc, stroom->veld("Matrix"));
    // Map the transformed BBox onto Rect.
    double xs[4], ys[4];
    fm.pas_toe(bbox.links, bbox.onder, xs[0], ys[0]);
    fm.pas_toe(bbox.rechts, bbox.onder, xs[1], ys[1]);
    fm.pas_toe(bbox.links, bbox.boven, xs[2], ys[2]);
    fm.pas_toe(bbox.rechts, bbox.boven, xs[3], ys[3]);
    double bx0 = std::min({xs[0], xs[1], xs[2], xs[3]}), bx1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    double by0 = std::min({ys[0], ys[1], ys[2], ys[3]}), by1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    if (bx1 - bx0 <= 0 || by1 - by0 <= 0) continue;
    double sx = (rect.rechts - rect.links) / (bx1 - bx0), sy = (rect.boven - rect.onder) / (by1 - by0);
    Matrix a_m{sx, 0, 0, sy, rect.links - bx0 * sx, rect.onder - by0 * sy};
    Matrix ctm = fm.maal(a_m);
    auto data = pak_uit(doc, stroom);
    if (!data) continue;
    Inhoud inhoud;
    interpreteer(doc, *data, doc.in(stroom, "Resources"), ctm, inhoud, false, false);
    teken_inhoud(doek, doc, inhoud.tekeningen, naar_apparaat);
  }
}

}  // namespace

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

void teken_beelden_precies(bool aan) { beelden_precies = aan; }

bool decodeer_beeldobject(Document& doc, const ObjPtr& stroom, BitmapHandvat& uit) {
  // An image asked for by its page object is most often drawn next (its
  // page's pictures looked over before the page is drawn), so its pixels
  // are kept for that at once.
  auto px = bewaard_beeld(doc, stroom, nullptr, Kleur{}, true);
  if (!px || px->b <= 0 || px->h <= 0) return false;
  uit.breedte = px->b;
  uit.hoogte = px->h;
  uit.stride = px->b * 4;
  uit.formaat = 4;  // FPDFBitmap_BGRA
  // Red and blue trade places in one pass over whole pixels (in the
  // palette, for a picture kept by one), written into memory not cleared
  // first: the last bitmap destroyed's when it fits.
  const uint8_t* bron = px->pixels.data();
  const size_t grootte = px->palet.empty() ? px->pixels.size() : 4 * px->pixels.size();
  uit.eigen = herbruikte_buffer(grootte);
  if (uit.eigen.size() < grootte) uit.eigen = Pixelblok(grootte);
  uint8_t* doel = uit.eigen.data();
  if (!px->palet.empty()) {
    uint32_t bgra[256] = {};
    for (size_t i = 0; i < px->palet.size(); ++i) {
      const auto& c = px->palet[i];
      const uint8_t b[4] = {c[2], c[1], c[0], c[3]};
      std::memcpy(&bgra[i], b, 4);
    }
    for (size_t i = 0; i < px->pixels.size(); ++i) std::memcpy(doel + 4 * i, &bgra[bron[i]], 4);
  } else {
    // (The two never overlap, which lets the compiler do many at once.)
    const size_t n = px->pixels.size() / 4 * 4;
    const uint8_t* __restrict q = bron;
    uint8_t* __restrict z = doel;
    for (size_t i = 0; i < n; i += 4) z[i] = q[i + 2], z[i + 1] = q[i + 1], z[i + 2] = q[i], z[i + 3] = q[i + 3];
    std::copy(bron + n, bron + px->pixels.size(), doel + n);
  }
  uit.buffer = uit.eigen.data();
  return true;
}

}  // namespace pdfmotor
