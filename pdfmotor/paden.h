// Paths on the device: flattened into polygons, their coverage per pixel
// (exact, or on sub-rows where a stroke's overlapping pieces must count as
// their union), filled onto a canvas, and stroked with widths, joins, caps
// and dashes.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pdfmotor/doek.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

using Veelhoeken = std::vector<std::vector<std::pair<double, double>>>;

// What a stroke needs to know of the lines plat_pad makes: whether each
// was closed, and which of its points lie within a curve (where the pieces
// meet smoothly, not at a corner of the path).
struct LijnVorm {
  std::vector<bool> gesloten;
  std::vector<std::vector<uint8_t>> glad;
};

// The path through m as lines. Curves become lines of about three pixels
// each (2 to 64 per curve); with a tolerance, as many lines as keep every
// point of the curve within that distance of them (small glyphs, whose
// curves are short but must keep their area).
void plat_pad(const std::vector<PadDeel>& pad, const Matrix& m, Veelhoeken& uit, double tolerantie = 0,
              LijnVorm* vorm = nullptr);

// The exact share of each pixel of [gx0, gx1) x [gy0, gy1) that lies inside
// the polygons; per(x, y, d) gets every pixel with coverage d > 0. Each edge
// adds its signed area to the pixels it crosses and its height to all
// pixels right of it; a row's running sum is then the winding weighted
// coverage, which the rule turns into coverage (nonzero: at most 1, even-odd:
// folded), as the reference's rasteriser does. (Defined below, and laid
// into each caller, so that per is worked out within its loop.)
template <class Per>
[[gnu::always_inline]] inline void rasteriseer(const Veelhoeken& veelhoeken, bool evenoneven, int gx0, int gy0, int gx1,
                                               int gy1, Per&& per);

// Where a fill's colour comes from when it is not one colour: a shading or a
// tiling pattern, asked per device pixel.
struct Verf {
  virtual ~Verf() = default;
  virtual bool kleur(int x, int y, Kleur& k, double& a) const = 0;
};

// Fills the polygons with exact coverage; a stroke's overlapping pieces
// (rijen) on sub rows, so that their union counts.
void vul(Doek& doek, const Veelhoeken& veelhoeken, bool evenoneven, Kleur k, double alpha, const Verf* verf = nullptr,
         bool rijen = false);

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
            const LijnVorm* vorm0 = nullptr, const Lijnstijl& stijl = {}, const Matrix* pen = nullptr);

// The pen of a stroke whose page is scaled more one way than the other on
// the device (or skewed), as the reference strokes it: in the user space
// scaled evenly by s, the larger of the matrix's a and b, where the line is
// at least as wide as the mean of one unit across each axis on the device;
// the rest of the matrix (its map to the device) is the pen. Then breedte
// is the width in that space and schaal what a page-space length is there
// (for dashes). None when the matrix keeps shapes, and the stroke is drawn
// on the device as it is.
std::optional<Matrix> scheve_pen(const Tekening& t, const Matrix& naar_apparaat, double& breedte, double& schaal);

// A rectangle with sides along the device's axes, as one polygon (its first
// corner may come again at the end, once or twice).
bool is_apparaat_rechthoek(const Veelhoeken& v, double& x0, double& y0, double& x1, double& y1);

// The whole pixels [p0, p1) a filled rectangle's side from a to b (device
// space) covers, as the reference fills rectangles without anti-aliasing:
// every pixel the side touches, but no more pixels than its length rounded
// up (at least one): the pixel at the end that the side covers least is
// left out, the last one on a tie. Worked in float as the reference does.
bool hele_pixels(double a, double b, int& p0, int& p1);

// ---- The rasteriser's edges, and its template ----

struct Rand {
  double xa, ya, xb, yb;
  int richting;
};

// The polygons' edges that are not level, each pointing down with its
// winding, sorted by their top; and the pixel rows [ry0, ry1) and columns
// [rx0, rx1) of [gx0, gx1) x [gy0, gy1) they can cover. False when there is
// nothing to draw: no such edge, too many, a point that is not finite, or
// no pixel of the rectangle within reach.
bool randen_in(const Veelhoeken& veelhoeken, int gx0, int gy0, int gx1, int gy1, std::vector<Rand>& randen, int& ry0,
               int& ry1, int& rx0, int& rx1);

template <class Per>
inline void rasteriseer(const Veelhoeken& veelhoeken, bool evenoneven, int gx0, int gy0, int gx1, int gy1, Per&& per) {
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


}  // namespace pdfmotor
