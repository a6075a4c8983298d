#include "camera/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kern/teksten.h"

std::string_view advies_naam(CameraAdvies advies) {
  static constexpr std::array<std::string_view, 10> NAMEN = {
      "Goed", "Donker", "GeenBrief", "Dichtbij", "NaarLinks", "NaarRechts", "Hoger", "Lager", "Wazig", "GeenTekst"};
  return NAMEN[static_cast<std::size_t>(advies)];
}

std::string advies_tekst(CameraAdvies advies) { return tekst("Camera" + std::string(advies_naam(advies))); }

namespace {

// Otsu's threshold over the histogram: the grey level that best splits the
// samples in two, and the gap between the two class means.
struct Drempel {
  int t = 128;
  double gat = 0;
};

Drempel otsu(const std::array<std::uint64_t, 256>& histogram, std::uint64_t totaal, double som) {
  Drempel d;
  double beste = 0, w0 = 0, s0 = 0;
  for (int k = 0; k < 256; ++k) {
    w0 += static_cast<double>(histogram[static_cast<std::size_t>(k)]);
    s0 += static_cast<double>(histogram[static_cast<std::size_t>(k)]) * k;
    if (w0 == 0) continue;
    double w1 = static_cast<double>(totaal) - w0;
    if (w1 == 0) break;
    double m0 = s0 / w0, m1 = (som - s0) / w1;
    double score = w0 * w1 * (m0 - m1) * (m0 - m1);
    if (score > beste) {
      d.t = k;
      d.gat = m1 - m0;
      beste = score;
    }
  }
  return d;
}

}  // namespace

CameraAdvies beoordeel_camerabeeld(const Beeld& beeld) {
  const std::uint32_t stap = std::max<std::uint32_t>(beeld.breedte / 320, 1);
  const std::uint32_t sw = beeld.breedte / stap, sh = beeld.hoogte / stap;
  if (sw < 20 || sh < 20 || !is_geldig_beeld(beeld)) return CameraAdvies::GeenBrief;

  // The grey sub-image, one sample per step in both directions.
  std::vector<std::uint8_t> grijs(static_cast<std::size_t>(sw) * sh);
  std::array<std::uint64_t, 256> histogram{};
  std::uint64_t som = 0;
  for (std::uint32_t y = 0; y < sh; ++y) {
    const std::uint8_t* rij = beeld.pixels.data() + static_cast<std::size_t>(y) * stap * beeld.breedte * 4;
    for (std::uint32_t x = 0; x < sw; ++x) {
      const std::uint8_t* p = rij + static_cast<std::size_t>(x) * stap * 4;
      const std::uint8_t g = grijswaarde(p);
      grijs[static_cast<std::size_t>(y) * sw + x] = g;
      ++histogram[g];
      som += g;
    }
  }
  const std::uint64_t totaal = grijs.size();
  if (som / totaal <= 44) return CameraAdvies::Donker;

  const Drempel d = otsu(histogram, totaal, static_cast<double>(som));
  auto licht = [&](std::uint32_t x, std::uint32_t y) { return grijs[static_cast<std::size_t>(y) * sw + x] > d.t; };
  std::uint64_t lichte = 0;
  for (int k = d.t + 1; k < 256; ++k) lichte += histogram[static_cast<std::size_t>(k)];
  if (static_cast<double>(lichte) / static_cast<double>(totaal) < 0.05 || d.gat < 50) return CameraAdvies::GeenBrief;

  // The strips one sample in from each border.
  std::uint32_t boven = 0, onder = 0, links = 0, rechts = 0;
  for (std::uint32_t x = 0; x < sw; ++x) {
    boven += licht(x, 1);
    onder += licht(x, sh - 2);
  }
  for (std::uint32_t y = 0; y < sh; ++y) {
    links += licht(1, y);
    rechts += licht(sw - 2, y);
  }
  auto raakt_rand = [](std::uint32_t lichte_monsters, std::uint32_t lengte) {
    return static_cast<double>(lichte_monsters) / lengte > 0.15;
  };
  const bool b = raakt_rand(boven, sw), o = raakt_rand(onder, sw), l = raakt_rand(links, sh),
             r = raakt_rand(rechts, sh);
  const int raakt = b + o + l + r;
  if (raakt >= 3 || (l && r) || (b && o)) return CameraAdvies::Dichtbij;
  if (l) return CameraAdvies::NaarLinks;
  if (r) return CameraAdvies::NaarRechts;
  if (b) return CameraAdvies::Lager;
  if (o) return CameraAdvies::Hoger;

  // The box around every bright sample.
  std::uint32_t min_x = sw, min_y = sh, max_x = 0, max_y = 0;
  for (std::uint32_t y = 0; y < sh; ++y)
    for (std::uint32_t x = 0; x < sw; ++x)
      if (licht(x, y)) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
      }
  if (max_x <= min_x + 10 || max_y <= min_y + 10) return CameraAdvies::GeenBrief;

  // The interior: ink, spread and edge energy (the Laplacian).
  const std::uint32_t y_eind = std::min(max_y - 2, sh - 1), x_eind = std::min(max_x - 2, sw - 1);
  if (min_y + 2 >= y_eind || min_x + 2 >= x_eind) return CameraAdvies::GeenBrief;
  const int inkt = d.t >= 25 ? d.t - 25 : 0;
  double n = 0, inktmonsters = 0, som_c = 0, som_c2 = 0, som_l2 = 0;
  for (std::uint32_t y = min_y + 2; y < y_eind; ++y)
    for (std::uint32_t x = min_x + 2; x < x_eind; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * sw + x;
      const int c = grijs[i];
      const int lap = 4 * c - grijs[i - sw] - grijs[i + sw] - grijs[i - 1] - grijs[i + 1];
      n += 1;
      if (c < inkt) inktmonsters += 1;
      som_c += c;
      som_c2 += static_cast<double>(c) * c;
      som_l2 += static_cast<double>(lap) * lap;
    }
  const double inktdeel = inktmonsters / n;
  if (inktdeel < 0.004) {
    const double gem = som_c / n;
    const double spreiding = std::sqrt(std::max(som_c2 / n - gem * gem, 0.0));
    return spreiding > 6 ? CameraAdvies::Wazig : CameraAdvies::GeenTekst;
  }
  const double energie = (som_l2 / n) / std::max(inktdeel, 0.01);
  return energie < 900 ? CameraAdvies::Wazig : CameraAdvies::Goed;
}
