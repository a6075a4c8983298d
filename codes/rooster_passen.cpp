/*
 * Fits a perspective map to the picture by hill climbing: each trial shifts the image of one
 * corner, rebuilds the map from the four corner pairs and scores it over every known module. A
 * shift is kept as soon as it scores higher, so the result is a local best near `begin`.
 */
#include "codes/rooster_passen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double GRENS = 40;  // no one module weighs more than this

}  // namespace

std::optional<bool> donker_op(const Grijsbeeld& g, const Drempelkaart& d, Punt p) {
  const auto v = grijs_boven_drempel(g, d, p);
  if (!v) return std::nullopt;
  return *v < 0;
}

double roosterscore(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& kaart,
                    std::span<const BekendeModule> bekend) {
  if (d.waarden.empty()) return 0;
  double som = 0;
  for (const auto& m : bekend) {
    const auto v = grijs_boven_drempel(g, d, kaart.naar(m.x, m.y));
    if (!v) {
      // A module off the picture costs as much as the worst mismatch, so the fit gains nothing by
      // pushing badly matching modules over the edge.
      som -= GRENS;
      continue;
    }
    som += std::clamp(m.donker ? -*v : *v, -GRENS, GRENS);
  }
  return som;
}

std::optional<Perspectief> rooster_passen(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& begin,
                                          const std::array<Punt, 4>& hoeken, double module,
                                          std::span<const BekendeModule> bekend, bool affien) {
  // A `module` of zero would keep `stap` at zero and the loop below would never end; the negated
  // test turns away NaN too.
  if (bekend.empty() || !(module > 0) || d.waarden.empty()) return std::nullopt;
  std::array<Punt, 4> naar;
  for (std::size_t i = 0; i < 4; ++i) naar[i] = begin.naar(hoeken[i].x, hoeken[i].y);
  auto vierde = [&](std::array<Punt, 4>& p) {
    if (affien) p[2] = {p[1].x + p[3].x - p[0].x, p[1].y + p[3].y - p[0].y};
  };
  vierde(naar);
  auto kaart = perspectief_tussen(std::span<const Punt, 4>(hoeken), std::span<const Punt, 4>(naar));
  if (!kaart) return std::nullopt;
  double beste = roosterscore(g, d, *kaart, bekend);
  // A bound on the work: each round tries four moves of every corner.
  int rondes = 0;
  // For a `module` of 8 the steps are 4, 2, 1 and 0.5; `rondes` runs on across them, forty in all.
  for (double stap = module / 2; stap >= module / 16; stap /= 2) {
    for (bool beter = true; beter && rondes < 40; ++rondes) {
      beter = false;
      for (std::size_t i = 0; i < 4; ++i) {
        if (affien && i == 2) continue;
        static constexpr int DX[4] = {1, -1, 0, 0}, DY[4] = {0, 0, 1, -1};
        for (int r = 0; r < 4; ++r) {
          auto proef = naar;
          proef[i].x += DX[r] * stap;
          proef[i].y += DY[r] * stap;
          vierde(proef);
          auto k = perspectief_tussen(std::span<const Punt, 4>(hoeken), std::span<const Punt, 4>(proef));
          if (!k) continue;
          const double s = roosterscore(g, d, *k, bekend);
          if (s > beste + 1e-9) {
            beste = s, naar = proef, kaart = k, beter = true;
          }
        }
      }
    }
  }
  return kaart;
}
