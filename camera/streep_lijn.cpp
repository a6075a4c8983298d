#include "camera/streep_lijn.h"

#include <algorithm>
#include <cstdlib>

Runs runs_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom) {
  const std::uint32_t n = kolom ? g.hoogte : g.breedte;
  auto grijs = [&](std::uint32_t i) { return kolom ? g.op(y, i) : g.op(i, y); };
  auto drempel = [&](std::uint32_t i) { return kolom ? d.bij(y, i) : d.bij(i, y); };
  Runs runs;
  if (n == 0) return runs;
  bool donker = grijs(0) < drempel(0);
  float vorige = 0;
  if (donker) runs.push_back(0);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    int a = grijs(i), b = grijs(i + 1);
    int t = (drempel(i) + drempel(i + 1)) / 2;
    bool volgende = b < drempel(i + 1);
    if (volgende == donker) continue;
    // The crossing between the two pixel centres.
    float f = a == b ? 0.5f : float(t - a) / float(b - a);
    f = std::clamp(f, 0.0f, 1.0f);
    float rand = float(i) + 0.5f + f;
    runs.push_back(std::max(0.0f, rand - vorige));
    vorige = rand;
    donker = volgende;
  }
  runs.push_back(float(n) - vorige);
  return runs;
}

Runs runs_van_randen(const Grijsbeeld& g, std::uint32_t y, bool kolom) {
  const int n = int(kolom ? g.hoogte : g.breedte);
  Runs runs;
  if (n < 3) return runs;
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = kolom ? g.op(y, std::uint32_t(i)) : g.op(std::uint32_t(i), y);
  // d[i]: the change between pixel i and i + 1, at position i + 1.
  std::vector<int> d(std::size_t(n - 1));
  for (int i = 0; i + 1 < n; ++i) d[std::size_t(i)] = v[std::size_t(i) + 1] - v[std::size_t(i)];
  // The line's noise: the median size of a change.
  std::vector<int> grootte(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) grootte[i] = std::abs(d[i]);
  std::nth_element(grootte.begin(), grootte.begin() + std::ptrdiff_t(grootte.size() / 2), grootte.end());
  const int ruis = grootte[grootte.size() / 2];
  // Local contrast: the range over 41 pixels, in blocks of 8 for speed.
  const int blok = 8, nb = (n + blok - 1) / blok;
  std::vector<int> laag(std::size_t(nb), 255), hoog(std::size_t(nb), 0);
  for (int i = 0; i < n; ++i) {
    auto b = std::size_t(i / blok);
    laag[b] = std::min(laag[b], v[std::size_t(i)]);
    hoog[b] = std::max(hoog[b], v[std::size_t(i)]);
  }
  struct Rand {
    float plek;
    int teken;
    int sterkte;
  };
  std::vector<Rand> randen;
  for (int i = 0; i < n - 1; ++i) {
    int a = std::abs(d[std::size_t(i)]);
    if (a == 0) continue;
    int links = i > 0 ? std::abs(d[std::size_t(i) - 1]) : 0;
    int rechts = i + 2 < n ? std::abs(d[std::size_t(i) + 1]) : 0;
    bool zelfde_l = i > 0 && (d[std::size_t(i) - 1] > 0) == (d[std::size_t(i)] > 0);
    bool zelfde_r = i + 2 < n && (d[std::size_t(i) + 1] > 0) == (d[std::size_t(i)] > 0);
    if ((zelfde_l && links > a) || (zelfde_r && rechts >= a)) continue;
    int b = i / blok, lo = 255, hi = 0;
    for (int k = std::max(0, b - 2); k <= std::min(nb - 1, b + 2); ++k)
      lo = std::min(lo, laag[std::size_t(k)]), hi = std::max(hi, hoog[std::size_t(k)]);
    if (a < std::max({8, (hi - lo) / 10, 4 * ruis})) continue;
    // Parabola through the three changes for the place of the peak.
    float l = zelfde_l ? float(links) : 0.0f, r = zelfde_r ? float(rechts) : 0.0f, m = float(a);
    float noemer = l - 2 * m + r;
    float delta = noemer < 0 ? 0.5f * (l - r) / noemer : 0.0f;
    delta = std::clamp(delta, -0.5f, 0.5f);
    Rand nieuw{float(i) + 1.0f + delta, d[std::size_t(i)] < 0 ? -1 : 1, a};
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
