#include "camera/streep_lijn.h"

#include <algorithm>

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
