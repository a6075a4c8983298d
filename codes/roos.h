#pragma once
// What the searches for the two codes with a bull's-eye in their middle
// (Aztec and MaxiCode) share: the picture with its thresholds, read pixel
// by pixel or between pixels, and the loop over the candidate centres.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "codes/binariseren.h"
#include "codes/grijsbeeld.h"
#include "codes/zoekbudget.h"

struct Drempelbeeld {
  const Grijsbeeld& g;
  const Drempelkaart& d;
  // Each pixel's colour against the thresholds, when already worked out
  // (non-zero: dark), a byte per pixel as g has them; else looked up.
  const std::uint8_t* kleuren = nullptr;
  bool binnen(int x, int y) const {
    return x >= 0 && y >= 0 && std::uint32_t(x) < g.breedte && std::uint32_t(y) < g.hoogte;
  }
  // A pixel darker than the threshold of its place; none outside the picture.
  bool donker(int x, int y) const {
    if (!binnen(x, y)) return false;
    if (kleuren) return kleuren[std::size_t(y) * g.breedte + std::uint32_t(x)] != 0;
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
  std::vector<std::uint8_t> kleuren;  // room for the row's colours, kept between rows
  std::vector<int> plekken;           // room for the places where they change, kept likewise
};

// Row y split into runs. Each pixel's colour is worked out against its
// block's threshold in a loop without branches; then the colours are
// compared eight at a time with those one to the left, and only where
// some differ is a run begun: on a page most stretches of eight hold no
// edge.
inline void rij_in_runs(const Drempelbeeld& b, int y, Rijruns& r) {
  const std::size_t w = b.g.breedte;
  r.y = y;
  const std::uint8_t* rij = b.g.pixels.data() + std::size_t(y) * w;
  const std::uint8_t* drempel = b.d.waarden.data() + std::size_t(std::uint32_t(y) / Drempelkaart::blok) * b.d.kolommen;
  // The colours with one in front, as the first's left neighbour, and
  // room to read eight at a time past the end.
  r.kleuren.resize(w + 16);
  std::uint8_t* kleur = r.kleuren.data() + 1;
  std::size_t x = 0;
  // Two blocks at a time, their sixteen pixels in one comparison.
  // (The thresholds are put together in a register: two stores of eight
  // read back as sixteen would wait for the stores to reach the cache.)
  typedef std::uint8_t Zestien __attribute__((vector_size(16)));
  typedef std::uint64_t Twee64 __attribute__((vector_size(16)));
  constexpr std::size_t Z = 2 * Drempelkaart::blok;
  constexpr std::uint64_t ELKE_BYTE = 0x0101010101010101ull;
  for (; x + Z <= w; x += Z) {
    Zestien v;
    std::memcpy(&v, rij + x, Z);
    const Twee64 t = {drempel[x / Drempelkaart::blok] * ELKE_BYTE, drempel[x / Drempelkaart::blok + 1] * ELKE_BYTE};
    const Zestien k = Zestien(v < Zestien(t)) & 1;
    std::memcpy(kleur + x, &k, Z);
  }
  for (std::size_t blok = x / Drempelkaart::blok; x + Drempelkaart::blok <= w; ++blok, x += Drempelkaart::blok) {
    const std::uint8_t t = drempel[blok];
    for (std::size_t i = 0; i < Drempelkaart::blok; ++i) kleur[x + i] = rij[x + i] < t;
  }
  for (; x < w; ++x) kleur[x] = rij[x] < drempel[x / Drempelkaart::blok];
  kleur[-1] = kleur[0];
  for (std::size_t i = w; i < w + 8; ++i) kleur[i] = kleur[w - 1];
  r.eerste_donker = kleur[0] != 0;
  const std::uint8_t* links = r.kleuren.data();  // each colour's left neighbour
  // Into room for a change at every pixel, so that the loop holds no call
  // (one would keep its counters in memory rather than in registers).
  if (r.plekken.size() < w + 1) r.plekken.resize(w + 1);
  int* plek = r.plekken.data();
  std::size_t n = 0;
  plek[n++] = 0;
  for (x = 0; x < w; x += 8) {
    std::uint64_t acht, ernaast;
    std::memcpy(&acht, kleur + x, 8);
    std::memcpy(&ernaast, links + x, 8);
    // The bytes that differ, each in turn from the first.
    for (std::uint64_t anders = acht ^ ernaast; anders != 0; anders &= anders - 1)
      plek[n++] = int(x + std::size_t(std::countr_zero(anders) / 8));
  }
  r.begin.assign(plek, plek + n);
  r.runs.resize(n);
  for (std::size_t i = 0; i + 1 < n; ++i) r.runs[i] = r.begin[i + 1] - r.begin[i];
  r.runs[n - 1] = int(w) - r.begin[n - 1];
}

// Along a ray from m in direction (dx, dy), every quarter pixel from r0 up
// to max: the distances where the colour against the thresholds changes
// (each an eighth of a pixel before the first point of the new colour),
// at most `tot` of them into `overgang`; their number. The colour starts
// as `kleur`. A point left of or above the picture is off it (the whole
// part below zero is, where a cast would round towards it); off the
// picture is light, and a ray from a centre on the picture that leaves it
// stays off it, light, to its end. Points a quarter pixel apart mostly
// fall on the same pixel: its colour is looked up once.
inline int straal_overgangen(const Drempelbeeld& b, Punt m, double dx, double dy, double r0, double max, int tot,
                             bool kleur, bool midden_binnen, double* overgang) {
  int n = 0;
  const std::size_t w = b.g.breedte;
  std::size_t vorige = SIZE_MAX;
  bool vorige_donker = false;
  // A ray whose first point and whose point at max lie on the picture lies
  // on it all the way (each coordinate moves one way only, rounding
  // included): its points need no test.
  auto op_beeld = [&](double r) {
    const double px = m.x + r * dx, py = m.y + r * dy;
    return px >= 0 && py >= 0 && px < double(b.g.breedte) && py < double(b.g.hoogte);
  };
  if (r0 < max && op_beeld(r0) && op_beeld(max)) {
    if (b.kleuren) {
      // Each point's colour at hand.
      for (double r = r0; r < max && n < tot; r += 0.25) {
        const auto x = std::uint32_t(int(m.x + r * dx)), y = std::uint32_t(int(m.y + r * dy));
        const bool d = b.kleuren[std::size_t(y) * w + x] != 0;
        if (d != kleur) {
          overgang[n++] = r - 0.125;
          kleur = d;
        }
      }
      return n;
    }
    const std::uint8_t* pixels = b.g.pixels.data();
    for (double r = r0; r < max && n < tot; r += 0.25) {
      const auto x = std::uint32_t(int(m.x + r * dx)), y = std::uint32_t(int(m.y + r * dy));
      const std::size_t plek = std::size_t(y) * w + x;
      if (plek != vorige) {
        vorige = plek;
        vorige_donker = pixels[plek] < b.d.bij(x, y);
      }
      if (vorige_donker != kleur) {
        overgang[n++] = r - 0.125;
        kleur = vorige_donker;
      }
    }
    return n;
  }
  for (double r = r0; r < max && n < tot; r += 0.25) {
    const double px = m.x + r * dx, py = m.y + r * dy;
    const int ix = int(px), iy = int(py);
    const bool binnen = px >= 0 && py >= 0 && b.binnen(ix, iy);
    bool d = false;
    if (binnen) {
      const auto x = std::uint32_t(ix), y = std::uint32_t(iy);
      const std::size_t plek = std::size_t(y) * w + x;
      if (plek != vorige) {
        vorige = plek;
        vorige_donker = b.kleuren ? b.kleuren[plek] != 0 : b.g.pixels[plek] < b.d.bij(x, y);
      }
      d = vorige_donker;
    }
    if (d != kleur) {
      overgang[n++] = r - 0.125;
      kleur = d;
    }
    if (!binnen && midden_binnen) break;
  }
  return n;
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
