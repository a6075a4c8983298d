// Paths on the device: flattening, the rasteriser of sub-rows that strokes
// fill with, fills, and strokes with their dashes, joins and caps.
#include "pdfmotor/paden.h"

#include <numbers>

namespace pdfmotor {

namespace {

// The coverage of the area inside the polygons (by the rule) in each pixel
// of the rectangle [gx0, gx1) x [gy0, gy1), sampled on sub rows a pixel
// (exact across); per(x, y, d) gets every pixel with coverage d > 0. Where
// pieces overlap, their union counts, which strokes of many pieces need.
// (Laid into its caller, as rasteriseer is.)
template <class Per>
[[gnu::always_inline]] inline void rasteriseer_rijen(const Veelhoeken& veelhoeken, bool evenoneven, int gx0, int gy0,
                                                     int gx1, int gy1, Per&& per, const int sub) {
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

}  // namespace

void plat_pad(const std::vector<PadDeel>& pad, const Matrix& m, Veelhoeken& uit, double tolerantie, LijnVorm* vorm) {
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

bool randen_in(const Veelhoeken& veelhoeken, int gx0, int gy0, int gx1, int gy1, std::vector<Rand>& randen, int& ry0,
               int& ry1, int& rx0, int& rx1) {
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

void vul(Doek& doek, const Veelhoeken& veelhoeken, bool evenoneven, Kleur k, double alpha, const Verf* verf, bool rijen) {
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

void strijk(Doek& doek, const Veelhoeken& lijnen_apparaat, double dikte, Kleur k, double alpha, const Verf* verf,
            const LijnVorm* vorm0, const Lijnstijl& stijl, const Matrix* pen) {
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

}  // namespace pdfmotor
