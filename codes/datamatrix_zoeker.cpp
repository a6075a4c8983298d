#include "codes/datamatrix_zoeker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "codes/datamatrix_codering.h"
#include "codes/datamatrix_symbool.h"
#include "codes/perspectief.h"

namespace {

double kruis(Punt o, Punt a, Punt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of a shape from the outermost pixel corners of its rows
// (links[r] to rechts[r] inclusive on row ymin + r; rechts[r] < 0 for a
// row without pixels): the corners counterclockwise in the sense of kruis,
// without points on a side, from the lowest x (then y) on. On each line of
// pixel corners only the outermost two can be corners of the hull, and they
// come in order of y already, so the monotone chain runs along y.
std::vector<Punt> omhulsel(const std::vector<int>& links, const std::vector<int>& rechts, int ymin) {
  std::vector<Punt> p;
  const std::size_t n = links.size();
  p.reserve(2 * n + 2);
  for (std::size_t lijn = 0; lijn <= n; ++lijn) {
    // Line `lijn` of corners: the top of row lijn and the bottom of row lijn - 1.
    int a = std::numeric_limits<int>::max(), e = std::numeric_limits<int>::min();
    for (std::size_t r : {lijn, lijn - 1}) {
      if (r >= n || rechts[r] < 0) continue;
      a = std::min(a, links[r]), e = std::max(e, rechts[r] + 1);
    }
    if (a > e) continue;
    const double y = double(ymin) + double(lijn);
    p.push_back({double(a), y});
    if (e != a) p.push_back({double(e), y});
  }
  if (p.size() < 3) return p;
  std::vector<Punt> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && kruis(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && kruis(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k > 1 ? k - 1 : k);
  // From the lowest x, then y.
  const auto eerste = std::min_element(h.begin(), h.end(), [](Punt a, Punt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::rotate(h.begin(), eerste, h.end());
  return h;
}

double oppervlak(const std::vector<Punt>& p) {
  double s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Punt& a = p[i];
    const Punt& b = p[(i + 1) % p.size()];
    s += a.x * b.y - a.y * b.x;
  }
  return s / 2;
}

// The four corners of the hull: the farthest pair, and on each side of
// their line the point farthest from it; in clockwise order on screen.
std::optional<std::array<Punt, 4>> vierhoek(const std::vector<Punt>& h) {
  if (h.size() < 4) return std::nullopt;
  std::size_t a = 0, b = 0;
  double beste = -1;
  for (std::size_t i = 0; i < h.size(); ++i)
    for (std::size_t j = i + 1; j < h.size(); ++j) {
      double d = (h[i].x - h[j].x) * (h[i].x - h[j].x) + (h[i].y - h[j].y) * (h[i].y - h[j].y);
      if (d > beste) beste = d, a = i, b = j;
    }
  double links = 0, rechts = 0;
  std::size_t l = a, r = a;
  for (std::size_t i = 0; i < h.size(); ++i) {
    double k = kruis(h[a], h[b], h[i]);
    if (k > links) links = k, l = i;
    if (k < rechts) rechts = k, r = i;
  }
  if (l == a || r == a) return std::nullopt;
  std::array<Punt, 4> q{h[a], h[l], h[b], h[r]};
  std::vector<Punt> v(q.begin(), q.end());
  if (oppervlak(v) < 0) std::swap(q[1], q[3]);
  return q;
}

// A side fitted to the outer edge of the dark modules along it: from
// outside, step in until dark; the shallowest hits lie on the symbol's edge
// (the clock track reaches it only with every other module).
struct Lijn {
  Punt p;
  double dx, dy;  // direction, unit length
};

// One row's stretch of a shape's pixels: x0 to x1 inclusive on row y.
struct Stuk {
  int y, x0, x1;
};

// The pixels of one shape, found in the picture itself: while this record
// lives, the shape's runs are marked 3 there (all other marked pixels are
// 2), and marked 2 again after. A mask of its own over the shape's box
// would be fresh memory as large as the picture for a shape that fills it.
struct Vorm {
  int x0, y0, breedte, hoogte;
  Bitbeeld& beeld;
  const std::vector<Stuk>& stukken;
  Vorm(Bitbeeld& b, const std::vector<Stuk>& runs, int xmin, int ymin, int xmax, int ymax)
      : x0(xmin), y0(ymin), breedte(xmax - xmin + 1), hoogte(ymax - ymin + 1), beeld(b), stukken(runs) {
    merk(3);
  }
  ~Vorm() { merk(2); }
  Vorm(const Vorm&) = delete;
  Vorm& operator=(const Vorm&) = delete;
  void merk(std::uint8_t waarde) {
    for (const Stuk& s : stukken)
      std::memset(beeld.pixels.data() + std::size_t(s.y) * beeld.breedte + std::size_t(s.x0), waarde,
                  std::size_t(s.x1 - s.x0 + 1));
  }
  bool in(int x, int y) const {
    return x >= x0 && y >= y0 && x - x0 < breedte && y - y0 < hoogte &&
           beeld.pixels[std::size_t(y) * beeld.breedte + std::size_t(x)] == 3;
  }
};

std::optional<Lijn> pas_zijde(const Vorm& b, Punt a, Punt c, double diepte_max) {
  double lengte = std::hypot(c.x - a.x, c.y - a.y);
  if (lengte < 4) return std::nullopt;
  double ux = (c.x - a.x) / lengte, uy = (c.y - a.y) / lengte;
  // Outward normal: corners run clockwise on screen, so outward is left of
  // the direction of travel.
  double nx = uy, ny = -ux;
  const int stappen = std::clamp(int(lengte), 8, 200);
  struct Treffer {
    double diepte;
    Punt p;
  };
  std::vector<Treffer> treffers;
  const double buiten = 2 + 0.3 * lengte;
  for (int s = 0; s < stappen; ++s) {
    double t = 0.08 + 0.84 * (s + 0.5) / stappen;
    Punt q{a.x + (c.x - a.x) * t + nx * buiten, a.y + (c.y - a.y) * t + ny * buiten};
    // Only where the walk crosses the shape's bounding box can it hit: the
    // steps before and after it (a pixel of room either way) are passed
    // over. The steps taken are the same halves as from the start.
    double van = 0, tot = buiten + diepte_max;
    auto binnen_vak = [&](double o, double richting, double laag, double hoog) {
      // p = o - richting * d must lie in [laag, hoog).
      if (richting == 0) {
        if (o < laag - 1 || o > hoog + 1) tot = -1;
        return;
      }
      double d1 = (o - hoog) / richting, d2 = (o - laag) / richting;
      if (d1 > d2) std::swap(d1, d2);
      van = std::max(van, d1 - 1);
      tot = std::min(tot, d2 + 1);
    };
    binnen_vak(q.x, nx, double(b.x0), double(b.x0 + b.breedte));
    binnen_vak(q.y, ny, double(b.y0), double(b.y0 + b.hoogte));
    if (!(van < tot)) continue;
    for (double d = 0.5 * std::floor(2 * van); d < tot; d += 0.5) {
      Punt p{q.x - nx * d, q.y - ny * d};
      if (b.in(int(std::floor(p.x)), int(std::floor(p.y)))) {
        treffers.push_back({d, p});
        break;
      }
    }
  }
  if (treffers.size() < 6) return std::nullopt;
  // In the side's own frame (u along it, v outwards) the edge is the outer
  // envelope of the hits: the dark modules of a clock track reach it, the
  // light ones leave hits deeper in. Of the envelope's lines, the one most
  // hits lie on wins; a least-squares fit through those hits finishes it.
  struct Uv {
    double u, v;
  };
  std::vector<Uv> uv;
  for (auto& t : treffers)
    uv.push_back({(t.p.x - a.x) * ux + (t.p.y - a.y) * uy, (t.p.x - a.x) * nx + (t.p.y - a.y) * ny});
  std::stable_sort(uv.begin(), uv.end(), [](const Uv& x, const Uv& y) { return x.u < y.u; });
  std::vector<Uv> omhul;
  for (const auto& p : uv) {
    while (omhul.size() >= 2) {
      const Uv& o = omhul[omhul.size() - 2];
      const Uv& q = omhul.back();
      if ((q.u - o.u) * (p.v - o.v) - (q.v - o.v) * (p.u - o.u) >= 0)
        omhul.pop_back();
      else
        break;
    }
    omhul.push_back(p);
  }
  const double marge = 0.75;
  int beste = -1;
  double helling = 0, snijding = 0;
  for (std::size_t i = 0; i + 1 < omhul.size(); ++i) {
    double du = omhul[i + 1].u - omhul[i].u;
    if (du < 1e-9) continue;
    double h = (omhul[i + 1].v - omhul[i].v) / du, c = omhul[i].v - h * omhul[i].u;
    if (std::fabs(h) > 0.35) continue;
    int op = 0;
    for (const auto& p : uv) op += p.v >= h * p.u + c - marge;
    if (op > beste) beste = op, helling = h, snijding = c;
  }
  if (beste < 3) return std::nullopt;
  double su = 0, sv = 0, suu = 0, suv = 0, n = 0;
  for (const auto& p : uv)
    if (p.v >= helling * p.u + snijding - marge) su += p.u, sv += p.v, suu += p.u * p.u, suv += p.u * p.v, ++n;
  double noemer = n * suu - su * su;
  if (n >= 3 && std::fabs(noemer) > 1e-9) {
    helling = (n * suv - su * sv) / noemer;
    snijding = (sv - helling * su) / n;
  }
  // Back to the picture; the hits are the first dark pixels, so the edge
  // lies half a pixel further out.
  double v0 = snijding + 0.5;
  Punt p0{a.x + nx * v0, a.y + ny * v0};
  double dx = ux + nx * helling, dy = uy + ny * helling, lengte_r = std::hypot(dx, dy);
  return Lijn{p0, dx / lengte_r, dy / lengte_r};
}

std::optional<Punt> snijpunt(const Lijn& a, const Lijn& b) {
  double det = a.dx * b.dy - a.dy * b.dx;
  if (std::fabs(det) < 1e-6) return std::nullopt;
  double t = ((b.p.x - a.p.x) * b.dy - (b.p.y - a.p.y) * b.dx) / det;
  return Punt{a.p.x + t * a.dx, a.p.y + t * a.dy};
}

bool donker_op(const Bitbeeld& b, const Perspectief& h, double x, double y) {
  return zwart_bij(b, h.naar(x, y));
}

// How well the finder L and the clock tracks of a size fit: the smaller of
// the two shares (solid sides, alternating sides), in thousandths.
long pasvorm(const Bitbeeld& b, const Perspectief& h, int rijen, int kolommen) {
  int vast = 0, vast_goed = 0, klok = 0, klok_goed = 0;
  for (int y = 0; y < rijen; ++y) {
    ++vast;
    vast_goed += donker_op(b, h, 0.5, y + 0.5);
    ++klok;
    klok_goed += donker_op(b, h, kolommen - 0.5, y + 0.5) == (y % 2 == 1);
  }
  for (int x = 0; x < kolommen; ++x) {
    ++vast;
    vast_goed += donker_op(b, h, x + 0.5, rijen - 0.5);
    ++klok;
    klok_goed += donker_op(b, h, x + 0.5, 0.5) == (x % 2 == 0);
  }
  return std::min(1000L * vast_goed / vast, 1000L * klok_goed / klok);
}

std::optional<Perspectief> kaart(const std::array<Punt, 4>& hoeken, int rijen, int kolommen) {
  std::array<Punt, 4> raster{Punt{0, 0}, Punt{double(kolommen), 0}, Punt{double(kolommen), double(rijen)},
                             Punt{0, double(rijen)}};
  return perspectief_tussen(raster, hoeken);
}

// Moves the corners a little at a time while the finder and clock tracks
// fit better: the outline of a blurred or noisy shape is only roughly the
// symbol's edge.
long verschuif_hoeken(const Bitbeeld& b, std::array<Punt, 4>& hoeken, int rijen, int kolommen, long score) {
  double module = std::hypot(hoeken[1].x - hoeken[0].x, hoeken[1].y - hoeken[0].y) / kolommen;
  for (double stap : {module / 2, module / 4}) {
    bool beter = true;
    for (int ronde = 0; beter && ronde < 6; ++ronde) {
      beter = false;
      for (std::size_t i = 0; i < 4; ++i)
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          auto proef = hoeken;
          proef[i].x += dx * stap;
          proef[i].y += dy * stap;
          auto h = kaart(proef, rijen, kolommen);
          if (!h) continue;
          long s = pasvorm(b, *h, rijen, kolommen);
          if (s > score) {
            score = s;
            hoeken = proef;
            beter = true;
          }
        }
    }
  }
  return score;
}

std::optional<DmVondst> lees_vierhoek(const Bitbeeld& b, const std::array<Punt, 4>& q, bool harder,
                                      Zoekbudget& budget) {
  struct Kandidaat {
    const DmMaat* maat;
    std::array<Punt, 4> hoeken;
    long score;
  };
  std::vector<Kandidaat> kandidaten;
  const auto maten = dm_maten();
  double zijde[4];
  for (int i = 0; i < 4; ++i) zijde[i] = std::hypot(q[(i + 1) % 4].x - q[i].x, q[(i + 1) % 4].y - q[i].y);
  for (int draai = 0; draai < 4; ++draai) {
    // Corner draai is the top left; the L is along the left and the bottom.
    std::array<Punt, 4> hoeken{q[draai], q[(draai + 1) % 4], q[(draai + 2) % 4], q[(draai + 3) % 4]};
    double breed = std::min(zijde[draai], zijde[(draai + 2) % 4]);
    double hoog = std::min(zijde[(draai + 1) % 4], zijde[(draai + 3) % 4]);
    for (const auto& maat : maten) {
      if (breed / maat.kolommen < 0.9 || hoog / maat.rijen < 0.9) continue;
      double verhouding = (breed / maat.kolommen) / (hoog / maat.rijen);
      if (verhouding > 1.6 || verhouding < 1 / 1.6) continue;
      auto h = kaart(hoeken, maat.rijen, maat.kolommen);
      if (!h) continue;
      long s = pasvorm(b, *h, maat.rijen, maat.kolommen);
      if (s >= 600) kandidaten.push_back({&maat, hoeken, s});
    }
  }
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const Kandidaat& x, const Kandidaat& y) { return x.score > y.score; });
  if (kandidaten.size() > (harder ? 3u : 2u)) kandidaten.resize(harder ? 3 : 2);
  const long drempel = harder ? 800 : 850;
  for (auto& k : kandidaten) {
    if (k.score < 1000) k.score = verschuif_hoeken(b, k.hoeken, k.maat->rijen, k.maat->kolommen, k.score);
  }
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const Kandidaat& x, const Kandidaat& y) { return x.score > y.score; });
  int geprobeerd = 0;
  for (const auto& k : kandidaten) {
    if (k.score < drempel || ++geprobeerd > 3 || !budget.neem()) break;
    auto h = kaart(k.hoeken, k.maat->rijen, k.maat->kolommen);
    if (!h) continue;
    Modulerooster r(k.maat->kolommen, k.maat->rijen);
    for (int y = 0; y < r.hoogte; ++y)
      for (int x = 0; x < r.breedte; ++x) r.zet(x, y, donker_op(b, *h, x + 0.5, y + 0.5));
    auto woorden = lees_dm_rooster(r);
    if (!woorden) continue;
    auto inhoud = lees_dm_codering(*woorden);
    if (!inhoud) continue;
    return DmVondst{inhoud->tekst, inhoud->gs1, h->naar(r.breedte / 2.0, r.hoogte / 2.0),
                    h->vlak(0, 0, r.breedte, r.hoogte)};
  }
  return std::nullopt;
}

// A quick look before the real work: two neighbouring sides dark nearly
// all along (the L) and the other two changing between light and dark (the
// clock tracks). Letters and bars seldom pass.
bool lijkt_op_datamatrix(const Bitbeeld& b, const std::array<Punt, 4>& q) {
  double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4;
  double donker[4];
  int wissels[4];
  for (int i = 0; i < 4; ++i) {
    const Punt a = q[std::size_t(i)], c = q[std::size_t((i + 1) % 4)];
    int d = 0, w = 0;
    bool vorige = false;
    const int n = 24;
    for (int k = 0; k < n; ++k) {
      double t = 0.15 + 0.7 * k / (n - 1);
      Punt p{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t};
      // A little towards the middle, onto the outer row of modules.
      double dx = cx - p.x, dy = cy - p.y, l = std::hypot(dx, dy);
      if (l > 0) p.x += dx / l * 1.2, p.y += dy / l * 1.2;
      bool z = zwart_bij(b, p);
      d += z;
      if (k > 0 && z != vorige) ++w;
      vorige = z;
    }
    donker[i] = d / double(n);
    wissels[i] = w;
  }
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4, k = (i + 2) % 4, l = (i + 3) % 4;
    if (donker[i] >= 0.7 && donker[j] >= 0.7 && wissels[k] >= 3 && wissels[l] >= 3) return true;
  }
  return false;
}

// A symbol of 144 x 144 modules has at most 72 dark runs on a row of
// pixels; filling a picture of 16 million pixels (the most the reader reads)
// it has no more than about 300,000.
constexpr std::size_t MAX_STUKKEN = std::size_t(1) << 20;

}  // namespace

std::vector<DmVondst> lees_datamatrix_codes(Bitbeeld& b, bool harder, Zoekbudget& budget) {
  std::vector<DmVondst> uit;
  const int w = int(b.breedte), hgt = int(b.hoogte);
  // Pixels already part of a shape are marked 2 in the picture itself; they
  // stay dark for the sampling.
  std::uint8_t* const beeld = b.pixels.data();
  std::vector<Stuk> stapel;  // runs whose neighbours are still to be looked at
  std::vector<Stuk> stukken;
  for (int y0 = 0; y0 < hgt; ++y0) {
    std::uint8_t* rij0 = beeld + std::size_t(y0) * std::size_t(w);
    for (int x0 = 0; x0 < w; ++x0) {
      // The next unmarked dark pixel of the row.
      const void* volgende = std::memchr(rij0 + x0, 1, std::size_t(w - x0));
      if (!volgende) break;
      x0 = int(static_cast<const std::uint8_t*>(volgende) - rij0);
      // One dark shape, eight-connected, as the runs of its rows.
      stukken.clear();
      stapel.clear();
      int xmin = x0, xmax = x0, ymin = y0, ymax = y0;
      std::size_t aantal = 0;
      // A shape that reaches the picture's edge is no candidate; nor is one
      // of more runs than the largest symbol has in the largest picture
      // read. Such a shape is still marked, but its runs are not kept.
      bool kandidaat = true;
      // Marks the dark run through (x, y), found along the row both ways;
      // gives where it ends.
      auto ontdek = [&](int x, int y) {
        std::uint8_t* r = beeld + std::size_t(y) * std::size_t(w);
        int a = x, e = x;
        while (a > 0 && r[a - 1] == 1) --a;
        // Eight at a time: the first byte that is not 1 ends the run.
        while (e + 9 <= w) {
          std::uint64_t acht;
          std::memcpy(&acht, r + e + 1, 8);
          if (const std::uint64_t anders = acht ^ 0x0101010101010101ull) {
            e += std::countr_zero(anders) / 8;
            break;
          }
          e += 8;
        }
        while (e + 1 < w && r[e + 1] == 1) ++e;
        std::memset(r + a, 2, std::size_t(e - a + 1));
        const Stuk s{y, a, e};
        stapel.push_back(s);
        if (!kandidaat) return e;
        stukken.push_back(s);
        aantal += std::size_t(e - a + 1);
        xmin = std::min(xmin, a), xmax = std::max(xmax, e), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        kandidaat = xmin > 0 && ymin > 0 && xmax < w - 1 && ymax < hgt - 1 && stukken.size() <= MAX_STUKKEN;
        return e;
      };
      ontdek(x0, y0);
      while (!stapel.empty()) {
        const Stuk s = stapel.back();
        stapel.pop_back();
        // The rows above and below, one pixel further each way (diagonal
        // neighbours count): every unmarked dark run there joins.
        for (int ny : {s.y - 1, s.y + 1}) {
          if (ny < 0 || ny >= hgt) continue;
          const std::uint8_t* r = beeld + std::size_t(ny) * std::size_t(w);
          const int e = std::min(w - 1, s.x1 + 1);
          for (int x = std::max(0, s.x0 - 1); x <= e; ++x) {
            const void* een = std::memchr(r + x, 1, std::size_t(e - x + 1));
            if (!een) break;
            x = ontdek(int(static_cast<const std::uint8_t*>(een) - r), ny);
          }
        }
      }
      if (!kandidaat) continue;
      const int bw = xmax - xmin + 1, bh = ymax - ymin + 1;
      if (bw < 12 || bh < 12 || aantal < 40) continue;
      if (budget.pogingen <= 0) return uit;
      // The outline: each row's outermost pixel corners.
      std::vector<int> links(std::size_t(bh), w), rechts(std::size_t(bh), -1);
      for (const Stuk& s : stukken) {
        auto r = std::size_t(s.y - ymin);
        links[r] = std::min(links[r], s.x0);
        rechts[r] = std::max(rechts[r], s.x1);
      }
      auto h = omhulsel(links, rechts, ymin);
      auto q = vierhoek(h);
      if (!q) continue;
      std::vector<Punt> qv(q->begin(), q->end());
      double a_vier = oppervlak(qv), a_hull = std::fabs(oppervlak(h));
      if (a_vier <= 0 || a_vier < 0.85 * a_hull) continue;
      double vulling = double(aantal) / a_vier;
      if (vulling < 0.25 || vulling > 0.9) continue;
      // Sides no more than 4:1 apart (the longest rectangle is 48 x 16).
      double z[4];
      for (int i = 0; i < 4; ++i) z[i] = std::hypot((*q)[(i + 1) % 4].x - (*q)[i].x, (*q)[(i + 1) % 4].y - (*q)[i].y);
      if (*std::max_element(z, z + 4) > 4.5 * *std::min_element(z, z + 4)) continue;
      if (!lijkt_op_datamatrix(b, *q)) continue;
      if (!budget.neem()) return uit;
      // Sides fitted to the edge; their crossings are the corners. Then the
      // outline's own corners.
      const double kort = *std::min_element(z, z + 4);
      std::vector<std::array<Punt, 4>> pogingen;
      {
        const Vorm vorm(b, stukken, xmin, ymin, xmax, ymax);
        std::array<Punt, 4> hoeken = *q;
        bool goed = true;
        for (int herhaal = 0; herhaal < 2 && goed; ++herhaal) {
          std::array<std::optional<Lijn>, 4> lijnen;
          for (int i = 0; i < 4 && goed; ++i) {
            lijnen[std::size_t(i)] =
                pas_zijde(vorm, hoeken[std::size_t(i)], hoeken[std::size_t((i + 1) % 4)], 0.3 * kort);
            goed = lijnen[std::size_t(i)].has_value();
          }
          std::array<Punt, 4> nieuw;
          for (int i = 0; i < 4 && goed; ++i) {
            auto s = snijpunt(*lijnen[std::size_t((i + 3) % 4)], *lijnen[std::size_t(i)]);
            goed = s && std::hypot(s->x - (*q)[std::size_t(i)].x, s->y - (*q)[std::size_t(i)].y) < 0.5 * kort + 2;
            if (goed) nieuw[std::size_t(i)] = *s;
          }
          if (goed) hoeken = nieuw;
        }
        if (goed) pogingen.push_back(hoeken);
      }
      pogingen.push_back(*q);
      for (const auto& hoeken : pogingen) {
        if (auto v = lees_vierhoek(b, hoeken, harder, budget)) {
          uit.push_back(std::move(*v));
          break;
        }
      }
      if (uit.size() >= 32) return uit;
    }
  }
  return uit;
}
