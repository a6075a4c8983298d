// The canvas: the ways of laying a colour that are not inline in doek.h.
#include "pdfmotor/doek.h"

#include <cmath>
#include <cstring>

namespace pdfmotor {

// The parameters shadow the clip members of the same names, hence the this-> here; both ranges are
// half-open.
void Doek::meng_rechthoek(int x0, int y0, int x1, int y1, double r, double g, double b, double a) {
  x0 = std::max(x0, this->x0), x1 = std::min(x1, this->x1);
  y0 = std::max(y0, this->y0), y1 = std::min(y1, this->y1);
  // Written as !(a > 0) so that an alpha that is not a number is turned away too.
  if (x0 >= x1 || y0 >= y1 || !(a > 0)) return;
  // The opposite of rechtstreeks(): coverage, backdrop or group opacity may differ per pixel, so
  // meng must work out each one.
  if (masker || zacht || wijze != Mengwijze::Normaal || uitsparing || vorm) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) meng(x, y, r, g, b, a);
    return;
  }
  a = std::min(a, 1.0);
  const double rest = 1 - a;
  const size_t bpp = bm.formaat == FPDFBitmap_Gray ? 1 : bm.formaat == FPDFBitmap_BGR ? 3 : 4;
  // In the bitmap's byte order, blue first, and already multiplied by a. The fourth entry gives
  // alpha the same formula as the colours, which keeps the pixel premultiplied.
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

void Doek::over(double* p, double& ab, const Kleur& c, double a) const {
  Kleur onder{0, 0, 0};
  // Blending needs the plain colour, so the premultiplication is undone. At ab 0 black stands in,
  // and its blend result then weighs nothing.
  if (ab > 0) onder = {p[0] / ab, p[1] / ab, p[2] / ab};
  Kleur gemengd = meng_kleur(wijze, onder, c);
  const double s[3] = {c.r, c.g, c.b}, m[3] = {gemengd.r, gemengd.g, gemengd.b};
  // With p 0, ab 0.5, a 0.5, a source of 1 and a blend result of 0, this gives 0.5 * (0.5 * 1 +
  // 0.5 * 0) = 0.25.
  for (int i = 0; i < 3; ++i) p[i] = (1 - a) * p[i] + a * ((1 - ab) * s[i] + ab * std::clamp(m[i], 0.0, 1.0));
  // Must follow the loop, which needs the old ab; 0.5 and 0.5 make 0.75.
  ab = ab + a - ab * a;
}

// Checks no bounds itself: meng has already held x and y to the clip and multiplied the masks'
// coverage into a.
void Doek::meng_bijzonder(int x, int y, const Kleur& c, double a) {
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
    // An a of 0.3 at an opacity of 0.6 means half the pixel is covered.
    dekking = e > 0 ? std::min(1.0, a / e) : 0;
    double p0[3], a0;
    lees(uitsparing + static_cast<size_t>(y - uitsparing_y0) * uitsparing_stride +
             bpp * static_cast<size_t>(x - uitsparing_x0),
         p0, a0);
    // Laid at full opacity e; coverage comes in only below, as the share in which this result
    // replaces the old pixel.
    over(p0, a0, c, e);
    for (int i = 0; i < 3; ++i) p[i] = (1 - dekking) * p[i] + dekking * p0[i];
    ab = (1 - dekking) * ab + dekking * a0;
  } else {
    over(p, ab, c, a);
  }
  if (vorm) {
    uint8_t& v = vorm[static_cast<size_t>(y) * bm.breedte + x];
    // With v 51 (0.2) and a 0.5, the ordinary union is 0.6, stored as 153. In a knockout group,
    // dekking 0.5 and opacity 0.6 give 0.1 + 0.3 = 0.4, stored as 102.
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

// All four corners are mapped, since a rotation or skew can make any of them the outermost.
void naar_pixels(const Doek& doek, const Rechthoek& r, const Matrix& naar_apparaat, int& x0, int& y0, int& x1, int& y1) {
  double xs[4], ys[4];
  naar_apparaat.pas_toe(r.links, r.onder, xs[0], ys[0]);
  naar_apparaat.pas_toe(r.rechts, r.onder, xs[1], ys[1]);
  naar_apparaat.pas_toe(r.links, r.boven, xs[2], ys[2]);
  naar_apparaat.pas_toe(r.rechts, r.boven, xs[3], ys[3]);
  // A clip that is no number leaves nothing to draw.
  x0 = std::max(doek.x0, naar_int(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})), doek.x1));
  // Half-open: 10.2 to 19.1 becomes [10, 20). A rectangle outside the clip ends with x0 >= x1,
  // which callers must take as empty.
  x1 = std::min(doek.x1, naar_int(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})), doek.x0));
  y0 = std::max(doek.y0, naar_int(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})), doek.y1));
  y1 = std::min(doek.y1, naar_int(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})), doek.y0));
}

}  // namespace pdfmotor
