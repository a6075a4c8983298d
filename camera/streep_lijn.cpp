#include "camera/streep_lijn.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace {

// A line of the picture as a first pixel and the step to the next one.
struct Lijnpixels {
  const std::uint8_t* p;
  std::size_t stap;
  std::uint32_t n;
};

Lijnpixels lijn_van(const Grijsbeeld& g, std::uint32_t y, bool kolom) {
  if (kolom) return {g.pixels.data() + y, g.breedte, g.hoogte};
  return {g.pixels.data() + std::size_t(y) * g.breedte, 1, g.breedte};
}

}  // namespace

Runs runs_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom) {
  const Lijnpixels l = lijn_van(g, y, kolom);
  const std::uint32_t n = l.n;
  // The thresholds of the blocks along the line.
  const std::uint8_t* t0 = kolom ? d.waarden.data() + y / Drempelkaart::blok
                                 : d.waarden.data() + std::size_t(y / Drempelkaart::blok) * d.kolommen;
  const std::size_t t_stap = kolom ? d.kolommen : 1;
  auto drempel = [&](std::uint32_t i) -> int { return t0[std::size_t(i / Drempelkaart::blok) * t_stap]; };
  Runs runs;
  if (n == 0) return runs;
  bool donker = l.p[0] < drempel(0);
  float vorige = 0;
  if (donker) runs.push_back(0);
  int a = l.p[0], ta = drempel(0);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const int b = l.p[std::size_t(i + 1) * l.stap], tb = drempel(i + 1);
    const bool volgende = b < tb;
    if (volgende != donker) {
      const int t = (ta + tb) / 2;
      // The crossing between the two pixel centres.
      float f = a == b ? 0.5f : float(t - a) / float(b - a);
      f = std::clamp(f, 0.0f, 1.0f);
      float rand = float(i) + 0.5f + f;
      runs.push_back(std::max(0.0f, rand - vorige));
      vorige = rand;
      donker = volgende;
    }
    a = b;
    ta = tb;
  }
  runs.push_back(float(n) - vorige);
  return runs;
}

Runs runs_van_randen(const Grijsbeeld& g, std::uint32_t y, bool kolom) {
  const Lijnpixels l = lijn_van(g, y, kolom);
  const int n = int(l.n);
  Runs runs;
  if (n < 3) return runs;
  // The grey values and their changes, filled before they are read.
  const auto waarden = std::make_unique_for_overwrite<int[]>(std::size_t(n));
  const auto verschillen = std::make_unique_for_overwrite<int[]>(std::size_t(n - 1));
  int* v = waarden.get();
  for (int i = 0; i < n; ++i) v[i] = l.p[std::size_t(i) * l.stap];
  // d[i]: the change between pixel i and i + 1, at position i + 1.
  int* d = verschillen.get();
  for (int i = 0; i + 1 < n; ++i) d[i] = v[i + 1] - v[i];
  // The line's noise: the median size of a change (the middle one in
  // sorted order, counted from a histogram).
  int ruis = 0;
  {
    std::array<int, 256> hist{};
    int* h = hist.data();
    for (int i = 0; i + 1 < n; ++i) ++h[d[i] < 0 ? -d[i] : d[i]];
    const int midden = (n - 1) / 2;
    for (int tel = 0; ruis < 256; ++ruis) {
      tel += h[ruis];
      if (tel > midden) break;
    }
  }
  // Local contrast: the range over 41 pixels, in blocks of 8 for speed.
  const int blok = 8, nb = (n + blok - 1) / blok;
  std::vector<int> laag(std::size_t(nb), 255), hoog(std::size_t(nb), 0);
  for (int i = 0; i < n; ++i) {
    auto b = std::size_t(i / blok);
    laag[b] = std::min(laag[b], v[i]);
    hoog[b] = std::max(hoog[b], v[i]);
  }
  struct Rand {
    float plek;
    int teken;
    int sterkte;
  };
  std::vector<Rand> randen;
  for (int i = 0; i < n - 1; ++i) {
    int a = d[i] < 0 ? -d[i] : d[i];
    if (a == 0) continue;
    int links = i > 0 ? std::abs(d[i - 1]) : 0;
    int rechts = i + 2 < n ? std::abs(d[i + 1]) : 0;
    bool zelfde_l = i > 0 && (d[i - 1] > 0) == (d[i] > 0);
    bool zelfde_r = i + 2 < n && (d[i + 1] > 0) == (d[i] > 0);
    if ((zelfde_l && links > a) || (zelfde_r && rechts >= a)) continue;
    int b = i / blok, lo = 255, hi = 0;
    for (int k = std::max(0, b - 2); k <= std::min(nb - 1, b + 2); ++k)
      lo = std::min(lo, laag[std::size_t(k)]), hi = std::max(hi, hoog[std::size_t(k)]);
    if (a < std::max({8, (hi - lo) / 10, 4 * ruis})) continue;
    // Parabola through the three changes for the place of the peak.
    float pl = zelfde_l ? float(links) : 0.0f, pr = zelfde_r ? float(rechts) : 0.0f, m = float(a);
    float noemer = pl - 2 * m + pr;
    float delta = noemer < 0 ? 0.5f * (pl - pr) / noemer : 0.0f;
    delta = std::clamp(delta, -0.5f, 0.5f);
    Rand nieuw{float(i) + 1.0f + delta, d[i] < 0 ? -1 : 1, a};
    // Two edges the same way: the stronger stays.
    if (!randen.empty() && randen.back().teken == nieuw.teken) {
      if (nieuw.sterkte > randen.back().sterkte) randen.back() = nieuw;
      continue;
    }
    randen.push_back(nieuw);
  }
  // Light to dark is a falling edge.
  float vorige = 0;
  if (!randen.empty() && randen.front().teken > 0) runs.push_back(0);
  for (const auto& r : randen) {
    runs.push_back(std::max(0.0f, r.plek - vorige));
    vorige = r.plek;
  }
  runs.push_back(std::max(0.0f, float(n) - vorige));
  return runs;
}

Runs omgekeerd(const Runs& r) {
  Runs o(r.rbegin(), r.rend());
  // The first run must be light: a line that ended dark starts dark now.
  if (r.size() % 2 == 0) o.insert(o.begin(), 0.0f);
  return o;
}

float patroonfout(const float* w, const std::uint8_t* patroon, int n) {
  float totaal = 0, modules = 0;
  for (int i = 0; i < n; ++i) totaal += w[i], modules += patroon[i];
  if (totaal <= 0) return 1e9f;
  float schaal = modules / totaal, fout = 0;
  for (int i = 0; i < n; ++i) {
    float v = w[i] * schaal - patroon[i];
    fout += v * v;
  }
  return fout;
}

float som(std::span<const float> runs, std::size_t i, std::size_t n) {
  float s = 0;
  for (std::size_t k = i; k < i + n && k < runs.size(); ++k) s += runs[k];
  return s;
}

float positie(std::span<const float> runs, std::size_t i) { return som(runs, 0, i); }
