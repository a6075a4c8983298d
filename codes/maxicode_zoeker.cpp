#include "codes/maxicode_zoeker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "codes/roos.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double WORTEL3_2 = 0.86602540378443864676;
// The middle lines of the rings (the first dark one, the light one after
// it, ...) lie at these distances from the centre, in module widths (the
// distance between two neighbours in a row). Printers differ in the size
// of the light centre, so the first ring is left out of the fit.
constexpr double MIDDELLIJN[5] = {0.9, 1.75, 2.57, 3.39, 4.18};
constexpr int STRALEN = 48;
// No more candidates than this are gathered from one picture.
constexpr std::size_t MAX_KANDIDATEN = 300;

using Beeld = Drempelbeeld;

using Kandidaat = MaxicodeKandidaat;

// Seven runs: dark, light, dark, the light centre, dark, light, dark; the
// centre between half and twice as wide as each ring.
bool zeven_runs(const int* w) {
  double som = 0;
  for (int i = 0; i < 7; ++i)
    if (i != 3) som += w[i];
  const double gem = som / 6;
  if (gem < 1.0) return false;
  // Every run tested, without a branch between them (most places along a
  // row fail one or another, which a branch would not foresee).
  bool past = true;
  for (int i = 0; i < 7; ++i)
    if (i != 3) past &= (w[i] >= gem * 0.45 - 0.5) & (w[i] <= gem * 1.7 + 0.5);
  return past & (w[3] >= gem * 0.5 - 0.5) & (w[3] <= gem * 2.4 + 1);
}

// The runs through the light point (x, y) in direction (dx, dy): the
// middle of the three rings either side and the mean ring width.
std::optional<std::pair<double, double>> kruis(const Beeld& b, int x, int y, int dx, int dy, int max) {
  if (b.donker(x, y)) return std::nullopt;
  int w[7] = {};
  int terug = 0;
  while (terug <= max && !b.donker(x - terug * dx, y - terug * dy)) ++terug;
  int i = terug;
  for (int r = 2; r >= 0; --r) {
    const bool kleur = r != 1;
    int n = 0;
    while (n <= max && b.donker(x - (i + n) * dx, y - (i + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    i += n;
  }
  int voor = 1;
  while (voor <= max && !b.donker(x + voor * dx, y + voor * dy)) ++voor;
  w[3] = terug + voor - 1;
  int j = voor;
  for (int r = 4; r < 7; ++r) {
    const bool kleur = r != 5;
    int n = 0;
    while (n <= max && b.donker(x + (j + n) * dx, y + (j + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    j += n;
  }
  if (!zeven_runs(w)) return std::nullopt;
  const double breedte = (w[0] + w[1] + w[2] + w[4] + w[5] + w[6]) / 6.0;
  // Halfway between the outer edges: every line across the rings has its
  // middle on a line through the centre, however small the light centre.
  return std::pair{(voor - terug + (w[4] + w[5] + w[6]) - (w[0] + w[1] + w[2])) / 2.0, breedte};
}

}  // namespace

bool maxicode_kandidaten_in_rij(const Drempelbeeld& b, const Rijruns& rij, std::vector<MaxicodeKandidaat>& uit) {
  if (uit.size() >= MAX_KANDIDATEN) return false;
  const auto& runs = rij.runs;
  const auto& begin = rij.begin;
  const int y = rij.y;
  const bool eerste = rij.eerste_donker;
  // Runs alternate; the first of the seven must be dark.
  for (std::size_t i = eerste ? 0 : 1; i + 7 <= runs.size() && uit.size() < MAX_KANDIDATEN; i += 2) {
    if (!zeven_runs(&runs[i])) continue;
    if (ringcontrast(b, rij, i, 1, 6) < 24) continue;
    const int cx = begin[i + 3] + runs[i + 3] / 2;
    const int max = 4 * std::max(runs[i], 2) + 6;
    // Down and across through the centre, twice: a line off the centre
    // crosses the rings in runs of the same order.
    Punt m{cx + 0.5, y + 0.5};
    double ring = 0;
    bool gevonden = true;
    for (int ronde = 0; ronde < 3 && gevonden; ++ronde) {
      const int x0 = int(std::floor(m.x)), y0 = int(std::floor(m.y));
      auto v = kruis(b, x0, y0, 0, 1, max);
      if (!v) {
        gevonden = false;
        break;
      }
      m.y = y0 + 0.5 + v->first;
      auto hz = kruis(b, x0, int(std::floor(m.y)), 1, 0, max);
      if (!hz) {
        gevonden = false;
        break;
      }
      m.x = x0 + 0.5 + hz->first;
      ring = (v->second + hz->second) / 2;
    }
    if (!gevonden) continue;
    // Round: both diagonals cross the same rings.
    const int mx = int(std::floor(m.x)), my = int(std::floor(m.y));
    auto d1 = kruis(b, mx, my, 1, 1, max), d2 = kruis(b, mx, my, 1, -1, max);
    if (!d1 || !d2) continue;
    const double schuin = (d1->second + d2->second) / 2 * std::sqrt(2.0);
    if (schuin < 0.6 * ring || schuin > 1.6 * ring) continue;
    bool dubbel = false;
    for (const auto& k : uit)
      if (std::hypot(k.midden.x - m.x, k.midden.y - m.y) < ring) dubbel = true;
    if (!dubbel) uit.push_back({m, ring});
  }
  return uit.size() < MAX_KANDIDATEN;
}

namespace {

// Along rays from the centre: the middle lines of the rings (halfway between
// the edges, so that a threshold that widens the dark rings moves none of
// them), as points with the distance in module widths they lie at.
struct Ringpunt {
  Punt p;
  double straal;
};

std::vector<std::array<std::optional<Punt>, 5>> stralen(const Beeld& b, Punt m, double ring) {
  std::vector<std::array<std::optional<Punt>, 5>> uit(STRALEN);
  const double max = 7.5 * ring + 4;
  const bool midden_binnen = m.x >= 0 && m.y >= 0 && b.binnen(int(m.x), int(m.y));
  for (int s = 0; s < STRALEN; ++s) {
    const double hoek = 2 * PI * (s + 0.5) / STRALEN, dx = std::cos(hoek), dy = std::sin(hoek);
    double overgang[6];
    const int n = straal_overgangen(b, m, dx, dy, 0, max, 6, false, midden_binnen, overgang);
    if (n < 5) continue;
    // Each ring about as wide as the first.
    const double eerste = overgang[1] - overgang[0];
    for (int e = 0; e + 1 < n; ++e) {
      const double breed = overgang[e + 1] - overgang[e];
      if (breed < 0.4 * eerste || breed > 2.0 * eerste + 1) break;
      const double r = (overgang[e] + overgang[e + 1]) / 2;
      uit[std::size_t(s)][std::size_t(e)] = Punt{m.x + r * dx, m.y + r * dy};
    }
  }
  return uit;
}

// The map of the symbol's plane (module widths, from the bull's-eye's
// centre, y down) onto the picture: the centre and a 2 x 2 matrix.
struct Kaart {
  Punt c;
  double a, b, cc, d;  // x' = a u + b v, y' = cc u + d v
  double g = 0, h = 0;  // seen at a slant: divided by 1 + g u + h v
  Punt naar(double u, double v) const {
    const double n = 1 + g * u + h * v;
    return {c.x + (a * u + b * v) / n, c.y + (cc * u + d * v) / n};
  }
};

// How far the rings' points stray from the ellipse fitted to them (x^T Q x
// = 1 after dividing by each ring's distance): the spread of their
// distance from it, and the swing of that distance four times round (the
// corners of square rings reach out, their sides' middles fall short).
struct Rondheid {
  double spreiding = 0;
  double vierhoek = 0;
};

// A MaxiCode's rings are circles: the ellipse passes their points within
// a few per cent all round, in a photograph too. An Aztec symbol's square
// rings swing by a tenth and more four times round, and grain that only
// looks like rings strays every way. Only round rings are worth fitting
// the map to the modules for.
constexpr double MAX_SPREIDING = 0.1;
constexpr double MAX_VIERHOEK = 0.04;

struct Ringen {
  Kaart kaart;
  bool rond;
};

// The centre and the ellipse of the rings: a circle of the symbol's plane
// seen through the picture.
std::optional<Ringen> ringkaart(const Beeld& b, const Kandidaat& k) {
  Punt m = k.midden;
  std::vector<std::array<std::optional<Punt>, 5>> r;
  for (int ronde = 0; ronde < 2; ++ronde) {
    r = stralen(b, m, k.ring);
    // Opposite rays cross each ring at points halfway around the centre.
    double sx = 0, sy = 0;
    int n = 0;
    for (int s = 0; s < STRALEN / 2; ++s)
      for (int e = 0; e < 5; ++e) {
        const auto& p = r[std::size_t(s)][std::size_t(e)];
        const auto& q = r[std::size_t(s + STRALEN / 2)][std::size_t(e)];
        if (p && q) sx += (p->x + q->x) / 2, sy += (p->y + q->y) / 2, ++n;
      }
    if (n < STRALEN / 2) return std::nullopt;
    const Punt nieuw{sx / n, sy / n};
    if (std::hypot(nieuw.x - m.x, nieuw.y - m.y) > 2 * k.ring) return std::nullopt;
    m = nieuw;
  }
  // Points p - m on ring e lie on x^T Q x = straal^2: a x^2 + 2 b xy + c y^2 = 1
  // after dividing by the ring's distance. Least squares for a, b, c.
  double n[3][4] = {};
  int tal = 0;
  for (const auto& straal : r)
    for (int e = 1; e < 5; ++e) {
      if (!straal[std::size_t(e)]) continue;
      const double rho = MIDDELLIJN[e];
      const double x = (straal[std::size_t(e)]->x - m.x) / rho, y = (straal[std::size_t(e)]->y - m.y) / rho;
      const double f[3] = {x * x, 2 * x * y, y * y};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) n[i][j] += f[i] * f[j];
        n[i][3] += f[i];
      }
      ++tal;
    }
  if (tal < STRALEN * 3 / 2) return std::nullopt;
  // Gaussian elimination of the 3 x 3 system.
  for (int i = 0; i < 3; ++i) {
    int sp = i;
    for (int j = i + 1; j < 3; ++j)
      if (std::abs(n[j][i]) > std::abs(n[sp][i])) sp = j;
    if (std::abs(n[sp][i]) < 1e-12) return std::nullopt;
    for (int j = 0; j < 4; ++j) std::swap(n[i][j], n[sp][j]);
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      const double f = n[j][i] / n[i][i];
      for (int l = 0; l < 4; ++l) n[j][l] -= f * n[i][l];
    }
  }
  const double qa = n[0][3] / n[0][0], qb = n[1][3] / n[1][1], qc = n[2][3] / n[2][2];
  Rondheid rondheid;
  {
    double kwadraten = 0, cos4 = 0, sin4 = 0;
    for (const auto& straal : r)
      for (int e = 1; e < 5; ++e) {
        if (!straal[std::size_t(e)]) continue;
        const double rho = MIDDELLIJN[e];
        const double x = (straal[std::size_t(e)]->x - m.x) / rho, y = (straal[std::size_t(e)]->y - m.y) / rho;
        const double afwijking = std::sqrt(std::max(0.0, qa * x * x + 2 * qb * x * y + qc * y * y)) - 1;
        const double hoek = std::atan2(y, x);
        kwadraten += afwijking * afwijking;
        cos4 += afwijking * std::cos(4 * hoek);
        sin4 += afwijking * std::sin(4 * hoek);
      }
    rondheid.spreiding = std::sqrt(kwadraten / tal);
    rondheid.vierhoek = 2 * std::hypot(cos4, sin4) / tal;
  }
  // Q = V diag(l1, l2) V^T; the map is Q^(-1/2).
  const double spoor = qa + qc, det = qa * qc - qb * qb;
  if (det <= 0 || spoor <= 0) return std::nullopt;
  const double w = std::sqrt(std::max(0.0, spoor * spoor / 4 - det));
  const double l1 = spoor / 2 + w, l2 = spoor / 2 - w;
  if (l2 <= 0 || l1 > 9 * l2) return std::nullopt;
  double vx = qb, vy = l1 - qa;
  if (std::hypot(vx, vy) < 1e-12) vx = l1 - qc, vy = qb;
  if (std::hypot(vx, vy) < 1e-12) vx = 1, vy = 0;
  const double len = std::hypot(vx, vy);
  vx /= len, vy /= len;
  const double s1 = 1 / std::sqrt(l1), s2 = 1 / std::sqrt(l2);
  // V diag(s1, s2) V^T with V's columns (vx, vy) and (-vy, vx).
  Kaart kaart{m, s1 * vx * vx + s2 * vy * vy, (s1 - s2) * vx * vy, (s1 - s2) * vx * vy, s1 * vy * vy + s2 * vx * vx};
  return Ringen{kaart, rondheid.spreiding <= MAX_SPREIDING && rondheid.vierhoek <= MAX_VIERHOEK};
}

// The map turned by `hoek` and mirrored or not.
Kaart gedraaid(const Kaart& k, double hoek, bool spiegel) {
  const double c = std::cos(hoek), s = std::sin(hoek), m = spiegel ? -1 : 1;
  // [a b; cc d] * [c -s m; s c m]
  return {k.c, k.a * c + k.b * s, (-k.a * s + k.b * c) * m, k.cc * c + k.d * s, (-k.cc * s + k.d * c) * m};
}

Punt plek(int rij, int kolom) {
  return {kolom - 14.0 + ((rij & 1) ? 0.5 : 0.0), (rij - 16) * WORTEL3_2};
}

// How well the orientation modules fit: their darkness with the sign they
// should have, and how many have the right colour.
std::pair<double, int> orientatie_maat(const Beeld& b, const Kaart& k) {
  double som = 0;
  int goed = 0;
  for (const auto& o : maxicode_orientatie()) {
    const Punt u = plek(o.rij, o.kolom);
    const Punt p = k.naar(u.x, u.y);
    const double v = b.donkerte(p);
    som += o.donker ? v : -v;
    if ((v > 0) == o.donker) ++goed;
  }
  return {som, goed};
}

// The modules that carry bits, row by row: each one's place in the
// symbol's plane and its bit.
struct Bitmodule {
  Punt plek;
  int bit;
};

const std::vector<Bitmodule>& bitmodules() {
  static const std::vector<Bitmodule> uit = [] {
    std::vector<Bitmodule> v;
    for (int r = 0; r < MAXICODE_RIJEN; ++r)
      for (int c = 0; c < MAXICODE_KOLOMMEN; ++c)
        if (const int bit = maxicode_bitplek(r, c); bit >= 0) v.push_back({plek(r, c), bit});
    return v;
  }();
  return uit;
}

// How sharply the grid's modules show: the sum of their contrast against
// the threshold, highest when the map lies on the module centres.
double scherpte(const Beeld& b, const Kaart& k) {
  double som = 0;
  for (const auto& m : bitmodules()) som += std::abs(b.donkerte(k.naar(m.plek.x, m.plek.y)));
  return som;
}

// A map's parts per bit module, as Kaart::naar works them out: the
// divisor 1 + g u + h v and the two offsets from the centre. A map that
// differs from it in one number needs only what that number changes.
struct Kaartdelen {
  std::vector<double> n, x, y;
};

void kaartdelen_van(const Kaart& k, Kaartdelen& d) {
  const auto& modules = bitmodules();
  d.n.resize(modules.size()), d.x.resize(modules.size()), d.y.resize(modules.size());
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const double u = modules[i].plek.x, v = modules[i].plek.y;
    const double n = 1 + k.g * u + k.h * v;
    d.n[i] = n;
    d.x[i] = (k.a * u + k.b * v) / n;
    d.y[i] = (k.cc * u + k.d * v) / n;
  }
}

// The sharpness of `proef`, which differs from the map of `d` in number
// `getal` only (0 to 3 the matrix, 4 and 5 the centre, 6 and 7 the slant):
// the same sums as scherpte(b, proef), in the same order.
double scherpte_met(const Beeld& b, const Kaart& proef, const Kaartdelen& d, int getal) {
  if (getal >= 6) return scherpte(b, proef);
  const auto& modules = bitmodules();
  double som = 0;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const double u = modules[i].plek.x, v = modules[i].plek.y;
    const double x = getal == 0 || getal == 1 ? (proef.a * u + proef.b * v) / d.n[i] : d.x[i];
    const double y = getal == 2 || getal == 3 ? (proef.cc * u + proef.d * v) / d.n[i] : d.y[i];
    som += std::abs(b.donkerte({proef.c.x + x, proef.c.y + y}));
  }
  return som;
}

std::optional<MaxicodeInhoud> lees_met(const Beeld& b, const Kaart& k) {
  std::array<int, MAXICODE_WOORDEN> woorden{};
  for (const auto& m : bitmodules())
    if (b.donkerte(k.naar(m.plek.x, m.plek.y)) > 0) woorden[std::size_t(m.bit / 6)] |= 1 << (5 - m.bit % 6);
  return lees_maxicode_woorden(woorden);
}

// The map fitted to the modules themselves: each of its eight numbers
// moved while the grid grows sharper, with ever smaller steps (the rings
// alone give the turn and the scale only roughly, and no slant). After
// each round that moved the map the grid is read: most symbols read after
// a round or two of the largest steps, and the rest only cost then. `k`
// ends as the map last tried.
std::optional<MaxicodeInhoud> verfijnd_gelezen(const Beeld& b, Kaart& k, double schaal) {
  double beste = scherpte(b, k);
  Kaartdelen delen;
  kaartdelen_van(k, delen);
  double stap[8] = {0.02 * schaal, 0.02 * schaal, 0.02 * schaal, 0.02 * schaal, 0.2 * schaal, 0.2 * schaal, 0.002, 0.002};
  auto getal = [&](Kaart& x, int i) -> double& {
    switch (i) {
      case 0: return x.a;
      case 1: return x.b;
      case 2: return x.cc;
      case 3: return x.d;
      case 4: return x.c.x;
      case 5: return x.c.y;
      case 6: return x.g;
      default: return x.h;
    }
  };
  for (int halvering = 0; halvering < 6; ++halvering) {
    for (int ronde = 0; ronde < 8; ++ronde) {
      bool beter = false;
      for (int i = 0; i < 8; ++i)
        for (int teken : {1, -1}) {
          Kaart proef = k;
          getal(proef, i) += teken * stap[i];
          const double s = scherpte_met(b, proef, delen, i);
          if (s > beste) beste = s, k = proef, beter = true, kaartdelen_van(k, delen);
        }
      if (!beter) break;
      // (A map that did not move was read already.)
      if (auto inhoud = lees_met(b, k)) return inhoud;
    }
    for (double& x : stap) x /= 2;
  }
  return std::nullopt;
}

std::optional<MaxicodeInhoud> lees_bij(const Beeld& b, const Kandidaat& k, Zoekbudget& budget, double& straal) {
  if (!budget.neem()) return std::nullopt;
  const auto ringen = ringkaart(b, k);
  if (!ringen) return std::nullopt;
  const Kaart* kaart = &ringen->kaart;
  // Modules below a pixel wide are not read.
  const double schaal = std::sqrt(std::abs(kaart->a * kaart->d - kaart->b * kaart->cc));
  if (schaal < 0.8) return std::nullopt;
  // The turn: every 2 degrees, both faces, then finer around the best.
  struct Stand {
    double maat;
    double hoek;
    bool spiegel;
  };
  std::vector<Stand> standen;
  for (bool spiegel : {false, true})
    for (int g = 0; g < 180; ++g) {
      const double hoek = g * PI / 90;
      const auto [maat, goed] = orientatie_maat(b, gedraaid(*kaart, hoek, spiegel));
      if (goed >= 15) standen.push_back({maat, hoek, spiegel});
    }
  std::stable_sort(standen.begin(), standen.end(), [](const Stand& x, const Stand& y) { return x.maat > y.maat; });
  if (standen.size() > 3) standen.resize(3);

  for (const auto& s : standen) {
    double beste = s.hoek, maat = s.maat;
    for (int f = -4; f <= 4; ++f) {
      const double hoek = s.hoek + f * PI / 720;
      const double m = orientatie_maat(b, gedraaid(*kaart, hoek, s.spiegel)).first;
      if (m > maat) maat = m, beste = hoek;
    }
    Kaart gelezen = gedraaid(*kaart, beste, s.spiegel);
    auto inhoud = lees_met(b, gelezen);
    // Fitting the map to the modules costs more: it pays from the budget,
    // and only rings round enough for a MaxiCode's are worth it.
    if (!inhoud && ringen->rond && budget.neem()) inhoud = verfijnd_gelezen(b, gelezen, schaal);
    if (inhoud) {
      straal = 18 * schaal;
      // The outer edges of the hexagons: columns from -14 to 15.5 (the odd
      // rows a half on), rows 16 apart from the centre.
      inhoud->hoeken = {gelezen.naar(-14.5, -14.5), gelezen.naar(16, -14.5), gelezen.naar(16, 14.5),
                        gelezen.naar(-14.5, 14.5)};
      return inhoud;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<MaxicodeInhoud> lees_maxicode_bij(const Drempelbeeld& b, const std::vector<MaxicodeKandidaat>& kandidaten,
                                              Zoekbudget& budget) {
  return lees_per_roos(kandidaten, budget,
                       [&](const Kandidaat& k, double& straal) { return lees_bij(b, k, budget, straal); });
}

bool maxicode_past(const Grijsbeeld& g, const Drempelkaart& d) {
  return g.breedte >= 20 && g.hoogte >= 20 && !d.waarden.empty();
}

std::vector<MaxicodeInhoud> lees_maxicode_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder,
                                                Zoekbudget& budget) {
  if (!maxicode_past(g, d)) return {};
  const Beeld b{g, d};
  std::vector<MaxicodeKandidaat> kandidaten;
  rozen_per_rij(b, harder, [&](const Rijruns& r) { return maxicode_kandidaten_in_rij(b, r, kandidaten); });
  return lees_maxicode_bij(b, kandidaten, budget);
}
