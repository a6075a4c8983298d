#include "codes/aztec_zoeker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "codes/aztec_symbool.h"
#include "codes/perspectief.h"
#include "codes/roos.h"
#include "codes/rooster_passen.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int STRALEN = 64;
// No more candidates than this are gathered from one picture.
constexpr std::size_t MAX_KANDIDATEN = 400;
// No more fixed modules than this set a map right.
constexpr std::size_t MAX_BEKEND = 1200;
// How strongly a module is set against its neighbours where blur has
// merged them: gently first, then (heavier blur) harder.
constexpr double SCHERPTES[] = {0.7, 2.0};

using Beeld = Drempelbeeld;

using Kandidaat = AztecKandidaat;

// Five runs of about equal width, the middle one dark.
bool vijf_gelijk(const int* w) {
  int som = 0;
  for (int i = 0; i < 5; ++i) som += w[i];
  const double gem = som / 5.0;
  if (gem < 1.0) return false;
  // Every run tested, without a branch between them (most places along a
  // row fail one or another, which a branch would not foresee).
  bool gelijk = true;
  for (int i = 0; i < 5; ++i) gelijk &= !(std::abs(w[i] - gem) > gem * 0.6 + 0.5);
  return gelijk;
}

// The runs through (x, y) in direction (dx, dy): the one holding the point
// and two either side; the centre of the middle run and the mean width.
std::optional<std::pair<Punt, double>> kruis(const Beeld& b, int x, int y, int dx, int dy, int max) {
  if (!b.donker(x, y)) return std::nullopt;
  int w[5] = {0, 0, 0, 0, 0};
  // Backwards: the middle run's first half, then two runs.
  int i = 0;
  while (i <= max && b.donker(x - i * dx, y - i * dy)) ++i;
  int terug = i;
  for (int r = 1; r >= 0; --r) {
    const bool kleur = r == 0;  // light, then dark
    int n = 0;
    while (n <= max && b.donker(x - (i + n) * dx, y - (i + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    i += n;
  }
  int j = 1;
  while (j <= max && b.donker(x + j * dx, y + j * dy)) ++j;
  const int voor = j;
  w[2] = terug + voor - 1;
  for (int r = 3; r < 5; ++r) {
    const bool kleur = r == 4;
    int n = 0;
    while (n <= max && b.donker(x + (j + n) * dx, y + (j + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    j += n;
  }
  if (!vijf_gelijk(w)) return std::nullopt;
  const double midden = (voor - terug) / 2.0;  // offset of the middle run's centre
  double breedte = (w[0] + w[1] + w[2] + w[3] + w[4]) / 5.0;
  if (dx && dy) breedte *= std::sqrt(2.0);
  return std::pair{Punt{x + 0.5 + midden * dx, y + 0.5 + midden * dy}, breedte};
}

// Five runs: two rings of about equal width either side of a light centre
// two to four and a half times as wide (the centre module lost in the
// light ring round it), the first light. (The dark ring at four modules
// runs into the modules round the bull's-eye.)
bool licht_midden_runs(const int* w) {
  const double gem = (w[0] + w[1] + w[3] + w[4]) / 4.0;
  if (gem < 1.0) return false;
  // (Every test made, without a branch between them, as above.)
  bool gelijk = true;
  for (int i : {0, 1, 3, 4}) gelijk &= !(std::abs(w[i] - gem) > gem * 0.6 + 0.5);
  return gelijk & (w[2] >= 2 * gem - 0.5) & (w[2] <= 4.5 * gem + 1);
}

// The runs through the light point (x, y) in direction (dx, dy): the light
// centre and two runs either side; the centre of the middle run and the
// mean width of the rings.
std::optional<std::pair<Punt, double>> kruis_licht(const Beeld& b, int x, int y, int dx, int dy, int max) {
  if (b.donker(x, y)) return std::nullopt;
  int w[5] = {};
  int terug = 0;
  while (terug <= 5 * max && !b.donker(x - terug * dx, y - terug * dy)) ++terug;
  int i = terug;
  for (int r = 1; r >= 0; --r) {
    const bool kleur = r == 1;  // dark, then light
    int n = 0;
    while (n <= max && b.donker(x - (i + n) * dx, y - (i + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    i += n;
  }
  int voor = 1;
  while (voor <= 5 * max && !b.donker(x + voor * dx, y + voor * dy)) ++voor;
  w[2] = terug + voor - 1;
  int j = voor;
  for (int r = 3; r < 5; ++r) {
    const bool kleur = r == 3;
    int n = 0;
    while (n <= max && b.donker(x + (j + n) * dx, y + (j + n) * dy) == kleur) ++n;
    if (n == 0 || n > max) return std::nullopt;
    w[r] = n;
    j += n;
  }
  if (!licht_midden_runs(w)) return std::nullopt;
  const double midden = (voor - terug) / 2.0;
  double breedte = (w[0] + w[1] + w[3] + w[4]) / 4.0;
  if (dx && dy) breedte *= std::sqrt(2.0);
  return std::pair{Punt{x + 0.5 + midden * dx, y + 0.5 + midden * dy}, breedte};
}

// A candidate found twice counts once (a centre of the other colour near
// it is tried apart).
void voeg_kandidaat_toe(std::vector<AztecKandidaat>& uit, const AztecKandidaat& k) {
  // (A distance is at least as large as either of its two parts: most
  // candidates are passed over on those alone.)
  const double grens = 2 * k.module;
  for (const auto& a : uit) {
    const double dx = a.midden.x - k.midden.x, dy = a.midden.y - k.midden.y;
    if (!(std::abs(dx) < grens && std::abs(dy) < grens)) continue;
    if (a.licht_midden == k.licht_midden && std::hypot(dx, dy) < grens) return;
  }
  uit.push_back(k);
}

}  // namespace

bool aztec_kandidaten_in_rij(const Drempelbeeld& b, const Rijruns& rij, std::vector<AztecKandidaat>& uit) {
  if (uit.size() >= MAX_KANDIDATEN) return false;
  const auto& runs = rij.runs;
  const auto& begin = rij.begin;
  const int y = rij.y;
  // The middle run dark: every other place, from the first dark run.
  for (std::size_t i = rij.eerste_donker ? 0 : 1; i + 5 <= runs.size(); i += 2) {
    if (!vijf_gelijk(&runs[i])) continue;
    if (ringcontrast(b, rij, i, 0, 5) < 24) continue;
    const int cx = begin[i + 2] + runs[i + 2] / 2;
    const int max = 4 * std::max(runs[i + 2], 2) + 4;
    auto v = kruis(b, cx, y, 0, 1, max);
    if (!v) continue;
    auto hz = kruis(b, cx, int(v->first.y), 1, 0, max);
    if (!hz) continue;
    const Punt m{hz->first.x, v->first.y};
    const double module = (v->second + hz->second) / 2;
    // (The rings traced later weed out what only looks like a centre.)
    voeg_kandidaat_toe(uit, {m, module});
  }
  // The first run light.
  for (std::size_t i = rij.eerste_donker ? 1 : 0; i + 5 <= runs.size() && uit.size() < MAX_KANDIDATEN; i += 2) {
    if (!licht_midden_runs(&runs[i])) continue;
    if (ringcontrast(b, rij, i + 1, 0, 3) < 24) continue;
    const int cx = begin[i + 2] + runs[i + 2] / 2;
    const int max = 4 * std::max(runs[i + 1], 2) + 4;
    auto v = kruis_licht(b, cx, y, 0, 1, max);
    if (!v) continue;
    auto hz = kruis_licht(b, cx, int(v->first.y), 1, 0, max);
    if (!hz) continue;
    voeg_kandidaat_toe(uit, {{hz->first.x, v->first.y}, (v->second + hz->second) / 2, true});
  }
  return uit.size() < MAX_KANDIDATEN;
}

namespace {

struct Lijn {
  Punt p;  // a point on it
  double dx, dy;
};

std::optional<Punt> snijpunt(const Lijn& a, const Lijn& b) {
  const double n = a.dx * b.dy - a.dy * b.dx;
  if (std::abs(n) < 1e-9) return std::nullopt;
  const double t = ((b.p.x - a.p.x) * b.dy - (b.p.y - a.p.y) * b.dx) / n;
  return Punt{a.p.x + t * a.dx, a.p.y + t * a.dy};
}

// The four corners of the square a ring's points lie on, in order of
// their angle around the centre.
constexpr std::size_t MIN_RANDPUNTEN = 12;
std::optional<std::array<Punt, 4>> hoeken(const std::vector<Punt>& p, Punt m) {
  if (p.size() < MIN_RANDPUNTEN) return std::nullopt;
  auto afstand = [](Punt a, Punt b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // (Each distance taken once: the farthest so far is kept with its own.)
  std::size_t a = 0, c = 0;
  double verst = afstand(p[0], m);
  for (std::size_t i = 1; i < p.size(); ++i)
    if (const double d = afstand(p[i], m); d > verst) a = i, verst = d;
  verst = afstand(p[0], p[a]);
  for (std::size_t i = 1; i < p.size(); ++i)
    if (const double d = afstand(p[i], p[a]); d > verst) c = i, verst = d;
  const double lx = p[c].x - p[a].x, ly = p[c].y - p[a].y;
  std::size_t bi = a, di = a;
  double bmax = 0, dmin = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double z = lx * (p[i].y - p[a].y) - ly * (p[i].x - p[a].x);
    if (z > bmax) bmax = z, bi = i;
    if (z < dmin) dmin = z, di = i;
  }
  if (bi == a || di == a) return std::nullopt;
  // In turn round the centre (each point's angle worked out once).
  std::array<std::pair<double, Punt>, 4> rond;
  {
    const std::size_t welke[4] = {a, bi, c, di};
    for (std::size_t i = 0; i < 4; ++i) {
      const Punt q = p[welke[i]];
      rond[i] = {std::atan2(q.y - m.y, q.x - m.x), q};
    }
  }
  std::sort(rond.begin(), rond.end(),
            [](const std::pair<double, Punt>& u, const std::pair<double, Punt>& v) { return u.first < v.first; });
  const std::array<Punt, 4> h = {rond[0].second, rond[1].second, rond[2].second, rond[3].second};
  // Each side is fitted to the points along its middle.
  std::array<Lijn, 4> lijnen;
  std::vector<Punt> q;
  q.reserve(p.size());
  for (int s = 0; s < 4; ++s) {
    const Punt u = h[std::size_t(s)], v = h[std::size_t((s + 1) % 4)];
    const double ex = v.x - u.x, ey = v.y - u.y, l2 = ex * ex + ey * ey;
    if (l2 < 4) return std::nullopt;
    double sx = 0, sy = 0, n = 0;
    q.clear();
    for (const Punt& r : p) {
      const double t = ((r.x - u.x) * ex + (r.y - u.y) * ey) / l2;
      const double afw = std::abs((r.x - u.x) * ey - (r.y - u.y) * ex) / std::sqrt(l2);
      if (t < 0.15 || t > 0.85 || afw > 0.1 * std::sqrt(l2) + 1) continue;
      q.push_back(r);
      sx += r.x, sy += r.y, n += 1;
    }
    if (n < 2) {
      lijnen[std::size_t(s)] = {u, ex, ey};
      continue;
    }
    sx /= n, sy /= n;
    double xx = 0, xy = 0, yy = 0;
    for (const Punt& r : q) xx += (r.x - sx) * (r.x - sx), xy += (r.x - sx) * (r.y - sy), yy += (r.y - sy) * (r.y - sy);
    const double hoek = 0.5 * std::atan2(2 * xy, xx - yy);
    lijnen[std::size_t(s)] = {{sx, sy}, std::cos(hoek), std::sin(hoek)};
  }
  std::array<Punt, 4> uit;
  for (int s = 0; s < 4; ++s) {
    auto q = snijpunt(lijnen[std::size_t((s + 3) % 4)], lijnen[std::size_t(s)]);
    if (!q || afstand(*q, h[std::size_t(s)]) > 0.25 * afstand(h[0], h[2]) + 2) return std::nullopt;
    uit[std::size_t(s)] = *q;
  }
  return uit;
}

// The middle lines of the rings at 1 ... 5 modules from the centre (from
// a light centre at 2 ... 6), each halfway between its two edges as rays
// from the centre cross them (so that a threshold that widens the dark
// rings moves none of them). The outer edge of a compact symbol's ring at
// 4 modules runs into the dark modules of the mode message: its lines stop
// at 3.
// A symbol is read only where the line at 3 modules (2 round a light
// centre) has its corners, so where too few rays reach it no line is
// worth tracing: then every line comes back empty, and at once.
// The rays are traced in two goes: first as far as that line (most
// candidates end there, their inner lines without corners), then on to
// the outer lines, each ray from where it stopped.
constexpr int RANDEN = 5;
struct Stralen {
  std::array<std::vector<Punt>, RANDEN> lijnen;
  // Per ray: the changes found so far, and whether it was traced to its
  // end (to max or off the picture) with fewer than asked for.
  std::array<std::array<double, RANDEN + 1>, STRALEN> overgang;
  std::array<int, STRALEN> n{};
  int klaar = 0;  // the changes each ray was asked for so far
};

// The ray directions, worked out once.
const std::array<Punt, STRALEN>& straalrichtingen() {
  static const std::array<Punt, STRALEN> r = [] {
    std::array<Punt, STRALEN> uit;
    for (int s = 0; s < STRALEN; ++s) {
      const double hoek = 2 * PI * (s + 0.5) / STRALEN;
      uit[std::size_t(s)] = {std::cos(hoek), std::sin(hoek)};
    }
    return uit;
  }();
  return r;
}

// The line at 3 modules (at 2 round a light centre) lies between a ray's
// third and fourth change (second and third).
int nodig_voor_ref(const Kandidaat& k) { return k.licht_midden ? 3 : 4; }

// Traces every ray on to its first `tot` changes and adds the points of
// the lines they complete. False where the candidate has no rings worth
// tracing (the first go only).
bool stralen_verder(const Beeld& b, const Kandidaat& k, int tot, Stralen& st) {
  const double max = 9 * k.module + 4;
  const bool midden_binnen = k.midden.x >= 0 && k.midden.y >= 0 && b.binnen(int(k.midden.x), int(k.midden.y));
  const auto& richting = straalrichtingen();
  const int van = st.klaar;
  if (van == 0) {
    if (b.donker(int(std::floor(k.midden.x)), int(std::floor(k.midden.y))) == k.licht_midden) return false;
    for (auto& lijn : st.lijnen) lijn.reserve(STRALEN);
  }
  const int nodig = nodig_voor_ref(k);
  int te_kort = 0;
  for (int s = 0; s < STRALEN; ++s) {
    const double dx = richting[std::size_t(s)].x, dy = richting[std::size_t(s)].y;
    double* overgang = st.overgang[std::size_t(s)].data();
    int& n = st.n[std::size_t(s)];
    if (van == 0) {
      n = straal_overgangen(b, k.midden, dx, dy, 0.5, max, tot, !k.licht_midden, midden_binnen, overgang);
      if (n < nodig && ++te_kort > STRALEN - int(MIN_RANDPUNTEN)) return false;
    } else if (n == van) {
      // Stopped at its last change, not at its end: on from the next
      // point, in the colour that change began.
      const double r0 = overgang[n - 1] + 0.125 + 0.25;
      const bool kleur = (!k.licht_midden) != (n % 2 == 1);
      n += straal_overgangen(b, k.midden, dx, dy, r0, max, tot - n, kleur, midden_binnen, overgang + n);
    }
    for (int e = std::max(0, van - 1); e + 1 < n; ++e) {
      const double r = (overgang[e] + overgang[e + 1]) / 2;
      st.lijnen[std::size_t(e)].push_back({k.midden.x + r * dx, k.midden.y + r * dy});
    }
  }
  st.klaar = tot;
  return true;
}

// Module places (x right, y down from the centre) seen through one of the
// eight turns and mirrorings of the grid.
std::pair<int, int> gedraaid(int stand, int u, int v) {
  const int sx = (stand & 1) ? -1 : 1, sy = (stand & 2) ? -1 : 1;
  return (stand & 4) ? std::pair{sx * v, sy * u} : std::pair{sx * u, sy * v};
}

// The modules of a symbol whose colour its kind fixes, around the centre
// in the map's own turn: the bull's-eye, the orientation marks and, in a
// full-range symbol, the reference grid (every sixteenth row and column
// from the centre, dark where the other coordinate is even), no farther
// than `tot` modules from the centre.
std::vector<BekendeModule> vaste_modules(bool compact, int stand, int zijde, int tot) {
  std::vector<BekendeModule> uit;
  const int oog = compact ? 4 : 6, helft = zijde / 2;
  tot = std::min(tot, helft);
  for (int y = -oog; y <= oog; ++y)
    for (int x = -oog; x <= oog; ++x)
      uit.push_back({double(x), double(y), std::max(std::abs(x), std::abs(y)) % 2 == 0});
  for (const auto& o : aztec_orientatie(compact)) {
    auto [x, y] = gedraaid(stand, o.x, o.y);
    uit.push_back({double(x), double(y), o.donker});
  }
  if (compact) return uit;
  const int ring = aztec_modusring(false);
  for (int lijn = -(tot / 16) * 16; lijn <= tot; lijn += 16)
    for (int t = -tot; t <= tot; ++t) {
      if (std::abs(t) <= ring && std::abs(lijn) <= ring) continue;
      uit.push_back({double(t), double(lijn), t % 2 == 0});
      if (lijn != t || std::abs(t) % 16 != 0) uit.push_back({double(lijn), double(t), t % 2 == 0});
    }
  return uit;
}

// The modules seen through blur: each module's darkness against the mean
// of its four neighbours, as blur spreads every module into those round
// it (a lone dark module among light ones comes out light against the
// threshold, yet darker than its neighbours).
void scherper(const std::vector<double>& donkerte, int zijde, double scherpte, Modulerooster& rooster) {
  auto op = [&](int u, int v) {
    u = std::clamp(u, 0, zijde - 1), v = std::clamp(v, 0, zijde - 1);
    return donkerte[std::size_t(v) * std::size_t(zijde) + std::size_t(u)];
  };
  for (int v = 0; v < zijde; ++v)
    for (int u = 0; u < zijde; ++u) {
      const double buren = (op(u - 1, v) + op(u + 1, v) + op(u, v - 1) + op(u, v + 1)) / 4;
      rooster.zet(u, v, op(u, v) + scherpte * (op(u, v) - buren) > 0);
    }
}

// The map set right against the symbol's fixed modules, from the centre
// outwards: each reach of the reference grid sets the map for the next.
std::optional<Perspectief> passend_rooster(const Beeld& b, const Perspectief& p, bool compact, int stand, int zijde) {
  const double module = std::hypot(p.naar(1, 0).x - p.naar(0, 0).x, p.naar(1, 0).y - p.naar(0, 0).y);
  const double h = zijde / 2;
  const std::array<Punt, 4> hoeken{Punt{-h, -h}, Punt{h, -h}, Punt{h, h}, Punt{-h, h}};
  std::optional<Perspectief> kaart = p;
  for (int tot = compact ? zijde : 17;; tot += 16) {
    auto bekend = vaste_modules(compact, stand, zijde, tot);
    // A large symbol's grid holds thousands of modules: a share of them
    // spread over rows and columns alike (picked by a hash of the place in
    // the list, which alternates between the two) sets the map as well,
    // in bounded time.
    if (bekend.size() > MAX_BEKEND) {
      const std::uint32_t deel = std::uint32_t((bekend.size() + MAX_BEKEND - 1) / MAX_BEKEND);
      std::size_t n = 0;
      for (std::size_t i = 0; i < bekend.size(); ++i)
        if (((std::uint32_t(i) * 0x9E3779B1u) >> 16) % deel == 0) bekend[n++] = bekend[i];
      bekend.resize(n);
    }
    kaart = rooster_passen(b.g, b.d, *kaart, hoeken, module, bekend, compact);
    if (!kaart || tot >= zijde / 2) break;
  }
  return kaart;
}

// The symbol read from a candidate centre; where it reads nothing,
// `ander_midden` (if given) gets the centre that the second, third and
// fourth lines traced show, when they agree on one.
std::optional<AztecInhoud> lees_vanuit(const Beeld& b, const Kandidaat& k, Zoekbudget& budget, double& straal,
                                       std::optional<Punt>* ander_midden) {
  // The lines start at 1 module from a dark centre, at 2 from a light one;
  // those up to the one at 3 modules must all be there.
  const int o = k.licht_midden ? 1 : 0, ref = 2 - o;
  Stralen st;
  if (!stralen_verder(b, k, nodig_voor_ref(k), st)) return std::nullopt;
  const auto& r = st.lijnen;
  std::array<std::optional<std::array<Punt, 4>>, RANDEN> h;
  // The lines from 1 to ref must have corners for a read and for another
  // centre alike (the line at 1 module round a dark centre may be missing
  // when the lines at 2, 3 and 4 are there): without them no ray is traced
  // further.
  for (int i = 1; i <= ref; ++i)
    if (!(h[std::size_t(i)] = hoeken(r[std::size_t(i)], k.midden))) return std::nullopt;
  stralen_verder(b, k, RANDEN + 1, st);
  // (The outermost line counts only once the inner ones pass: it is fitted then.)
  for (int i = 0; i + 1 < RANDEN; ++i)
    if (i < 1 || i > ref) h[std::size_t(i)] = hoeken(r[std::size_t(i)], k.midden);
  // Round a dark centre blur may leave the light ring too thin to trace:
  // the lines at 2, 3 and 4 modules then do.
  const int eerste = !h[0] && o == 0 && h[3] ? 1 : 0;
  // A centre found beside the true one (on a row through a ring's corner)
  // still shows the rings further out around the true centre.
  auto elders = [&] {
    if (!ander_midden || !h[1] || !h[2] || !h[3]) return;
    Punt m[3];
    for (int e = 1; e < 4; ++e) {
      const auto& c = *h[std::size_t(e)];
      m[e - 1] = {(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4};
    }
    const Punt gem{(m[0].x + m[1].x + m[2].x) / 3, (m[0].y + m[1].y + m[2].y) / 3};
    for (const Punt& q : m)
      if (std::hypot(q.x - gem.x, q.y - gem.y) > 0.5 * k.module + 0.5) return;
    if (std::hypot(gem.x - k.midden.x, gem.y - k.midden.y) >= 1) *ander_midden = gem;
  };
  std::vector<int> lijnen;
  for (int e = eerste; e <= ref + eerste; ++e) {
    if (!h[std::size_t(e)]) return elders(), std::nullopt;
    lijnen.push_back(e);
  }
  // Nested squares: the lines at 1 (or 2), 2, 3 (and 4) modules in that proportion.
  auto maat = [](const std::array<Punt, 4>& c) {
    return std::hypot(c[0].x - c[2].x, c[0].y - c[2].y) + std::hypot(c[1].x - c[3].x, c[1].y - c[3].y);
  };
  const auto& drie = *h[std::size_t(ref)];
  const double groot = maat(drie);
  const Punt m2{(drie[0].x + drie[1].x + drie[2].x + drie[3].x) / 4, (drie[0].y + drie[1].y + drie[2].y + drie[3].y) / 4};
  for (int e : lijnen) {
    if (e == ref) continue;
    const auto& c = *h[std::size_t(e)];
    const double verhouding = maat(c) / groot * 3.0 / (1.0 + o + e);
    const Punt me{(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4};
    if (verhouding < 0.8 || verhouding > 1.25 || std::hypot(me.x - m2.x, me.y - m2.y) > 0.06 * groot)
      return elders(), std::nullopt;
  }
  // Each edge a four-sided figure with sides of about equal length.
  for (int e : lijnen) {
    const auto& c = *h[std::size_t(e)];
    double kort = 1e30, lang = 0;
    for (int i = 0; i < 4; ++i) {
      const double l = std::hypot(c[std::size_t(i)].x - c[std::size_t((i + 1) % 4)].x,
                                  c[std::size_t(i)].y - c[std::size_t((i + 1) % 4)].y);
      kort = std::min(kort, l), lang = std::max(lang, l);
    }
    if (lang > 3 * kort) return elders(), std::nullopt;
  }
  if (!budget.neem()) return std::nullopt;
  h[RANDEN - 1] = hoeken(r[RANDEN - 1], k.midden);
  // The other lines' corners in the order of the one at 3 modules.
  auto schik = [&](std::array<Punt, 4> binnen, const std::array<Punt, 4>& buiten) {
    int beste = 0;
    double min = 1e30;
    for (int s = 0; s < 4; ++s) {
      const double d = std::abs(
          std::remainder(std::atan2(binnen[std::size_t(s)].y - k.midden.y, binnen[std::size_t(s)].x - k.midden.x) -
                             std::atan2(buiten[0].y - k.midden.y, buiten[0].x - k.midden.x),
                         2 * PI));
      if (d < min) min = d, beste = s;
    }
    std::rotate(binnen.begin(), binnen.begin() + beste, binnen.end());
    return binnen;
  };
  for (bool compact : {true, false}) {
    std::vector<Punt> van, naar;
    const std::array<int, 4> hx = {-1, 1, 1, -1}, hy = {-1, -1, 1, 1};
    for (int e = 0; e < (compact ? 3 - o : RANDEN); ++e) {
      if (!h[std::size_t(e)]) continue;
      const auto c = schik(*h[std::size_t(e)], drie);
      for (int s = 0; s < 4; ++s) {
        van.push_back({hx[std::size_t(s)] * (1.0 + o + e), hy[std::size_t(s)] * (1.0 + o + e)});
        naar.push_back(c[std::size_t(s)]);
      }
    }
    for (int soort = 0; soort < 2; ++soort) {
      auto p = soort == 0 ? affien_passend(van, naar) : perspectief_passend(van, naar);
      if (!p) continue;
      auto module = [&](int x, int y) {
        const Punt q = p->naar(x, y);
        return b.module(q);
      };
      for (int stand = 0; stand < 8; ++stand) {
        int fout = 0;
        for (const auto& o : aztec_orientatie(compact)) {
          auto [x, y] = gedraaid(stand, o.x, o.y);
          if (module(x, y) != o.donker) ++fout;
        }
        if (fout > 2) continue;
        std::vector<std::uint8_t> bits;
        for (auto [u, v] : aztec_modusplekken(compact)) {
          auto [x, y] = gedraaid(stand, u, v);
          bits.push_back(module(x, y));
        }
        auto m = lees_aztec_modus(bits, compact);
        // Nor are a rune's orientation marks allowed a fault.
        if (!m || (m->lagen == 0 && fout > 0)) continue;
        const int zijde = m->lagen ? aztec_zijde(compact, m->lagen) : 11;
        // The map of the rings reads most symbols; failing that, the map
        // set right against the fixed modules (a large symbol's far layers
        // drift from the rings).
        std::optional<Perspectief> gepast;
        for (int poging = 0; poging < 2; ++poging) {
          if (poging == 1) {
            // Setting the map right is an attempt of its own.
            if (m->lagen == 0 || !budget.neem()) break;
            gepast = passend_rooster(b, *p, compact, stand, zijde);
            if (!gepast) break;
          }
          const Perspectief* kaart = poging == 0 ? &*p : &*gepast;
          std::vector<double> donkerte(std::size_t(zijde) * std::size_t(zijde));
          Modulerooster rooster(zijde, zijde);
          for (int v = 0; v < zijde; ++v)
            for (int u = 0; u < zijde; ++u) {
              auto [x, y] = gedraaid(stand, u - zijde / 2, v - zijde / 2);
              const double d = b.donkerte(kaart->naar(x, y));
              donkerte[std::size_t(v) * std::size_t(zijde) + std::size_t(u)] = d;
              rooster.zet(u, v, d > 0);
            }
          auto inhoud = lees_aztec_rooster(rooster, *m);
          for (double scherpte : SCHERPTES) {
            if (inhoud) break;
            scherper(donkerte, zijde, scherpte, rooster);
            inhoud = lees_aztec_rooster(rooster, *m);
          }
          if (inhoud) {
            straal = (zijde / 2.0 + 1) * k.module * 1.5;
            const double rand = zijde / 2 + 0.5;
            inhoud->hoeken = kaart->vlak(-rand, -rand, rand, rand);
            return inhoud;
          }
        }
      }
    }
  }
  return elders(), std::nullopt;
}

// The symbol read from a candidate, or from the centre its outer rings show
// (from a centre off the true one they show it only roughly: each new
// centre is tried in turn, a few times).
std::optional<AztecInhoud> lees_bij(const Beeld& b, const Kandidaat& k, Zoekbudget& budget, double& straal) {
  Kandidaat nu = k;
  for (int keer = 0;; ++keer) {
    std::optional<Punt> ander;
    auto uit = lees_vanuit(b, nu, budget, straal, keer < 3 ? &ander : nullptr);
    if (uit || !ander) return uit;
    nu = {*ander, k.module, !b.donker(int(std::floor(ander->x)), int(std::floor(ander->y)))};
  }
}

}  // namespace

std::vector<AztecInhoud> lees_aztec_bij(const Drempelbeeld& b, const std::vector<AztecKandidaat>& kandidaten,
                                        Zoekbudget& budget) {
  return lees_per_roos(kandidaten, budget,
                       [&](const Kandidaat& k, double& straal) { return lees_bij(b, k, budget, straal); });
}

bool aztec_past(const Grijsbeeld& g, const Drempelkaart& d) {
  return g.breedte >= 11 && g.hoogte >= 11 && !d.waarden.empty();
}

std::vector<AztecInhoud> lees_aztec_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder, Zoekbudget& budget) {
  if (!aztec_past(g, d)) return {};
  const Beeld b{g, d};
  std::vector<AztecKandidaat> kandidaten;
  rozen_per_rij(b, harder, [&](const Rijruns& r) { return aztec_kandidaten_in_rij(b, r, kandidaten); });
  return lees_aztec_bij(b, kandidaten, budget);
}
