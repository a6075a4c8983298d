#pragma once
// What the searches for the two codes with a bull's-eye in their middle
// (Aztec and MaxiCode) share: the picture with its thresholds, read pixel
// by pixel or between pixels, and the loop over the candidate centres.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "camera/binariseren.h"
#include "camera/grijsbeeld.h"
#include "camera/zoekbudget.h"

struct Drempelbeeld {
  const Grijsbeeld& g;
  const Drempelkaart& d;
  bool binnen(int x, int y) const {
    return x >= 0 && y >= 0 && std::uint32_t(x) < g.breedte && std::uint32_t(y) < g.hoogte;
  }
  // A pixel darker than the threshold of its place; none outside the picture.
  bool donker(int x, int y) const {
    if (!binnen(x, y)) return false;
    return g.op(std::uint32_t(x), std::uint32_t(y)) < d.bij(std::uint32_t(x), std::uint32_t(y));
  }
  // How much darker than its threshold a point is, taken between pixels
  // (negative: lighter); outside the picture a little lighter.
  double donkerte(Punt p) const {
    const auto v = grijs_boven_drempel(g, d, p);
    return v ? -*v : -1;
  }
  // A module's colour from the point at its centre; light outside.
  bool module(Punt p) const {
    const auto v = grijs_boven_drempel(g, d, p);
    return v && *v < 0;
  }
};

// One row's runs of one colour against the thresholds of its blocks: each
// run's length and first column. Runs alternate in colour.
struct Rijruns {
  int y = 0;
  bool eerste_donker = false;  // the first run's colour
  std::vector<int> runs, begin;
};

// Row y split into runs. Every pixel is compared and a new run counted
// where the colour changes, without a branch: grain on a page changes
// colour at random, which a branch per pixel mispredicts.
inline void rij_in_runs(const Drempelbeeld& b, int y, Rijruns& r) {
  const int w = int(b.g.breedte);
  r.y = y;
  const std::uint8_t* rij = b.g.pixels.data() + std::size_t(y) * std::size_t(w);
  const std::uint8_t* drempel = b.d.waarden.data() + std::size_t(std::uint32_t(y) / Drempelkaart::blok) * b.d.kolommen;
  // Room for a run at every pixel and the end of the row.
  r.begin.resize(std::size_t(w) + 1);
  int* begin = r.begin.data();
  bool kleur = rij[0] < drempel[0];
  r.eerste_donker = kleur;
  begin[0] = 0;
  std::size_t n = 1;
  for (int x = 1; x < w; ++x) {
    const bool k = rij[x] < drempel[std::uint32_t(x) / Drempelkaart::blok];
    begin[n] = x;
    n += k != kleur;
    kleur = k;
  }
  begin[n] = w;
  r.runs.resize(n);
  for (std::size_t i = 0; i < n; ++i) r.runs[i] = begin[i + 1] - begin[i];
  r.begin.resize(n);
}

// The rows the bull's-eye searches walk (every one when trying harder,
// else every other), each split into runs once and handed to each search
// in turn: `zoek(rij)` adds the candidates it sees and says whether it
// wants more rows. The walk ends when none does.
template <class... Zoek>
void rozen_per_rij(const Drempelbeeld& b, bool harder, Zoek&&... zoek) {
  Rijruns r;
  const int h = int(b.g.hoogte), stap = harder ? 1 : 2;
  for (int y = 0; y < h; y += stap) {
    rij_in_runs(b, y, r);
    if (!(static_cast<int>(zoek(r)) | ...)) break;
  }
}

// The grey step between the rings of a row's runs i+van to i+tot-1 (run i
// dark, so runs at an odd distance from it light): the lightest dark middle
// against the darkest light one. Grain on an even ground makes runs too;
// real rings differ clearly.
inline int ringcontrast(const Drempelbeeld& b, const Rijruns& rij, std::size_t i, int van, int tot) {
  int licht = 255, donker = 0;
  for (int r = van; r < tot; ++r) {
    const std::size_t j = i + std::size_t(r);
    const int v = b.g.op(std::uint32_t(rij.begin[j] + rij.runs[j] / 2), std::uint32_t(rij.y));
    if (r % 2) licht = std::min(licht, v);
    else donker = std::max(donker, v);
  }
  return licht - donker;
}

// Each candidate centre in turn (each with `midden`), read by
// `lees(kandidaat, straal)` while the budget lasts; a candidate inside a
// symbol already read (within the `straal` its reading gave) is passed by.
template <class Kandidaat, class Lees>
auto lees_per_roos(const std::vector<Kandidaat>& kandidaten, const Zoekbudget& budget, Lees&& lees) {
  using Inhoud = typename std::invoke_result_t<Lees&, const Kandidaat&, double&>::value_type;
  std::vector<Inhoud> uit;
  std::vector<std::pair<Punt, double>> gelezen;  // centre and reach of every symbol read
  for (const auto& k : kandidaten) {
    bool binnen = false;
    for (const auto& [m, r] : gelezen)
      if (std::hypot(k.midden.x - m.x, k.midden.y - m.y) < r) binnen = true;
    if (binnen) continue;
    if (budget.pogingen <= 0) break;
    double straal = 0;
    if (auto inhoud = lees(k, straal)) {
      gelezen.push_back({k.midden, straal});
      uit.push_back(std::move(*inhoud));
    }
  }
  return uit;
}
