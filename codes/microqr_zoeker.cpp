#include "codes/microqr_zoeker.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <optional>

#include "codes/microqr_symbool.h"
#include "codes/modulerooster.h"
#include "codes/perspectief.h"
#include "codes/qr_segmenten.h"
#include "codes/rooster_passen.h"
#include "codes/vinderkaart.h"

namespace {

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

// Points where the timing pattern along the top row (along the left column
// when kolom) changes colour, with the module edge each is: they fit the
// map along the symbol's far sides, where the finder's map alone goes
// astray (blur makes the finder look larger than it is). The edges are
// counted in order from the finder's outer ring (edge 7) to the end of the
// pattern (edge n), so a map some modules off still counts them right.
// The last module, dark in a corner with light on three sides, may blur
// away; nothing when the count comes out otherwise.
void tijdpunten(const Bitbeeld& b, const Perspectief& h, int n, bool kolom, std::vector<Punt>& van,
                std::vector<Punt>& naar) {
  constexpr double STAP = 0.1;
  auto plek = [&](double t) { return kolom ? h.naar(0.5, t) : h.naar(t, 0.5); };
  if (!punt_donker(b, plek(6.5))) return;
  std::vector<Punt> v, p;
  std::vector<double> t_van;
  bool vorig = true;
  double laatste = 6.5;
  int k = 7;
  for (double t = 6.5 + STAP; t < 1.4 * n + 2; t += STAP) {
    const bool z = punt_donker(b, plek(t));
    if (z == vorig) {
      // A light run of two modules past the last dark one: the quiet zone.
      if (!z && t - laatste > 2.0) break;
      continue;
    }
    vorig = z;
    const double rand = t - STAP / 2;
    if (k > 7 && rand - laatste < 0.3) {
      // A speck: it and the change before it are noise.
      v.pop_back();
      p.pop_back();
      t_van.pop_back();
      --k;
      laatste = t_van.empty() ? 6.5 : t_van.back();
      continue;
    }
    if (k > n) return;
    if (k > 7 && rand - laatste > 1.8) break;
    v.push_back(kolom ? Punt{0.5, double(k)} : Punt{double(k), 0.5});
    p.push_back(plek(rand));
    t_van.push_back(rand);
    laatste = rand;
    ++k;
  }
  if (k != n + 1 && k != n - 1) return;
  van.insert(van.end(), v.begin(), v.end());
  naar.insert(naar.end(), p.begin(), p.end());
}

// The modules of an n-module symbol whose colour is fixed, at most `tot`
// modules right of or below the finder's corner: the finder, its
// separator, the timing patterns and the quiet zone around the symbol.
std::vector<BekendeModule> vaste_modules(int n, int tot) {
  std::vector<BekendeModule> uit;
  auto zet = [&](int x, int y, bool donker) {
    if (x <= tot && y <= tot) uit.push_back({x + 0.5, y + 0.5, donker});
  };
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) zet(x, y, std::max(std::abs(x - 3), std::abs(y - 3)) != 2);
  for (int k = 0; k <= 7; ++k) zet(7, k, false), zet(k, 7, false);
  for (int k = 8; k < n; ++k) zet(k, 0, k % 2 == 0), zet(0, k, k % 2 == 0);
  for (int k = -1; k <= n; ++k) zet(k, -1, false), zet(-1, k, false), zet(k, n, false), zet(n, k, false);
  return uit;
}

// The map set right against the fixed modules, from the finder outwards.
std::optional<Perspectief> gepaste_kaart(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& kaart, int n) {
  const double module = std::hypot(kaart.naar(1, 0).x - kaart.naar(0, 0).x, kaart.naar(1, 0).y - kaart.naar(0, 0).y);
  const std::array<Punt, 4> hoeken{Punt{0, 0}, Punt{double(n), 0}, Punt{double(n), double(n)}, Punt{0, double(n)}};
  std::optional<Perspectief> h = kaart;
  for (int tot : {10, n}) {
    h = rooster_passen(g, d, *h, hoeken, module, vaste_modules(n, tot), true);
    if (!h) return std::nullopt;
  }
  return h;
}

// The grid through a map, each module by its grey value at the centre.
std::optional<Modulerooster> grijs_bemonsterd(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& h,
                                              int n) {
  Modulerooster r(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const auto z = donker_op(g, d, h.naar(x + 0.5, y + 0.5));
      if (!z) return std::nullopt;
      r.zet(x, y, *z);
    }
  return r;
}

// The symbol that lies a given way round the finder: the format, then the
// map set right against the fixed modules; failing that, maps fitted to the
// timing patterns, and stretched, until one reads.
std::optional<MicroQrVondst> lees_zo(const Bitbeeld& b, const Grijsbeeld& g, const Drempelkaart& d,
                                   const Vinderpatroon& f, const Perspectief& kaart) {
  // The format modules next to the finder, read through the map and
  // through it shrunk a little (blur makes the finder look larger); the
  // reading nearest a format word wins.
  std::optional<MicroQrFormaat> formaat;
  for (int fout = 0; fout <= 3 && !formaat; ++fout)
    for (double schaal : {1.0, 0.96, 0.92}) {
      const Perspectief h = gerekt(kaart, schaal, schaal);
      Modulerooster hoek(9, 9);
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) hoek.zet(x, y, module_donker(b, h, x, y));
      formaat = microqr_formaat_uit_bits(microqr_formaatbits_van(hoek), fout);
      if (formaat) break;
    }
  if (!formaat) return std::nullopt;
  const int n = microqr_zijde(formaat->versie);
  auto lees = [n](const Modulerooster& r, const Perspectief& h) -> std::optional<MicroQrVondst> {
    auto data = lees_microqr_rooster(r);
    if (!data) return std::nullopt;
    auto inhoud = lees_microqr_segmenten(data->data, data->bits, data->formaat.versie);
    if (inhoud && !inhoud->tekst.empty()) return MicroQrVondst{std::move(inhoud->tekst), h.vlak(0, 0, n, n)};
    return std::nullopt;
  };
  const auto gepast = gepaste_kaart(g, d, kaart, n);
  if (gepast)
    if (auto r = grijs_bemonsterd(g, d, *gepast, n))
      if (auto t = lees(*r, *gepast)) return t;
  const std::array<Punt, 4> finder{Punt{0, 0}, Punt{7, 0}, Punt{7, 7}, Punt{0, 7}};
  std::vector<Punt> van(finder.begin(), finder.end()), naar;
  for (const auto& p : finder) naar.push_back(kaart.naar(p.x, p.y));
  van.push_back({3.5, 3.5});
  naar.push_back(f.midden);
  tijdpunten(b, kaart, n, false, van, naar);
  tijdpunten(b, kaart, n, true, van, naar);
  std::vector<Perspectief> kaarten, grond;
  if (van.size() >= 8) {
    if (auto passend = perspectief_passend(van, naar)) kaarten.push_back(*passend);
    if (auto affien = affien_passend(van, naar)) grond.push_back(*affien);
  }
  if (gepast) grond.push_back(*gepast);
  grond.push_back(kaart);
  // Each also stretched a little about the finder's centre along either
  // side, for where a timing pattern blurred away.
  for (const auto& g : grond)
    for (double sx : {1.0, 0.97, 0.94, 1.03, 0.91})
      for (double sy : {1.0, 0.97, 0.94, 1.03, 0.91}) kaarten.push_back(gerekt(g, sx, sy));
  for (const auto& h : kaarten) {
    auto r = bemonster_rooster(b, h, n, n);
    if (!r) continue;
    if (auto t = lees(*r, h)) return t;
  }
  return std::nullopt;
}

std::optional<MicroQrVondst> lees_rond(const Bitbeeld& b, const Grijsbeeld& g, const Drempelkaart& d,
                                     const Vinderpatroon& f) {
  // Each way round the finder that its surroundings fit (separator,
  // timing, quiet zone), the best fitting first.
  for (const auto& kaart : passende_vinderkaarten(b, f, hoekscore, 40))
    if (auto t = lees_zo(b, g, d, f, kaart)) return t;
  return std::nullopt;
}

}  // namespace

std::vector<MicroQrVondst> lees_microqr_codes(const Bitbeeld& b, const Grijsbeeld& g, const Drempelkaart& d,
                                              const std::vector<Vinderpatroon>& vinders, Zoekbudget& budget) {
  std::vector<MicroQrVondst> uit;
  for (const auto& f : vinders) {
    if (!budget.neem()) break;
    if (auto t = lees_rond(b, g, d, f)) uit.push_back(std::move(*t));
  }
  return uit;
}
