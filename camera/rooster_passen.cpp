#include "camera/rooster_passen.h"

#include <algorithm>
#include <cmath>

namespace {

// The grey value at a point, between the four nearest pixel centres,
// minus the threshold of the place; none outside the picture.
std::optional<double> boven_drempel(const Grijsbeeld& g, const Drempelkaart& d, Punt p) {
  const double fx = p.x - 0.5, fy = p.y - 0.5;
  if (!(fx >= 0 && fy >= 0)) return std::nullopt;
  const double vx = std::floor(fx), vy = std::floor(fy);
  if (vx + 1 >= double(g.breedte) || vy + 1 >= double(g.hoogte)) return std::nullopt;
  const auto x = std::uint32_t(vx), y = std::uint32_t(vy);
  const double ax = fx - vx, ay = fy - vy;
  const auto px = [&](std::uint32_t a, std::uint32_t b) { return double(g.op(a, b)); };
  const double grijs =
      (px(x, y) * (1 - ax) + px(x + 1, y) * ax) * (1 - ay) + (px(x, y + 1) * (1 - ax) + px(x + 1, y + 1) * ax) * ay;
  return grijs - double(d.bij(std::uint32_t(p.x), std::uint32_t(p.y)));
}

constexpr double GRENS = 40;  // no one module weighs more than this

}  // namespace

std::optional<bool> donker_op(const Grijsbeeld& g, const Drempelkaart& d, Punt p) {
  if (d.waarden.empty()) return std::nullopt;
  const auto v = boven_drempel(g, d, p);
  if (!v) return std::nullopt;
  return *v < 0;
}

double roosterscore(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& kaart,
                    std::span<const BekendeModule> bekend) {
  if (d.waarden.empty()) return 0;
  double som = 0;
  for (const auto& m : bekend) {
    const auto v = boven_drempel(g, d, kaart.naar(m.x, m.y));
    if (!v) {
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
