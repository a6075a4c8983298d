#pragma once
// What the searches for the two codes with a bull's-eye in their middle
// (Aztec and MaxiCode) share: the picture with its thresholds, read pixel
// by pixel or between pixels, and the loop over the candidate centres.

#include <cmath>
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
