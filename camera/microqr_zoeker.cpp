#include "camera/microqr_zoeker.h"

#include <array>
#include <cmath>
#include <optional>

#include "camera/microqr_symbool.h"
#include "camera/modulerooster.h"
#include "camera/perspectief.h"
#include "camera/qr_segmenten.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int STRALEN = 64;  // rays cast from a finder's centre, a multiple of 4

bool donker(const Bitbeeld& b, Punt p) { return b.zwart(int(std::floor(p.x)), int(std::floor(p.y))); }

// Where a ray from the centre leaves the finder's outer dark ring: dark
// centre, light ring, dark ring, then light. None when the ray sees
// something else within reach.
std::optional<Punt> rand_langs(const Bitbeeld& b, Punt c, double hoek, double module) {
  const double dx = std::cos(hoek), dy = std::sin(hoek);
  const double stap = std::max(0.35, module / 8);
  const double max = module * 6.5;
  int fase = 0;  // 0 centre, 1 light ring, 2 dark ring
  for (double t = 0; t < max; t += stap) {
    const bool z = donker(b, {c.x + t * dx, c.y + t * dy});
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

// The finder's four outer corners in the order of increasing angle around
// its centre (clockwise on the picture): the rays reach farthest at the
// corners, and the sides between them are fitted as lines.
std::optional<std::array<Punt, 4>> hoeken_van(const Bitbeeld& b, const Vinderpatroon& f) {
  std::array<std::optional<Punt>, STRALEN> rand;
  std::array<double, STRALEN> r{};
  int gevonden = 0;
  for (int i = 0; i < STRALEN; ++i) {
    rand[std::size_t(i)] = rand_langs(b, f.midden, 2 * PI * i / STRALEN, f.module);
    if (rand[std::size_t(i)]) {
      r[std::size_t(i)] = std::hypot(rand[std::size_t(i)]->x - f.midden.x, rand[std::size_t(i)]->y - f.midden.y);
      ++gevonden;
    }
  }
  if (gevonden < STRALEN * 3 / 4) return std::nullopt;
  constexpr int KWART = STRALEN / 4;
  int beste = 0;
  double beste_som = -1;
  for (int k = 0; k < KWART; ++k) {
    double som = 0;
    for (int q = 0; q < 4; ++q) som += r[std::size_t(k + q * KWART)];
    if (som > beste_som) beste_som = som, beste = k;
  }
  // The sides: the rays between two corners, away from both.
  std::array<Lijn, 4> zijden;
  for (int q = 0; q < 4; ++q) {
    std::vector<Punt> punten;
    for (int j = 3; j <= KWART - 3; ++j) {
      const auto& p = rand[std::size_t((beste + q * KWART + j) % STRALEN)];
      if (p) punten.push_back(*p);
    }
    auto l = lijn_door(punten);
    if (!l) return std::nullopt;
    zijden[std::size_t(q)] = *l;
  }
  std::array<Punt, 4> hoeken;
  for (int q = 0; q < 4; ++q) {
    // Corner q lies between side q - 1 and side q.
    auto s = snijpunt(zijden[std::size_t((q + 3) % 4)], zijden[std::size_t(q)]);
    if (!s) return std::nullopt;
    const double d = std::hypot(s->x - f.midden.x, s->y - f.midden.y);
    if (d > 7 * f.module || d < 3 * f.module) return std::nullopt;
    hoeken[std::size_t(q)] = *s;
  }
  return hoeken;
}

bool module_donker(const Bitbeeld& b, const Perspectief& h, double x, double y) {
  return donker(b, h.naar(x + 0.5, y + 0.5));
}

// How well a map agrees with what lies around a Micro QR finder: the
// separator, the first timing modules and the quiet zone above and left.
int hoekscore(const Bitbeeld& b, const Perspectief& h) {
  int goed = 0;
  for (int k = 0; k <= 7; ++k) {
    goed += !module_donker(b, h, 7, k);
    goed += !module_donker(b, h, k, 7);
  }
  for (int k = 8; k <= 10; ++k) {
    goed += module_donker(b, h, k, 0) == (k % 2 == 0);
    goed += module_donker(b, h, 0, k) == (k % 2 == 0);
  }
  for (int k = -1; k <= 10; ++k) {
    goed += !module_donker(b, h, k, -1);
    goed += !module_donker(b, h, -1, k);
  }
  return goed;  // of 46
}

// Points where the timing pattern along the top row (langs the left column
// when kolom) changes colour, with the module edge each belongs to: they
// fit the map along the symbol's far sides, where the finder's map alone
// goes astray.
void tijdpunten(const Bitbeeld& b, const Perspectief& h, int n, bool kolom, std::vector<Punt>& van,
                std::vector<Punt>& naar) {
  constexpr double STAP = 0.1;
  auto plek = [&](double t) { return kolom ? h.naar(0.5, t) : h.naar(t, 0.5); };
  bool vorig = donker(b, plek(7.5));
  for (double t = 7.5 + STAP; t < n + 1.0; t += STAP) {
    const bool z = donker(b, plek(t));
    if (z == vorig) continue;
    vorig = z;
    const double rand = t - STAP / 2;
    const double k = std::round(rand);
    // Dark begins at even module edges and ends at odd ones.
    if (k < 8 || k > n || std::fabs(rand - k) > 0.35 || (int(k) % 2 == 0) != z) continue;
    van.push_back(kolom ? Punt{0.5, k} : Punt{k, 0.5});
    naar.push_back(plek(rand));
  }
}

std::optional<Modulerooster> bemonster(const Bitbeeld& b, const Perspectief& h, int n) {
  Modulerooster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Punt p = h.naar(x + 0.5, y + 0.5);
      if (!(p.x >= 0 && p.y >= 0 && p.x < b.breedte && p.y < b.hoogte)) return std::nullopt;
      r.zet(x, y, b.zwart(int(p.x), int(p.y)));
    }
  return r;
}

std::optional<std::string> lees_rond(const Bitbeeld& b, const Vinderpatroon& f) {
  auto hoeken = hoeken_van(b, f);
  if (!hoeken) return std::nullopt;
  const std::array<Punt, 4> finder{Punt{0, 0}, Punt{7, 0}, Punt{7, 7}, Punt{0, 7}};
  std::optional<Perspectief> beste;
  int beste_score = 0;
  for (int draai = 0; draai < 4; ++draai) {
    std::array<Punt, 4> naar;
    for (int q = 0; q < 4; ++q) naar[std::size_t(q)] = (*hoeken)[std::size_t((q + draai) % 4)];
    auto h = perspectief_tussen(finder, naar);
    if (!h) continue;
    const int s = hoekscore(b, *h);
    if (s > beste_score) beste_score = s, beste = h;
  }
  if (!beste || beste_score < 40) return std::nullopt;
  Modulerooster hoek(9, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) hoek.zet(x, y, module_donker(b, *beste, x, y));
  auto formaat = microqr_formaat_uit_bits(microqr_formaatbits_van(hoek));
  if (!formaat) return std::nullopt;
  const int n = microqr_zijde(formaat->versie);
  std::vector<Punt> van(finder.begin(), finder.end()), naar;
  for (const auto& p : finder) naar.push_back(beste->naar(p.x, p.y));
  tijdpunten(b, *beste, n, false, van, naar);
  tijdpunten(b, *beste, n, true, van, naar);
  std::vector<Perspectief> kaarten;
  if (van.size() >= 8)
    if (auto passend = perspectief_passend(van, naar)) kaarten.push_back(*passend);
  kaarten.push_back(*beste);
  for (const auto& h : kaarten) {
    auto r = bemonster(b, h, n);
    if (!r) continue;
    auto data = lees_microqr_rooster(*r);
    if (!data) continue;
    auto inhoud = lees_microqr_segmenten(data->data, data->bits, data->formaat.versie);
    if (inhoud && !inhoud->tekst.empty()) return std::move(inhoud->tekst);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> lees_microqr_codes(const Bitbeeld& b, const std::vector<Vinderpatroon>& vinders,
                                            Zoekbudget& budget) {
  std::vector<std::string> uit;
  for (const auto& f : vinders) {
    if (!budget.neem()) break;
    if (auto t = lees_rond(b, f)) uit.push_back(std::move(*t));
  }
  return uit;
}
