#pragma once
// What the finders of answer places share: reading the grey page pixel by
// pixel (white off the page), pixel indexes from floats, the boxes of
// recognised lines and words, and the top edges of drawn boxes. Inline, as
// the finders call them for every pixel they scan.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "documenten/ocr.h"
#include "invullen/plat.h"

namespace antwoordplekken {

inline constexpr std::size_t GROOTST = std::numeric_limits<std::size_t>::max();

// A float as a pixel index: the fraction dropped, negative and NaN 0, beyond
// the range the largest value.
inline std::size_t afgekapt(float v) {
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551616.0f) return GROOTST;
  return static_cast<std::size_t>(v);
}

inline std::size_t plus(std::size_t a, std::size_t b) { return a > GROOTST - b ? GROOTST : a + b; }

// Order of floats with NaN after every number, so that sorting stays sound.
inline bool voor(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// The grey of a pixel; white off the page (an image shorter than its size
// is light beyond its bytes).
inline unsigned grijs(const Grijsbeeld& b, std::size_t c, std::size_t r) {
  if (c >= b.breedte || r >= b.hoogte) return 255;
  const std::size_t i = r * b.breedte + c;
  return i < b.pixels.size() ? b.pixels[i] : 255u;
}

inline bool donker(const Grijsbeeld& b, std::size_t c, std::size_t r) { return grijs(b, c, r) < 140; }

// The dark share of the rectangle of columns c0 .. c1 - 1 and rows r0 ..
// r1 - 1 (parts past the page left out; an empty one has none).
inline double donker_deel(const Grijsbeeld& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  c1 = std::min<std::size_t>(c1, beeld.breedte), r1 = std::min<std::size_t>(r1, beeld.hoogte);
  if (c0 >= c1 || r0 >= r1) return 0;
  std::size_t d = 0;
  for (std::size_t rr = r0; rr < r1; ++rr)
    for (std::size_t c = c0; c < c1; ++c) d += donker(beeld, c, rr);
  return static_cast<double>(d) / static_cast<double>((c1 - c0) * (r1 - r0));
}

// Whether that rectangle is less than 8 % dark.
inline bool leeg(const Grijsbeeld& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  return donker_deel(beeld, c0, c1, r0, r1) < 0.08;
}

inline float onderkant(const OcrRegel& r) { return r.y + r.hoogte; }
inline float midden(const OcrRegel& r) { return r.y + r.hoogte / 2; }
inline float rechts(const OcrWoord& w) { return w.x + w.breedte; }

// A top edge that starts at column x of row y: dark on this row or the next,
// as blur and noise on a low-resolution scan spread a thin edge over two
// rows and break each. Its length (0 when none starts at x) and whether it
// touches row y, as it must. With gaten, a gap of up to that many columns
// light on both rows is part of the edge when the edge goes on past it, as
// the grain of a photo breaks a thin edge.
struct Bovenrand {
  std::size_t lengte = 0;
  bool op_rij = false;
};
// The edge b from column x followed on over gaps of up to `gaten` columns:
// the edge that bovenrand_vanaf(beeld, x, y, gaten) gives, without walking
// again the part of it that b already holds.
inline Bovenrand verleng_bovenrand(const Grijsbeeld& beeld, std::size_t x, std::size_t y, Bovenrand b,
                                   std::size_t gaten) {
  const auto rand = [&](std::size_t c) { return donker(beeld, c, y) || donker(beeld, c, y + 1); };
  if (b.lengte == 0) return b;
  for (;;) {
    for (; rand(x + b.lengte); ++b.lengte) b.op_rij = b.op_rij || donker(beeld, x + b.lengte, y);
    std::size_t gat = 1;
    while (gat <= gaten && !rand(x + b.lengte + gat)) ++gat;
    if (gat > gaten) return b;
    b.lengte += gat;
  }
}

inline Bovenrand bovenrand_vanaf(const Grijsbeeld& beeld, std::size_t x, std::size_t y, std::size_t gaten = 0) {
  const auto rand = [&](std::size_t c) { return donker(beeld, c, y) || donker(beeld, c, y + 1); };
  if (!rand(x) || (x > 0 && rand(x - 1))) return {};
  Bovenrand b;
  b.lengte = 1;
  b.op_rij = donker(beeld, x, y);
  return verleng_bovenrand(beeld, x, y, b, gaten);
}

// Whether a place is a row of boxes that holds the stretch x0 .. x1 of the
// rows boven .. onder: its middle within the row, its rows overlapping.
inline bool in_kam(const Plek& p, float x0, float x1, float boven, float onder) {
  const float m = (x0 + x1) / 2;
  return !p.kam.empty() && m > p.x && m < p.x + p.breedte && boven < p.onder && onder > p.onder - p.hoogte;
}

}  // namespace antwoordplekken
