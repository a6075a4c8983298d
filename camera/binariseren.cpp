#include "camera/binariseren.h"

#include <algorithm>
#include <array>
#include <cstdlib>

std::uint8_t globale_drempel(const Grijsbeeld& g) {
  std::array<std::uint64_t, 256> hist{};
  for (auto p : g.pixels) ++hist[p];
  const double totaal = double(g.pixels.size());
  if (totaal == 0) return 128;
  double som = 0;
  for (int i = 0; i < 256; ++i) som += double(i) * double(hist[i]);
  double som_b = 0, w_b = 0, beste = -1;
  int drempel = 128;
  for (int t = 0; t < 256; ++t) {
    w_b += double(hist[t]);
    if (w_b == 0) continue;
    double w_f = totaal - w_b;
    if (w_f == 0) break;
    som_b += double(t) * double(hist[t]);
    double m_b = som_b / w_b, m_f = (som - som_b) / w_f;
    double tussen = w_b * w_f * (m_b - m_f) * (m_b - m_f);
    if (tussen > beste) {
      beste = tussen;
      drempel = t + 1;
    }
  }
  return std::uint8_t(std::clamp(drempel, 1, 255));
}

namespace {

// The noise of the image: the median difference between horizontal
// neighbours, which flat areas dominate.
int ruis(const Grijsbeeld& g) {
  std::array<std::uint64_t, 256> hist{};
  std::uint64_t n = 0;
  const std::uint32_t stap_y = std::max<std::uint32_t>(1, g.hoogte / 64);
  for (std::uint32_t y = 0; y < g.hoogte; y += stap_y) {
    const std::uint8_t* r = &g.pixels[std::size_t(y) * g.breedte];
    for (std::uint32_t x = 1; x < g.breedte; ++x) {
      ++hist[std::abs(int(r[x]) - int(r[x - 1]))];
      ++n;
    }
  }
  std::uint64_t tel = 0;
  for (int i = 0; i < 256; ++i) {
    tel += hist[i];
    if (2 * tel >= n) return i;
  }
  return 0;
}

}  // namespace

Binair binariseer(const Grijsbeeld& g) {
  Binair uit;
  const std::uint32_t b = Drempelkaart::blok;
  const std::uint32_t bw = (g.breedte + b - 1) / b, bh = (g.hoogte + b - 1) / b;
  uit.drempels.kolommen = bw;
  uit.drempels.rijen = bh;
  uit.drempels.waarden.assign(std::size_t(bw) * bh, 0);
  uit.beeld.breedte = g.breedte;
  uit.beeld.hoogte = g.hoogte;
  uit.beeld.pixels.assign(g.pixels.size(), 0);
  if (g.pixels.empty()) return uit;

  // Darkest and lightest value of every block.
  std::vector<std::uint8_t> laag(std::size_t(bw) * bh, 255), hoog(std::size_t(bw) * bh, 0);
  for (std::uint32_t y = 0; y < g.hoogte; ++y) {
    const std::uint8_t* r = &g.pixels[std::size_t(y) * g.breedte];
    std::size_t rij = std::size_t(y / b) * bw;
    for (std::uint32_t x = 0; x < g.breedte; ++x) {
      std::size_t i = rij + x / b;
      laag[i] = std::min(laag[i], r[x]);
      hoog[i] = std::max(hoog[i], r[x]);
    }
  }
  // A block of pure noise spans about five times the noise level; eight
  // times keeps noisy flat paper light.
  const int min_contrast = std::max(24, 8 * ruis(g));
  const int globaal = globale_drempel(g);
  // A block's threshold: the midpoint of the blocks around it (5 x 5) that
  // hold both dark and light; the image's own threshold when none does.
  for (std::uint32_t by = 0; by < bh; ++by)
    for (std::uint32_t bx = 0; bx < bw; ++bx) {
      int som = 0, n = 0;
      int lo = 255, hi = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          int x = int(bx) + dx, y = int(by) + dy;
          if (x < 0 || y < 0 || x >= int(bw) || y >= int(bh)) continue;
          std::size_t i = std::size_t(y) * bw + std::size_t(x);
          lo = std::min<int>(lo, laag[i]);
          hi = std::max<int>(hi, hoog[i]);
          if (hoog[i] - laag[i] >= min_contrast) {
            som += (hoog[i] + laag[i]) / 2;
            ++n;
          }
        }
      int t;
      if (n > 0)
        t = som / n;
      else if (hi - lo >= min_contrast)
        t = (hi + lo) / 2;
      else
        t = globaal;
      uit.drempels.waarden[std::size_t(by) * bw + bx] = std::uint8_t(std::clamp(t, 1, 255));
    }
  for (std::uint32_t y = 0; y < g.hoogte; ++y) {
    const std::uint8_t* r = &g.pixels[std::size_t(y) * g.breedte];
    std::uint8_t* o = &uit.beeld.pixels[std::size_t(y) * g.breedte];
    const std::uint8_t* t = &uit.drempels.waarden[std::size_t(y / b) * bw];
    for (std::uint32_t x = 0; x < g.breedte; ++x) o[x] = r[x] < t[x / b] ? 1 : 0;
  }
  return uit;
}
