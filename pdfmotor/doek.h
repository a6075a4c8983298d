// The canvas that drawings land on: a bitmap (BGRA ones premultiplied)
// within a clip, under a clipping path's and a soft mask's coverage, with a
// blend mode and the bookkeeping of transparency groups; and how a colour
// is laid over one of its pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdfmotor/bitmapsoorten.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/mengen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

// A channel value rounded to a byte; the library call of std::lround cost a
// fifth of a page's drawing time.
inline uint8_t naar_byte(double v) {
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<uint8_t>(v + 0.5);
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

  // A colour with alpha a over pixel (x, y), within the clip, the clipping
  // path and the soft mask, by the blend mode and the group's bookkeeping.
  void meng(int x, int y, double r, double g, double b, double a);

  size_t bytes_per_pixel() const { return bm.formaat == FPDFBitmap_Gray ? 1 : bm.formaat == FPDFBitmap_BGR ? 3 : 4; }

  // As meng, for a pixel (x, y) within the clip, by a caller that asked
  // rechtstreeks() and bytes_per_pixel() once: on a plain canvas the colour
  // goes straight over the pixel there, in row rij.
  void meng_in_rij(bool rechtstreeks, uint8_t* rij, size_t bpp, int x, int y, double r, double g, double b, double a);

  // Whether meng puts a colour straight over the bitmap's pixel: no
  // clipping path, soft mask, blend mode or group bookkeeping in between.
  bool rechtstreeks() const {
    return !masker && !zacht && wijze == Mengwijze::Normaal && !uitsparing && !vorm;
  }

  // A colour over the pixel at p with alpha a in (0, 1] (a rechtstreeks
  // canvas, bpp bytes a pixel). Where a is 1 what lay there adds nothing
  // (its share is an exact zero), so it is not read.
  static void leg(uint8_t* p, size_t bpp, double r, double g, double b, double a);

  // meng over every pixel of [x0, x1) x [y0, y1) with one colour and alpha;
  // in the plain case the colour's share is worked out once.
  void meng_rechthoek(int x0, int y0, int x1, int y1, double r, double g, double b, double a);

  // A colour over one pixel (premultiplied, with its alpha) by the blend
  // mode: where the backdrop is partly transparent the colour shows through
  // as it is.
  void over(double* p, double& ab, const Kleur& c, double a) const;

  // meng beyond the Normal mode over the pixel before it.
  void meng_bijzonder(int x, int y, const Kleur& c, double a);
};

// A rectangle of page space in device pixels, rounded outwards and within
// the canvas's clip.
void naar_pixels(const Doek& doek, const Rechthoek& r, const Matrix& naar_apparaat, int& x0, int& y0, int& x1, int& y1);

// ---- The functions every drawing lays its pixels with, inline ----

inline void Doek::meng(int x, int y, double r, double g, double b, double a) {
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

inline void Doek::meng_in_rij(bool rechtstreeks, uint8_t* rij, size_t bpp, int x, int y, double r, double g, double b,
                              double a) {
  if (!rechtstreeks)
    meng(x, y, r, g, b, a);
  else if (a > 0)
    leg(rij + bpp * static_cast<size_t>(x), bpp, r, g, b, std::min(a, 1.0));
}

inline void Doek::leg(uint8_t* p, size_t bpp, double r, double g, double b, double a) {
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

}  // namespace pdfmotor
