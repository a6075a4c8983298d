#include "codes/vinderkaart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int STRALEN = 64;  // rays cast from a finder's centre, a multiple of 4


// Where a ray from the centre leaves the finder's outer dark ring: dark
// centre, light ring, dark ring, then light. None when the ray sees
// something else within reach.
std::optional<Punt> rand_langs(const Bitbeeld& b, Punt c, double hoek, double module) {
  const double dx = std::cos(hoek), dy = std::sin(hoek);
  const double stap = std::max(0.35, module / 8);
  const double max = module * 6.5;
  int fase = 0;  // 0 centre, 1 light ring, 2 dark ring
  for (double t = 0; t < max; t += stap) {
    const bool z = punt_donker(b, {c.x + t * dx, c.y + t * dy});
    if (fase == 0 && !z) {
      if (t < module) return std::nullopt;
      fase = 1;
    } else if (fase == 1 && z) {
      fase = 2;
    } else if (fase == 2 && !z) {
      if (t < 2.5 * module) return std::nullopt;
      return Punt{c.x + (t - stap / 2) * dx, c.y + (t - stap / 2) * dy};
    }
  }
  return std::nullopt;
}

struct Lijn {
  Punt p;     // a point on it
  double dx, dy;  // its direction (unit)
};

// The least-squares line through points (at least three).
std::optional<Lijn> lijn_door(const std::vector<Punt>& punten) {
  if (punten.size() < 3) return std::nullopt;
  double mx = 0, my = 0;
  for (const auto& p : punten) mx += p.x, my += p.y;
  mx /= double(punten.size());
  my /= double(punten.size());
  double sxx = 0, sxy = 0, syy = 0;
  for (const auto& p : punten) {
    sxx += (p.x - mx) * (p.x - mx);
    sxy += (p.x - mx) * (p.y - my);
    syy += (p.y - my) * (p.y - my);
  }
  const double hoek = 0.5 * std::atan2(2 * sxy, sxx - syy);
  return Lijn{{mx, my}, std::cos(hoek), std::sin(hoek)};
}

std::optional<Punt> snijpunt(const Lijn& a, const Lijn& c) {
  const double d = a.dx * c.dy - a.dy * c.dx;
  if (std::fabs(d) < 0.2) return std::nullopt;  // nearly parallel: not a square's corner
  const double t = ((c.p.x - a.p.x) * c.dy - (c.p.y - a.p.y) * c.dx) / d;
  return Punt{a.p.x + t * a.dx, a.p.y + t * a.dy};
}

// Where the rays from a finder's centre leave its outer ring, and the ray
// nearest one corner: the rays reach farthest at the corners.
struct Stralen {
  std::array<std::optional<Punt>, STRALEN> rand;
  int hoek = 0;  // a corner's ray; the others are a quarter apart
};

std::optional<Stralen> stralen_van(const Bitbeeld& b, const Vinderpatroon& f) {
  Stralen s;
  std::array<double, STRALEN> r{};
  int gevonden = 0;
  for (int i = 0; i < STRALEN; ++i) {
    s.rand[std::size_t(i)] = rand_langs(b, f.midden, 2 * PI * i / STRALEN, f.module);
    if (s.rand[std::size_t(i)]) {
      r[std::size_t(i)] = std::hypot(s.rand[std::size_t(i)]->x - f.midden.x, s.rand[std::size_t(i)]->y - f.midden.y);
      ++gevonden;
    }
  }
  if (gevonden < STRALEN * 3 / 4) return std::nullopt;
  double beste_som = -1;
  for (int k = 0; k < STRALEN / 4; ++k) {
    double som = 0;
    for (int q = 0; q < 4; ++q) som += r[std::size_t(k + q * STRALEN / 4)];
    if (som > beste_som) beste_som = som, s.hoek = k;
  }
  return s;
}

// The finder's four outer corners in the order of increasing angle around
// its centre (clockwise on the picture), from the sides fitted as lines.
// Two opposite corners touch the timing patterns, whose first dark module
// blur may join to the ring: points far off a side's first fit are left
// out of the second.
std::optional<std::array<Punt, 4>> hoeken_van(const Stralen& s, const Vinderpatroon& f) {
  constexpr int KWART = STRALEN / 4;
  std::array<Lijn, 4> zijden;
  for (int q = 0; q < 4; ++q) {
    // Side q runs from corner q to corner q + 1.
    std::vector<Punt> punten;
    for (int j = 3; j <= KWART - 3; ++j) {
      const auto& p = s.rand[std::size_t((s.hoek + q * KWART + j) % STRALEN)];
      if (!p) continue;
      punten.push_back(*p);
    }
    auto l = lijn_door(punten);
    if (!l) return std::nullopt;
    std::vector<Punt> dichtbij;
    for (const auto& p : punten)
      if (std::fabs((p.x - l->p.x) * l->dy - (p.y - l->p.y) * l->dx) < 0.4 * f.module) dichtbij.push_back(p);
    if (auto l2 = lijn_door(dichtbij)) l = l2;
    zijden[std::size_t(q)] = *l;
  }
  std::array<Punt, 4> hoeken;
  for (int q = 0; q < 4; ++q) {
    // Corner q lies between side q - 1 and side q.
    auto p = snijpunt(zijden[std::size_t((q + 3) % 4)], zijden[std::size_t(q)]);
    if (!p) return std::nullopt;
    const double d = std::hypot(p->x - f.midden.x, p->y - f.midden.y);
    if (d > 7 * f.module || d < 3 * f.module) return std::nullopt;
    hoeken[std::size_t(q)] = *p;
  }
  return hoeken;
}

}  // namespace

bool punt_donker(const Bitbeeld& b, Punt p) { return zwart_bij(b, p); }

bool module_donker(const Bitbeeld& b, const Perspectief& h, double x, double y) {
  return punt_donker(b, h.naar(x + 0.5, y + 0.5));
}

std::optional<std::array<Punt, 4>> vinderhoeken(const Bitbeeld& b, const Vinderpatroon& f) {
  auto stralen = stralen_van(b, f);
  if (!stralen) return std::nullopt;
  return hoeken_van(*stralen, f);
}

std::array<std::optional<Perspectief>, 4> vinderkaarten(const std::array<Punt, 4>& hoeken, const Vinderpatroon& f) {
  // The finder is small: a parallelogram fitted to its corners and centre
  // is near enough, and one corner found badly sways it less.
  const std::array<Punt, 4> finder{Punt{0, 0}, Punt{7, 0}, Punt{7, 7}, Punt{0, 7}};
  std::array<std::optional<Perspectief>, 4> uit;
  for (int draai = 0; draai < 4; ++draai) {
    std::vector<Punt> van(finder.begin(), finder.end()), naar;
    for (int q = 0; q < 4; ++q) naar.push_back(hoeken[std::size_t((q + draai) % 4)]);
    van.push_back({3.5, 3.5});
    naar.push_back(f.midden);
    uit[std::size_t(draai)] = affien_passend(van, naar);
  }
  return uit;
}

// The map stretched about the finder's centre by sx along the top row and
// sy down the left column.
std::vector<Perspectief> passende_vinderkaarten(const Bitbeeld& b, const Vinderpatroon& f,
                                                int (*score)(const Bitbeeld&, const Perspectief&), int minimum) {
  auto hoeken = vinderhoeken(b, f);
  if (!hoeken) return {};
  struct Stand {
    int score;
    Perspectief kaart;
  };
  std::vector<Stand> standen;
  for (const auto& h : vinderkaarten(*hoeken, f)) {
    if (!h) continue;
    const int s = score(b, *h);
    if (s >= minimum) standen.push_back({s, *h});
  }
  std::stable_sort(standen.begin(), standen.end(), [](const Stand& a, const Stand& c) { return a.score > c.score; });
  std::vector<Perspectief> uit;
  for (const auto& s : standen) uit.push_back(s.kaart);
  return uit;
}

Perspectief gerekt(const Perspectief& g, double sx, double sy) {
  const double cx = 3.5 * (1 - sx), cy = 3.5 * (1 - sy);
  Perspectief h = g;
  h.a13 += g.a11 * cx + g.a12 * cy, h.a23 += g.a21 * cx + g.a22 * cy, h.a33 += g.a31 * cx + g.a32 * cy;
  h.a11 *= sx, h.a21 *= sx, h.a31 *= sx;
  h.a12 *= sy, h.a22 *= sy, h.a32 *= sy;
  return h;
}

std::optional<Modulerooster> bemonster_rooster(const Bitbeeld& b, const Perspectief& h, int breedte, int hoogte) {
  Modulerooster r(breedte, hoogte);
  for (int y = 0; y < hoogte; ++y)
    for (int x = 0; x < breedte; ++x) {
      const Punt p = h.naar(x + 0.5, y + 0.5);
      if (!(p.x >= 0 && p.y >= 0 && p.x < b.breedte && p.y < b.hoogte)) return std::nullopt;
      r.zet(x, y, b.zwart(int(p.x), int(p.y)));
    }
  return r;
}

