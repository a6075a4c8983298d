#include "codes/qr_zoeker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "codes/modulerooster.h"
#include "codes/perspectief.h"
#include "codes/qr_segmenten.h"
#include "codes/qr_symbool.h"

namespace {

double afstand(Punt a, Punt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The five runs around a point along a direction: dark, light, dark (the
// point's own), light, dark; each at most max pixels. Returns the runs and
// the middle of the centre run, or none when a run is missing or too long.
struct Doorsnede {
  std::array<int, 5> runs{};
  Punt midden;
  int totaal() const { return runs[0] + runs[1] + runs[2] + runs[3] + runs[4]; }
};

std::optional<Doorsnede> doorsnede(const Bitbeeld& b, Punt p, int dx, int dy, int max) {
  if (!zwart_bij(b, p)) return std::nullopt;
  int x0 = int(p.x), y0 = int(p.y);
  Doorsnede d;
  // Backwards: the centre's first part, then light, then dark.
  int achter = 0;
  int x = x0, y = y0;
  while (b.zwart(x - dx, y - dy) && achter < max) x -= dx, y -= dy, ++achter;
  int tel = 0;
  while (!b.zwart(x - dx, y - dy) && tel <= max && x - dx >= 0 && y - dy >= 0) x -= dx, y -= dy, ++tel;
  if (tel == 0 || tel > max || x - dx < 0 || y - dy < 0) return std::nullopt;
  d.runs[1] = tel;
  tel = 0;
  while (b.zwart(x - dx, y - dy) && tel <= max) x -= dx, y -= dy, ++tel;
  if (tel == 0 || tel > max) return std::nullopt;
  d.runs[0] = tel;
  // Forwards.
  int voor = 0;
  x = x0, y = y0;
  while (b.zwart(x + dx, y + dy) && voor < max) x += dx, y += dy, ++voor;
  tel = 0;
  while (!b.zwart(x + dx, y + dy) && tel <= max && x + dx < int(b.breedte) && y + dy < int(b.hoogte))
    x += dx, y += dy, ++tel;
  if (tel == 0 || tel > max || x + dx >= int(b.breedte) || y + dy >= int(b.hoogte)) return std::nullopt;
  d.runs[3] = tel;
  tel = 0;
  while (b.zwart(x + dx, y + dy) && tel <= max) x += dx, y += dy, ++tel;
  if (tel == 0 || tel > max) return std::nullopt;
  d.runs[4] = tel;
  d.runs[2] = achter + voor + 1;
  double t = (double(voor) - double(achter)) / 2.0;
  d.midden = {x0 + 0.5 + t * dx, y0 + 0.5 + t * dy};
  return d;
}

// Whether runs have the finder's ratio 1:1:3:1:1.
bool vinderverhouding(const std::array<int, 5>& r) {
  int totaal = r[0] + r[1] + r[2] + r[3] + r[4];
  if (totaal < 7) return false;
  double m = totaal / 7.0;
  double marge = m * 0.7;
  // Every test made, without a branch between them: along a row most
  // places fail one or another, which a branch would not foresee.
  return (std::fabs(r[0] - m) < marge) & (std::fabs(r[1] - m) < marge) & (std::fabs(r[3] - m) < marge) &
         (std::fabs(r[4] - m) < marge) & (std::fabs(r[2] - 3 * m) < 1.5 * m);
}

// Checks a candidate found on a row across (down, again along, diagonally)
// and gives its refined centre and module size.
std::optional<Vinderpatroon> bevestig(const Bitbeeld& b, Punt p, int totaal_rij) {
  int max = totaal_rij * 2;
  auto v = doorsnede(b, p, 0, 1, max);
  if (!v || !vinderverhouding(v->runs)) return std::nullopt;
  if (v->totaal() > 3 * totaal_rij || 3 * v->totaal() < totaal_rij) return std::nullopt;
  auto h = doorsnede(b, {p.x, v->midden.y}, 1, 0, max);
  if (!h || !vinderverhouding(h->runs)) return std::nullopt;
  Punt m{h->midden.x, v->midden.y};
  auto d = doorsnede(b, m, 1, 1, max);
  if (!d) return std::nullopt;
  {
    int totaal = d->totaal();
    double mm = totaal / 7.0;
    if (std::fabs(d->runs[2] - 3 * mm) > 1.8 * mm) return std::nullopt;
  }
  Vinderpatroon f;
  f.midden = m;
  f.module = (h->totaal() + v->totaal()) / 14.0;
  f.treffers = 1;
  return f;
}

void voeg_samen(std::vector<Vinderpatroon>& lijst, const Vinderpatroon& f) {
  for (auto& g : lijst) {
    // Far apart along either axis is far apart: a busy picture has
    // thousands of chance patterns, so the exact distance waits for this.
    const double grens = std::max(2.0, 1.5 * g.module);
    if (std::fabs(g.midden.x - f.midden.x) >= grens || std::fabs(g.midden.y - f.midden.y) >= grens) continue;
    if (afstand(g.midden, f.midden) < grens &&
        std::fabs(g.module - f.module) < 0.5 * std::max(g.module, f.module) + 0.5) {
      double n = g.treffers;
      g.midden = {(g.midden.x * n + f.midden.x) / (n + 1), (g.midden.y * n + f.midden.y) / (n + 1)};
      g.module = (g.module * n + f.module) / (n + 1);
      ++g.treffers;
      return;
    }
  }
  lijst.push_back(f);
}

// The grid of n x n modules sampled through the map (module centres).
std::optional<Modulerooster> bemonster(const Bitbeeld& b, const Perspectief& h, int n) {
  Modulerooster r(n, n);
  int buiten = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Punt p = h.naar(x + 0.5, y + 0.5);
      if (!(p.x >= 0 && p.y >= 0 && p.x < b.breedte && p.y < b.hoogte)) {
        ++buiten;
        continue;
      }
      r.zet(x, y, b.zwart(int(p.x), int(p.y)));
    }
  if (buiten > n * n / 20) return std::nullopt;
  return r;
}

struct Drietal {
  const Vinderpatroon* lb;  // top left
  const Vinderpatroon* rb;  // top right
  const Vinderpatroon* lo;  // bottom left
  long score;  // lower is better: how far from a right angle and equal sides
  int i, j, k;
};

// Whether the timing patterns between the finders alternate where the map
// puts them: a cheap test that throws out most chance triples.
// The walk stops once the outcome is sure: when so many modules are
// wrong that the rest cannot make up for them, or so many right that the
// rest cannot undo it.
bool tijdlijnen_kloppen(const Bitbeeld& b, const Perspectief& h, int n) {
  const int totaal = n > 16 ? 2 * (n - 16) : 0;
  if (totaal == 0) return false;
  // Passes when goed * 10 >= totaal * 6: at least `nodig` right.
  const int nodig = (totaal * 6 + 9) / 10;
  int goed = 0, fout = 0;
  for (int i = 8; i < n - 8; ++i) {
    bool donker = i % 2 == 0;
    Punt p = h.naar(i + 0.5, 6.5), q = h.naar(6.5, i + 0.5);
    (zwart_bij(b, p) == donker ? goed : fout) += 1;
    (zwart_bij(b, q) == donker ? goed : fout) += 1;
    if (goed >= nodig) return true;
    if (totaal - fout < nodig) return false;
  }
  return goed >= nodig;
}

// The map for version v from the three finders, the alignment pattern near
// the bottom right when there is one, and every other alignment pattern
// found where the first map puts it.
// How a map is made: from the finders and the alignment pattern near the
// bottom right, then fitted to every alignment pattern (Verfijnd); from the
// finders and that one pattern (Uitlijning); from the finders alone, as a
// parallelogram (Finders), for when the pattern found was a wrong one.
enum class Wijze { Verfijnd, Uitlijning, Finders };

std::optional<Perspectief> kaart_voor(Bitrijen& rijen, Uitlijningen& bekend, const Drietal& d, int versie,
                                      Wijze wijze) {
  const bool verfijn = wijze == Wijze::Verfijnd;
  const int n = qr_zijde(versie);
  const double ms = (d.lb->module + d.rb->module + d.lo->module) / 3;
  std::vector<Punt> van = {{3.5, 3.5}, {n - 3.5, 3.5}, {3.5, n - 3.5}};
  std::vector<Punt> naar = {d.lb->midden, d.rb->midden, d.lo->midden};
  std::optional<Perspectief> h;
  if (versie >= 2 && wijze != Wijze::Finders) {
    // Where the last alignment pattern lies by the parallelogram.
    double u = (n - 6.5 - 3.5) / (n - 7.0);
    Punt verwacht{d.lb->midden.x + u * (d.rb->midden.x - d.lb->midden.x + d.lo->midden.x - d.lb->midden.x),
                  d.lb->midden.y + u * (d.rb->midden.y - d.lb->midden.y + d.lo->midden.y - d.lb->midden.y)};
    // (Wide enough for the nearby versions and the wider window of a
    // fitted map after a narrower one.)
    auto u_p = zoek_uitlijning(rijen, bekend, verwacht, ms, ms * (verfijn ? 10 : 6), 5 * ms + 2);
    if (u_p) {
      std::array<Punt, 4> a{van[0], van[1], van[2], Punt{n - 6.5, n - 6.5}};
      std::array<Punt, 4> c{naar[0], naar[1], naar[2], *u_p};
      h = perspectief_tussen(a, c);
    }
  }
  if (!h) {
    std::array<Punt, 4> a{van[0], van[1], van[2], Punt{n - 3.5, n - 3.5}};
    Punt vierde{d.rb->midden.x + d.lo->midden.x - d.lb->midden.x, d.rb->midden.y + d.lo->midden.y - d.lb->midden.y};
    std::array<Punt, 4> c{naar[0], naar[1], naar[2], vierde};
    h = perspectief_tussen(a, c);
  }
  if (!h || !verfijn || versie < 2) return h;
  // The timing patterns run between the finders, where this map is held
  // by their centres: where they fail here, the fit below would not mend
  // them, and a chance triple (bars of a line code, text) costs a search
  // for every alignment pattern of its version.
  if (!tijdlijnen_kloppen(*rijen.b, *h, n)) return std::nullopt;
  // Every alignment pattern where the map puts it, then a fit to all.
  auto pos = qr_uitlijnposities(versie);
  std::vector<Punt> van2 = van, naar2 = naar;
  for (std::size_t i = 0; i < pos.size(); ++i)
    for (std::size_t j = 0; j < pos.size(); ++j) {
      bool hoek = (i == 0 && j == 0) || (i == 0 && j + 1 == pos.size()) || (i + 1 == pos.size() && j == 0);
      if (hoek) continue;
      Punt m{pos[j] + 0.5, pos[i] + 0.5};
      Punt p = h->naar(m.x, m.y);
      if (auto g = zoek_uitlijning(rijen, p, ms, ms * 2.5)) {
        van2.push_back(m);
        naar2.push_back(*g);
      }
    }
  if (van2.size() >= 5) {
    if (auto passend = perspectief_passend(van2, naar2)) return passend;
  }
  return h;
}

std::optional<QrVondst> lees_drietal(Bitrijen& rijen, const Drietal& d, bool harder, Zoekbudget& budget) {
  Uitlijningen bekend;
  const Bitbeeld& b = *rijen.b;
  const double ms = (d.lb->module + d.rb->module + d.lo->module) / 3;
  double zijde = (afstand(d.lb->midden, d.rb->midden) + afstand(d.lb->midden, d.lo->midden)) / (2 * ms) + 7;
  int versie = int(std::lround((zijde - 17) / 4));
  versie = std::clamp(versie, 1, 40);
  // Blur fattens the finders' runs, so the module size, and with it the
  // version, may be off: nearby versions are tried too, the timing patterns
  // telling the right one.
  std::vector<int> versies;
  for (int stap : {0, 1, -1, 2, 3, -2, 4}) {
    if (!harder && (stap < -1 || stap > 1)) continue;
    int v = versie + stap;
    if (v >= 1 && v <= 40) versies.push_back(v);
  }
  // From version 7 the symbol says its version; a reading far from the
  // estimate is a misreading.
  for (int v : {versie, versie + 1, versie + 2}) {
    if (v < 7 || v > 40 || (v > versie && !harder)) continue;
    if (!budget.neem()) return std::nullopt;
    auto h = kaart_voor(rijen, bekend, d, v, Wijze::Uitlijning);
    if (!h || !tijdlijnen_kloppen(b, *h, qr_zijde(v))) continue;
    auto r = bemonster(b, *h, qr_zijde(v));
    if (!r) continue;
    auto gelezen = qr_versie_van_rooster(*r);
    if (gelezen && std::abs(*gelezen - versie) <= std::max(2, versie / 4)) {
      versies.erase(std::remove(versies.begin(), versies.end(), *gelezen), versies.end());
      versies.insert(versies.begin(), *gelezen);
      break;
    }
  }
  for (int v : versies) {
    for (Wijze wijze : {Wijze::Verfijnd, Wijze::Uitlijning, Wijze::Finders}) {
      if (wijze != Wijze::Verfijnd && !harder) continue;
      // The timing test costs little; only maps that pass it spend budget.
      auto h = kaart_voor(rijen, bekend, d, v, wijze);
      if (!h || !tijdlijnen_kloppen(b, *h, qr_zijde(v))) continue;
      if (!budget.neem()) return std::nullopt;
      auto r = bemonster(b, *h, qr_zijde(v));
      if (!r) continue;
      auto data = lees_qr_rooster(*r);
      if (!data) continue;
      auto inhoud = lees_qr_segmenten(data->data, data->versie);
      if (!inhoud) continue;
      QrVondst q;
      q.tekst = std::move(inhoud->tekst);
      q.gs1 = inhoud->gs1;
      q.midden = h->naar(qr_zijde(v) / 2.0, qr_zijde(v) / 2.0);
      q.hoeken = h->vlak(0, 0, qr_zijde(v), qr_zijde(v));
      return q;
    }
  }
  return std::nullopt;
}

// Of eight pixels, a bit set in the lowest (first) pixel's byte that is
// not of colour donker, if any: its lowest set bit lies in that byte.
// (Subtracting one from each byte borrows only past a zero byte: bits set
// beyond the first zero byte can be wrong, the lowest is not.)
std::uint64_t andere_kleur(const std::uint8_t* p, bool donker) {
  std::uint64_t acht;
  std::memcpy(&acht, p, 8);
  if (!donker) return acht;
  constexpr std::uint64_t enen = 0x0101010101010101ull, hoog = 0x8080808080808080ull;
  return (acht - enen) & ~acht & hoog;
}

// Whether the eight pixels from p are all dark (none zero) or all light
// (all zero): whole stretches of a row are passed over at once.
bool acht_gelijk(const std::uint8_t* p, bool donker) { return andere_kleur(p, donker) == 0; }

}  // namespace

Bitrijen bitrijen_van(const Bitbeeld& b) {
  Bitrijen r;
  r.b = &b;
  r.rijen.resize(b.hoogte);
  return r;
}

std::span<const std::uint32_t> rij_overgangen(Bitrijen& r, std::uint32_t y) {
  auto& rij = r.rijen.at(y);
  auto& uit = rij.overgangen;
  if (rij.klaar) return uit;
  rij.klaar = true;
  const Bitbeeld& b = *r.b;
  const std::uint8_t* p = b.pixels.data() + std::size_t(y) * b.breedte;
  const std::uint32_t w = b.breedte;
  rij.vakken.assign(w / Bitrijen::vak + 1, 0);
  if (w == 0) return uit;
  bool kleur = p[0] != 0;
  for (std::uint32_t x = 1; x < w;) {
    if (x + 8 <= w && acht_gelijk(p + x, kleur)) {
      x += 8;
      continue;
    }
    if ((p[x] != 0) != kleur) {
      uit.push_back(x);
      kleur = !kleur;
    }
    ++x;
  }
  std::size_t i = 0;
  for (std::size_t k = 0; k < rij.vakken.size(); ++k) {
    while (i < uit.size() && uit[i] < k * Bitrijen::vak) ++i;
    rij.vakken[k] = std::uint32_t(i);
  }
  return uit;
}

std::size_t eerste_overgang_na(Bitrijen& r, std::uint32_t y, std::uint32_t x) {
  const auto alle = rij_overgangen(r, y);
  const auto& vakken = r.rijen[y].vakken;
  std::size_t i = vakken.at(std::min<std::size_t>(x / Bitrijen::vak, vakken.size() - 1));
  while (i < alle.size() && alle[i] <= x) ++i;
  return i;
}

namespace {

// Every alignment pattern whose rows lie within x0 ... x1 and y0 ... y1 (the
// light run before its centre and the one after it wholly inside), in the
// order of the rows and along them, handed to `vondst`.
template <class Vondst>
void uitlijningen_in(Bitrijen& rijen, int x0, int x1, int y0, int y1, double module, Vondst&& vondst) {
  const Bitbeeld& b = *rijen.b;
  auto past = [&](int r) { return std::fabs(r - module) < 0.75 * module + 0.5; };
  auto controleer = [&](Punt p) -> std::optional<Punt> {
    // Down from the centre: dark centre, light ring, dark ring.
    int max = int(module * 3) + 2;
    if (!zwart_bij(b, p)) return std::nullopt;
    int x = int(p.x), y = int(p.y);
    int boven = 0, onder = 0;
    while (b.zwart(x, y - boven - 1) && boven < max) ++boven;
    while (b.zwart(x, y + onder + 1) && onder < max) ++onder;
    int centrum = boven + onder + 1;
    if (!past(centrum)) return std::nullopt;
    int licht_boven = 0, licht_onder = 0;
    while (!b.zwart(x, y - boven - 1 - licht_boven) && licht_boven < max && y - boven - 1 - licht_boven >= 0)
      ++licht_boven;
    while (!b.zwart(x, y + onder + 1 + licht_onder) && licht_onder < max &&
           y + onder + 1 + licht_onder < int(b.hoogte))
      ++licht_onder;
    if (!past(licht_boven) || !past(licht_onder)) return std::nullopt;
    if (!b.zwart(x, y - boven - 1 - licht_boven) || !b.zwart(x, y + onder + 1 + licht_onder)) return std::nullopt;
    return Punt{p.x, y + 0.5 + (onder - boven) / 2.0};
  };
  for (int y = y0; y <= y1; ++y) {
    // The runs of this row within the window: they start at x0 and at
    // every change of colour after it, and the last ends after x1. Run i is
    // dark when i is even and the window's first pixel is dark, or odd and
    // it is light.
    const auto alle = rij_overgangen(rijen, std::uint32_t(y));
    const std::uint32_t* van = alle.data() + eerste_overgang_na(rijen, std::uint32_t(y), std::uint32_t(x0));
    const std::uint32_t* tot = van;
    while (tot != alle.data() + alle.size() && *tot <= std::uint32_t(x1)) ++tot;
    const std::span<const std::uint32_t> binnen(van, tot);
    const std::size_t aantal = binnen.size() + 1;
    auto begin_van = [&](std::size_t i) { return i == 0 ? x0 : int(binnen[i - 1]); };
    auto eind_van = [&](std::size_t i) { return i + 1 < aantal ? int(binnen[i]) : x1 + 1; };
    const bool eerste_zwart = b.zwart(x0, y);
    // Dark with a run on either side of its light neighbours.
    for (std::size_t i = 2; i + 2 < aantal; ++i) {
      if ((i % 2 == 0) != eerste_zwart) continue;
      const int start = begin_van(i), lengte = eind_van(i) - start;
      if (!past(lengte) || !past(eind_van(i - 1) - begin_van(i - 1)) || !past(eind_van(i + 1) - begin_van(i + 1)))
        continue;
      Punt p{start + lengte / 2.0, y + 0.5};
      if (auto c = controleer(p)) vondst(*c, y, begin_van(i - 1), eind_van(i + 1));
    }
  }
}

struct Venster {
  int x0, x1, y0, y1;
};

Venster venster_om(const Bitbeeld& b, Punt verwacht, double straal) {
  return {std::max(0, int(verwacht.x - straal)), std::min(int(b.breedte) - 1, int(verwacht.x + straal)),
          std::max(0, int(verwacht.y - straal)), std::min(int(b.hoogte) - 1, int(verwacht.y + straal))};
}

}  // namespace

std::optional<Punt> zoek_uitlijning(Bitrijen& rijen, Punt verwacht, double module, double straal) {
  const Venster v = venster_om(*rijen.b, verwacht, straal);
  if (v.x1 - v.x0 < 3 || v.y1 - v.y0 < 3) return std::nullopt;
  std::optional<Punt> beste;
  double beste_afstand = 1e18;
  uitlijningen_in(rijen, v.x0, v.x1, v.y0, v.y1, module, [&](Punt c, int, int, int) {
    const double a = afstand(c, verwacht);
    if (a < beste_afstand) {
      beste_afstand = a;
      beste = c;
    }
  });
  return beste;
}

std::optional<Punt> zoek_uitlijning(Bitrijen& rijen, Uitlijningen& bekend, Punt verwacht, double module,
                                    double straal, double ruim) {
  const Venster v = venster_om(*rijen.b, verwacht, straal);
  if (v.x1 - v.x0 < 3 || v.y1 - v.y0 < 3) return std::nullopt;
  if (bekend.module != module || v.x0 < bekend.x0 || v.x1 > bekend.x1 || v.y0 < bekend.y0 || v.y1 > bekend.y1) {
    const Venster w = venster_om(*rijen.b, verwacht, straal + ruim);
    bekend.module = module;
    bekend.x0 = w.x0, bekend.x1 = w.x1, bekend.y0 = w.y0, bekend.y1 = w.y1;
    bekend.lijst.clear();
    uitlijningen_in(rijen, w.x0, w.x1, w.y0, w.y1, module, [&](Punt c, int y, int voor, int na) {
      bekend.lijst.push_back({c, y, voor, na});
    });
  }
  // A pattern of the wider stretch lies in this window when its row does
  // and the runs around its centre start after the window's left edge and
  // end before its right: then the window's own runs hold it whole.
  std::optional<Punt> beste;
  double beste_afstand = 1e18;
  for (const auto& k : bekend.lijst) {
    if (k.y < v.y0 || k.y > v.y1 || k.voor <= v.x0 || k.na > v.x1) continue;
    const double a = afstand(k.midden, verwacht);
    if (a < beste_afstand) {
      beste_afstand = a;
      beste = k.midden;
    }
  }
  return beste;
}

std::vector<Vinderpatroon> zoek_vinderpatronen(const Bitbeeld& b, int rijstap) {
  std::vector<Vinderpatroon> lijst;
  const int w = int(b.breedte);
  std::vector<int> runs, eind;
  for (int y = rijstap / 2; y < int(b.hoogte); y += rijstap) {
    const std::uint8_t* rij = b.pixels.data() + std::size_t(y) * b.breedte;
    runs.clear();
    eind.clear();
    // Runs of the row, starting with a light one (possibly empty), and
    // where each ends.
    int start = 0;
    bool kleur = false;
    for (int x = 0; x <= w; ++x) {
      // The run's end: the first pixel of the other colour, or the row's
      // end. Eight pixels at a time, the first of the other colour among
      // them found at once.
      while (x + 8 <= w) {
        const std::uint64_t anders = andere_kleur(rij + x, kleur);
        if (anders) {
          x += std::countr_zero(anders) / 8;
          break;
        }
        x += 8;
      }
      while (x < w && (rij[x] != 0) == kleur) ++x;
      runs.push_back(x - start);
      eind.push_back(x);
      start = x;
      kleur = !kleur;
    }
    // runs[odd] are dark; a finder starts at a dark run.
    for (std::size_t i = 1; i + 4 < runs.size(); i += 2) {
      std::array<int, 5> r{runs[i], runs[i + 1], runs[i + 2], runs[i + 3], runs[i + 4]};
      if (!vinderverhouding(r)) continue;
      double cx = eind[i + 2] - runs[i + 2] / 2.0;
      int totaal = r[0] + r[1] + r[2] + r[3] + r[4];
      if (auto f = bevestig(b, {cx, y + 0.5}, totaal)) voeg_samen(lijst, *f);
    }
  }
  return lijst;
}

std::vector<QrVondst> lees_qr_codes(const Bitbeeld& b, bool harder, Zoekbudget& budget,
                                    std::vector<Vinderpatroon>* over, std::span<const Vierhoek> bezet) {
  std::vector<QrVondst> uit;
  int rijstap = harder ? 1 : std::max(1, int(std::min(b.breedte, b.hoogte) / 300));
  auto vinders = zoek_vinderpatronen(b, rijstap);
  std::erase_if(vinders, [&](const Vinderpatroon& f) {
    return std::any_of(bezet.begin(), bezet.end(), [&](const Vierhoek& h) { return binnen_vierhoek(h, f.midden, -1); });
  });
  // A finder's centre spans at least three module rows: one found on a
  // single row is a chance pattern when every row was scanned.
  if (rijstap == 1)
    vinders.erase(std::remove_if(vinders.begin(), vinders.end(),
                                 [](const Vinderpatroon& f) { return f.treffers < 2; }),
                  vinders.end());
  // The patterns found on most rows first; a busy picture keeps the best.
  std::stable_sort(vinders.begin(), vinders.end(),
                   [](const Vinderpatroon& a, const Vinderpatroon& c) { return a.treffers > c.treffers; });
  if (vinders.size() > 40) vinders.resize(40);

  std::vector<Drietal> drietallen;
  const int n = int(vinders.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k) {
        const Vinderpatroon* p[3] = {&vinders[std::size_t(i)], &vinders[std::size_t(j)], &vinders[std::size_t(k)]};
        double mmin = std::min({p[0]->module, p[1]->module, p[2]->module});
        double mmax = std::max({p[0]->module, p[1]->module, p[2]->module});
        if (mmax > 1.7 * mmin + 0.5) continue;
        // The corner opposite the longest side is the top left.
        double d01 = afstand(p[0]->midden, p[1]->midden), d02 = afstand(p[0]->midden, p[2]->midden),
               d12 = afstand(p[1]->midden, p[2]->midden);
        int hoek = d12 >= d01 && d12 >= d02 ? 0 : d02 >= d01 ? 1 : 2;
        const Vinderpatroon* lb = p[hoek];
        const Vinderpatroon* a = p[(hoek + 1) % 3];
        const Vinderpatroon* c = p[(hoek + 2) % 3];
        double ax = a->midden.x - lb->midden.x, ay = a->midden.y - lb->midden.y;
        double cx = c->midden.x - lb->midden.x, cy = c->midden.y - lb->midden.y;
        double la = std::hypot(ax, ay), lc = std::hypot(cx, cy);
        double ms = (mmin + mmax) / 2;
        if (la < 10 * ms * 0.7 || lc < 10 * ms * 0.7) continue;  // version 1 has 14 modules between centres
        if (la > 175 * ms || lc > 175 * ms) continue;
        double verhouding = std::max(la, lc) / std::min(la, lc);
        if (verhouding > (harder ? 2.0 : 1.5)) continue;
        double cos = (ax * cx + ay * cy) / (la * lc);
        if (std::fabs(cos) > (harder ? 0.55 : 0.35)) continue;
        // In picture coordinates the top right lies clockwise of the bottom left.
        if (ax * cy - ay * cx < 0) std::swap(a, c);
        Drietal d{lb, a, c, std::lround(1000 * (std::fabs(cos) + (verhouding - 1) + (mmax / mmin - 1))), i, j, k};
        drietallen.push_back(d);
      }
  std::stable_sort(drietallen.begin(), drietallen.end(),
                   [](const Drietal& x, const Drietal& y) { return x.score < y.score; });
  std::vector<char> gebruikt(std::size_t(n), 0);
  Bitrijen rijen = bitrijen_van(b);
  for (const auto& d : drietallen) {
    if (gebruikt[std::size_t(d.i)] || gebruikt[std::size_t(d.j)] || gebruikt[std::size_t(d.k)]) continue;
    if (budget.pogingen <= 0) break;
    if (auto q = lees_drietal(rijen, d, harder, budget)) {
      gebruikt[std::size_t(d.i)] = gebruikt[std::size_t(d.j)] = gebruikt[std::size_t(d.k)] = 1;
      uit.push_back(std::move(*q));
    }
  }
  if (over)
    for (int i = 0; i < n; ++i)
      if (!gebruikt[std::size_t(i)]) over->push_back(vinders[std::size_t(i)]);
  return uit;
}
