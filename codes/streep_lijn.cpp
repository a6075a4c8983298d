#include "codes/streep_lijn.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

typedef std::uint8_t Zestien __attribute__((vector_size(16)));
typedef std::uint64_t Twee64 __attribute__((vector_size(16)));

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

namespace {

void runs_uit_randen(const std::uint8_t* v, int n, Runs& runs, Randwerk& werk);

// The runs along row y (column y when kolom is set) from its edges.
void randruns_van_lijn(const Grijsbeeld& g, std::uint32_t y, bool kolom, Runs& runs, Randwerk& werk) {
  const Lijnpixels l = lijn_van(g, y, kolom);
  const int n = int(l.n);
  runs.clear();
  if (n < 3) return;
  // A row is read where it lies; a column's pixels are gathered first
  // (every value is written before it is read).
  if (l.stap == 1) return runs_uit_randen(l.p, n, runs, werk);
  werk.waarden.resize(std::size_t(n));
  std::uint8_t* v = werk.waarden.data();
  for (int i = 0; i < n; ++i) v[i] = l.p[std::size_t(i) * l.stap];
  runs_uit_randen(v, n, runs, werk);
}

}  // namespace

namespace {

// Where the side changes between pixel j - 1 (grey a, threshold ta) and j
// (grey b, threshold tb): the crossing between the two pixel centres.
float randplek(std::uint32_t j, int a, int b, int ta, int tb) {
  const int t = (ta + tb) / 2;
  float f = a == b ? 0.5f : float(t - a) / float(b - a);
  f = std::clamp(f, 0.0f, 1.0f);
  return float(j - 1) + 0.5f + f;
}

// One in every byte of a word.
constexpr std::uint64_t ELKE_BYTE = 0x0101010101010101ull;

// The sides of sixteen pixels, two blocks of eight with thresholds t1 and
// t2, a byte each (0xFF: dark), as two words of eight.
void zijden_van(const Zestien& v, std::uint8_t t1, std::uint8_t t2, std::uint64_t (&zijden)[2]) {
  // Built in a register: two stores of eight read back as sixteen would
  // wait for the stores to reach the cache.
  const Twee64 drempels = {t1 * ELKE_BYTE, t2 * ELKE_BYTE};
  const auto zijde = v < Zestien(drempels);
  std::memcpy(zijden, &zijde, sizeof zijden);
}

// The runs of n grey values against their thresholds, one each: an edge
// lies between two pixel centres where the grey value crosses the
// threshold, at the place the line between them crosses the mean of their
// thresholds. Sixteen values on the side the line is on hold no edge:
// they are passed over with one comparison of all of them (most of a line
// at an angle is paper or the light round a symbol).
void runs_tegen_drempel(const std::uint8_t* grijs, const std::uint8_t* drempel, std::uint32_t n, Runs& runs) {
  runs.clear();
  if (n == 0) return;
  bool donker = grijs[0] < drempel[0];
  float vorige = 0;
  if (donker) runs.push_back(0);
  auto punt = [&](std::uint32_t j) {
    if ((grijs[j] < drempel[j]) == donker) return;
    const float plek = randplek(j, grijs[j - 1], grijs[j], drempel[j - 1], drempel[j]);
    runs.push_back(std::max(0.0f, plek - vorige));
    vorige = plek;
    donker = !donker;
  };
  std::uint32_t j = 1;
  for (; j + 16 <= n; j += 16) {
    Zestien v, t;
    std::memcpy(&v, grijs + j, sizeof v);
    std::memcpy(&t, drempel + j, sizeof t);
    const auto zijde = v < t;
    std::uint64_t zijden[2];
    std::memcpy(zijden, &zijde, sizeof zijden);
    const std::uint64_t gelijk = donker ? ~std::uint64_t(0) : 0;
    if (zijden[0] == gelijk && zijden[1] == gelijk) continue;
    for (std::uint32_t k = j; k < j + 16; ++k) punt(k);
  }
  for (; j < n; ++j) punt(j);
  runs.push_back(float(n) - vorige);
}

// The runs of one row (STAP 1) or column (STAP 0: the picture's width)
// against the thresholds of its blocks: as runs_tegen_drempel, a block at
// a time. Within a block the threshold is one value: the block's eight
// pixels are compared with it together, without a branch, and only the
// places where the side changes are visited.
template <std::size_t STAP>
void drempelruns(const Lijnpixels& l, const std::uint8_t* t0, std::size_t t_stap, Runs& runs) {
  const std::size_t stap = STAP ? STAP : l.stap;
  constexpr std::uint32_t B = Drempelkaart::blok;
  static_assert(B == 8, "a block's sides fill one 64-bit word");
  runs.clear();
  const std::uint32_t n = l.n;
  if (n == 0) return;
  const std::uint8_t* p = l.p;
  int a = p[0], ta = t0[0];
  bool donker = a < ta;
  float vorige = 0;
  if (donker) runs.push_back(0);
  // The side changes between pixel j - 1 (grey a, threshold ta) and j
  // (grey b, threshold tb).
  auto rand = [&](std::uint32_t j, int b, int tb) {
    const float plek = randplek(j, a, b, ta, tb);
    runs.push_back(std::max(0.0f, plek - vorige));
    vorige = plek;
    donker = !donker;
  };
  std::uint32_t j = 1;
  // The rest of the first block.
  for (const std::uint32_t eind = std::min(B, n); j < eind; ++j) {
    const int b = p[std::size_t(j) * stap];
    if ((b < ta) != donker) rand(j, b, ta);
    a = b;
  }
  for (std::size_t blok = 1; j < n; ++blok) {
    const std::uint8_t* q = p + std::size_t(j) * stap;
    // Two blocks whose pixels all lie on the side the line is on hold no
    // edge: they are passed over with one comparison of all sixteen (most
    // of a line is paper, flat print or a picture away from the threshold).
    if (j + 2 * B <= n) {
      Zestien v;
      if (STAP) std::memcpy(&v, q, 2 * B);
      else
        for (std::uint32_t k = 0; k < 2 * B; ++k) v[k] = q[std::size_t(k) * stap];
      const std::uint8_t t2 = t0[(blok + 1) * t_stap];
      std::uint64_t zijden[2];
      zijden_van(v, t0[blok * t_stap], t2, zijden);
      const std::uint64_t gelijk = donker ? ~std::uint64_t(0) : 0;
      if (zijden[0] == gelijk && zijden[1] == gelijk) {
        a = v[2 * B - 1];
        ta = t2;
        j += 2 * B;
        ++blok;
        continue;
      }
    }
    const int t = t0[blok * t_stap];
    if (j + B <= n) {
      // The block's pixels, their sides as a byte each (1: dark) and the
      // places where the side differs from the pixel's before, found at
      // once: the first pixel's before is the side the line is on.
      std::uint8_t v[B], zijde[B];
      if (STAP) std::memcpy(v, q, B);
      else
        for (std::uint32_t k = 0; k < B; ++k) v[k] = q[std::size_t(k) * stap];
      for (std::uint32_t k = 0; k < B; ++k) zijde[k] = v[k] < t;
      std::uint64_t kleur;
      std::memcpy(&kleur, zijde, B);
      const std::uint64_t ervoor = kleur << 8 | std::uint64_t(donker ? 1 : 0);
      for (std::uint64_t anders = kleur ^ ervoor; anders != 0; anders &= anders - 1) {
        const auto k = std::uint32_t(std::countr_zero(anders) / 8);
        if (k > 0) a = v[k - 1], ta = t;
        rand(j + k, v[k], t);
      }
      a = v[B - 1];
      ta = t;
      j += B;
      continue;
    }
    const std::uint32_t eind = std::min(j + B, n);
    // The block's first pixel against the one before, of the block before.
    int b = q[0];
    if ((b < t) != donker) rand(j, b, t);
    a = b;
    ta = t;
    for (++j; j < eind; ++j) {
      b = p[std::size_t(j) * stap];
      if ((b < t) != donker) rand(j, b, t);
      a = b;
    }
  }
  runs.push_back(float(n) - vorige);
}

void drempelruns_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom, Runs& runs) {
  const Lijnpixels l = lijn_van(g, y, kolom);
  // The thresholds of the blocks along the line.
  if (kolom) drempelruns<0>(l, d.waarden.data() + y / Drempelkaart::blok, d.kolommen, runs);
  else drempelruns<1>(l, d.waarden.data() + std::size_t(y / Drempelkaart::blok) * d.kolommen, 1, runs);
}

}  // namespace

Runs runs_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom) {
  Runs runs;
  drempelruns_van_lijn(g, d, y, kolom, runs);
  return runs;
}

Schuine_lijn schuine_lijn(const Grijsbeeld& g, const Drempelkaart& d, Punt begin, Punt stap, std::uint32_t n) {
  Schuine_lijn l;
  schuine_lijn(g, d, begin, stap, n, l);
  return l;
}

void schuine_lijn(const Grijsbeeld& g, const Drempelkaart& d, Punt begin, Punt stap, std::uint32_t n,
                  Schuine_lijn& l) {
  l.van = 0;
  l.grijs.clear();
  l.drempel.clear();
  if (g.breedte < 2 || g.hoogte < 2 || d.waarden.empty()) return;
  // The stretch of the line whose points lie between pixel centres. Each
  // bound holds on one side of a point along the line: the point's
  // coordinates, begin plus i steps, only rise (or only fall) with i, as
  // rounding keeps their order. So the points inside are one stretch, from
  // where the last bound to hold begins to hold to where the first to fail
  // fails, and each of those places is found by halving.
  const double x_max = double(g.breedte) - 0.5, y_max = double(g.hoogte) - 0.5;
  auto x_op = [&](std::uint32_t i) { return begin.x + i * stap.x; };
  auto y_op = [&](std::uint32_t i) { return begin.y + i * stap.y; };
  // The first point in 0..n at which houdt turns from true to false (or
  // from false to true, with aan).
  auto wissel = [n](auto houdt, bool aan) {
    std::uint32_t lo = 0, hi = n;
    while (lo < hi) {
      const std::uint32_t m = lo + (hi - lo) / 2;
      if (houdt(m) == aan) hi = m;
      else lo = m + 1;
    }
    return lo;
  };
  std::uint32_t van = 0, tot = n;
  auto grens = [&](auto houdt) {
    // Whether the bound holds at the first point tells which way it turns.
    if (n == 0) return;
    if (houdt(0)) tot = std::min(tot, wissel(houdt, false));
    else van = std::max(van, wissel(houdt, true));
  };
  grens([&](std::uint32_t i) { return x_op(i) >= 0.5; });
  grens([&](std::uint32_t i) { return y_op(i) >= 0.5; });
  grens([&](std::uint32_t i) { return x_op(i) <= x_max; });
  grens([&](std::uint32_t i) { return y_op(i) <= y_max; });
  // None inside: every point was passed over.
  if (van >= tot) van = tot = n;
  l.van = van;
  l.grijs.resize(tot - van);
  l.drempel.resize(tot - van);
  std::uint8_t *grijs = l.grijs.data(), *drempel = l.drempel.data();
  // Kept in locals: the stores through the byte pointers could otherwise
  // be the picture's or the map's own fields, to be read again each point.
  const std::size_t w = g.breedte;
  const std::uint8_t* pixels = g.pixels.data();
  const std::uint8_t* drempels = d.waarden.data();
  const std::size_t drempels_breed = d.kolommen;
  const std::uint32_t x_laatste = g.breedte - 2, y_laatste = g.hoogte - 2;
  // Conversions between whole numbers and doubles are what a point costs
  // most, so the pixel values come from a table and the point's number is
  // counted as a double (both exact, as the conversions are).
  static constexpr std::array<double, 256> als_double = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[std::size_t(v)] = v;
    return t;
  }();
  // One point: its grey value between the four pixels round it, rounded
  // to the nearest (the value is never negative), and its nearest pixel's
  // threshold.
  auto punt = [&](std::uint32_t i, double di) {
    const double px = begin.x + di * stap.x, py = begin.y + di * stap.y;
    // (px less a half is exact, and a half added to it gives px again.)
    const double x = px - 0.5, y = py - 0.5;
    const auto x0 = std::min(std::uint32_t(x), x_laatste), y0 = std::min(std::uint32_t(y), y_laatste);
    const double fx = x - x0, fy = y - y0;
    const std::uint8_t* p = pixels + std::size_t(y0) * w + x0;
    const double p00 = als_double[p[0]], p01 = als_double[p[1]], p10 = als_double[p[w]], p11 = als_double[p[w + 1]];
    const double boven = p00 + fx * (p01 - p00), onder = p10 + fx * (p11 - p10);
    grijs[i - van] = std::uint8_t(boven + fy * (onder - boven) + 0.5);
    // The nearest pixel's block. The nearest pixel is x0 or the one after
    // it: fx is exact, and is 1 only where x0 was held back from the last
    // pixel (and likewise down).
    const std::uint32_t nx = x0 + (fx >= 0.5), ny = y0 + (fy >= 0.5);
    drempel[i - van] = drempels[std::size_t(ny / Drempelkaart::blok) * drempels_breed + nx / Drempelkaart::blok];
  };
  // Two points at once, each of their sums the same as punt's, in the same
  // order. The nearest pixel is the one px and py fall in: px is at least
  // a half and at most the width less a half, and it is x0 + fx + 0.5
  // exactly, so that it reaches x0 + 1 just where fx reaches a half. The
  // last pixel is held to before the conversion rather than after: its
  // number is whole and truncating keeps the order, so both give the same.
  typedef double Twee __attribute__((vector_size(16)));
  typedef std::int32_t Twee32 __attribute__((vector_size(8)));
  typedef std::uint32_t TweeU32 __attribute__((vector_size(8)));
  const Twee bx = {begin.x, begin.x}, by = {begin.y, begin.y}, sx = {stap.x, stap.x}, sy = {stap.y, stap.y};
  const Twee half = {0.5, 0.5}, xl = {double(x_laatste), double(x_laatste)},
             yl = {double(y_laatste), double(y_laatste)};
  Twee di2 = {double(van), double(van) + 1.0};
  std::uint32_t i = van;
  for (; i + 2 <= tot; i += 2, di2 += 2.0) {
    const Twee px = bx + di2 * sx, py = by + di2 * sy;
    const Twee x = px - half, y = py - half;
    const Twee32 x0 = __builtin_convertvector(x < xl ? x : xl, Twee32),
                 y0 = __builtin_convertvector(y < yl ? y : yl, Twee32);
    const Twee fx = x - __builtin_convertvector(x0, Twee), fy = y - __builtin_convertvector(y0, Twee);
    const std::uint8_t* p = pixels + std::size_t(std::uint32_t(y0[0])) * w + std::uint32_t(x0[0]);
    const std::uint8_t* q = pixels + std::size_t(std::uint32_t(y0[1])) * w + std::uint32_t(x0[1]);
    const Twee p00 = {als_double[p[0]], als_double[q[0]]}, p01 = {als_double[p[1]], als_double[q[1]]},
               p10 = {als_double[p[w]], als_double[q[w]]}, p11 = {als_double[p[w + 1]], als_double[q[w + 1]]};
    const Twee boven = p00 + fx * (p01 - p00), onder = p10 + fx * (p11 - p10);
    const Twee32 v = __builtin_convertvector(boven + fy * (onder - boven) + half, Twee32);
    grijs[i - van] = std::uint8_t(v[0]);
    grijs[i + 1 - van] = std::uint8_t(v[1]);
    const TweeU32 nx = TweeU32(__builtin_convertvector(px, Twee32)) / Drempelkaart::blok,
                  ny = TweeU32(__builtin_convertvector(py, Twee32)) / Drempelkaart::blok;
    drempel[i - van] = drempels[std::size_t(ny[0]) * drempels_breed + nx[0]];
    drempel[i + 1 - van] = drempels[std::size_t(ny[1]) * drempels_breed + nx[1]];
  }
  if (i < tot) punt(i, double(i));
}

Runs runs_van_schuine_lijn(const Schuine_lijn& l) {
  Runs runs;
  runs_van_schuine_lijn(l, runs);
  return runs;
}

void runs_van_schuine_lijn(const Schuine_lijn& l, Runs& runs) {
  runs_tegen_drempel(l.grijs.data(), l.drempel.data(), std::uint32_t(l.grijs.size()), runs);
}

Runs randruns_van_schuine_lijn(const Schuine_lijn& l) {
  Runs runs;
  Randwerk werk;
  randruns_van_schuine_lijn(l, runs, werk);
  return runs;
}

void randruns_van_schuine_lijn(const Schuine_lijn& l, Runs& runs, Randwerk& werk) {
  runs_uit_randen(l.grijs.data(), int(l.grijs.size()), runs, werk);
}

Runs runs_van_randen(const Grijsbeeld& g, std::uint32_t y, bool kolom) {
  Runs runs;
  Randwerk werk;
  randruns_van_lijn(g, y, kolom, runs, werk);
  return runs;
}

namespace {

// The runs of n grey values from their edges.
void runs_uit_randen(const std::uint8_t* v, int n, Runs& runs, Randwerk& werk) {
  runs.clear();
  if (n < 3) return;
  // The sizes of the changes (at most 255, a byte each): groot[i] between
  // pixel i and i + 1, at position i + 1, and whether it rises (stijgt[i],
  // all ones or none). Changes of size 0 fill the rest of the last two
  // blocks, and stand before the first and after those blocks, which holds
  // no edge. Sixteen at a time, counting how many are small (two or less)
  // per lane in a byte, added up before a byte could overflow.
  const int blok = 8, nd = n - 1, nbd = (nd + blok - 1) / blok, nbd2 = (nbd + 1) / 2 * 2;
  constexpr int RAND = 16;
  const std::size_t ruimte = std::size_t(nbd2) * blok + 2 * RAND;
  werk.groottes.resize(ruimte);
  werk.stijgingen.resize(ruimte);
  std::uint8_t* groot = werk.groottes.data() + RAND;
  std::uint8_t* stijgt = werk.stijgingen.data() + RAND;
  groot[-1] = stijgt[-1] = 0;
  int klein = 0;
  {
    const Zestien twee = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    Zestien tel = {};
    int geteld = 0;
    auto tel_op = [&] {
      for (int k = 0; k < 16; ++k) klein += tel[k];
      tel = Zestien{};
      geteld = 0;
    };
    int i = 0;
    for (; i + 16 <= nd; i += 16) {
      Zestien a, b;
      std::memcpy(&a, v + i, sizeof a);
      std::memcpy(&b, v + i + 1, sizeof b);
      const Zestien g = (a > b ? a : b) - (a < b ? a : b), op = Zestien(b > a);
      std::memcpy(groot + i, &g, sizeof g);
      std::memcpy(stijgt + i, &op, sizeof op);
      // A lane that holds is all ones: taking it away adds one.
      tel -= Zestien(g <= twee);
      if (++geteld == 255) tel_op();
    }
    tel_op();
    for (; i < nd; ++i) {
      const std::uint8_t a = v[i], b = v[i + 1];
      const std::uint8_t g = std::uint8_t(a > b ? a - b : b - a);
      groot[i] = g;
      stijgt[i] = b > a ? 0xFF : 0;
      klein += g <= 2;
    }
  }
  for (int i = nd; i < nbd2 * blok + RAND; ++i) groot[i] = stijgt[i] = 0;
  auto verschil = [v](int i) { return int(v[i + 1]) - int(v[i]); };
  // The line's noise: the median size of a change (the middle one in
  // sorted order). An edge needs four times the noise, and at least 8: a
  // noise of 2 or less asks no more than 8, and when more than half the
  // changes are that small the median is, which the count above tells.
  // Else the median is counted from a histogram: four histograms, a change
  // to each in turn, as neighbouring changes are often the same size, and
  // counting them all in one would wait on each count before the next.
  const int midden = (n - 1) / 2;
  int ruis = 0;
  if (klein <= midden) {
    std::array<std::array<int, 256>, 4> hist{};
    int *h0 = hist[0].data(), *h1 = hist[1].data(), *h2 = hist[2].data(), *h3 = hist[3].data();
    int i = 0;
    for (; i + 4 <= nd; i += 4) ++h0[groot[i]], ++h1[groot[i + 1]], ++h2[groot[i + 2]], ++h3[groot[i + 3]];
    for (; i < nd; ++i) ++h0[groot[i]];
    for (int tel = 0; ruis < 256; ++ruis) {
      tel += h0[ruis] + h1[ruis] + h2[ruis] + h3[ruis];
      if (tel > midden) break;
    }
  }
  // Local contrast: the range over 41 pixels, in blocks of 8 for speed.
  // The lowest and highest value per block, with two blocks on either side
  // that change nothing (255 and 0), so that the range over a block and two
  // on either side is five plain lookups.
  const int nb = (n + blok - 1) / blok;
  std::vector<int>&laag = werk.laag, &hoog = werk.hoog;
  laag.assign(static_cast<std::size_t>(nb) + 4, 255);
  hoog.assign(static_cast<std::size_t>(nb) + 4, 0);
  int b = 0;
  // Two whole blocks at a time: each eight bytes folded onto their first
  // by the lowest and the highest of them and the bytes shifted past them
  // by one, two and four places.
  for (; b * blok + 2 * blok <= n; b += 2) {
    Zestien x;
    std::memcpy(&x, v + b * blok, sizeof x);
    Zestien lo = x, hi = x;
    for (const int plaatsen : {1, 2, 4}) {
      const Zestien l = Zestien(Twee64(lo) >> (8 * plaatsen)), h = Zestien(Twee64(hi) >> (8 * plaatsen));
      lo = l < lo ? l : lo;
      hi = h > hi ? h : hi;
    }
    // (Each block's byte taken from its half as a whole number, which
    // needs no pass through memory.)
    const Twee64 lo2 = Twee64(lo), hi2 = Twee64(hi);
    laag[std::size_t(b) + 2] = int(lo2[0] & 0xFF), laag[std::size_t(b) + 3] = int(lo2[1] & 0xFF);
    hoog[std::size_t(b) + 2] = int(hi2[0] & 0xFF), hoog[std::size_t(b) + 3] = int(hi2[1] & 0xFF);
  }
  for (; b < nb; ++b) {
    std::uint8_t lo = 255, hi = 0;
    for (int i = b * blok; i < std::min(n, b * blok + blok); ++i) lo = v[i] < lo ? v[i] : lo, hi = v[i] > hi ? v[i] : hi;
    laag[std::size_t(b) + 2] = lo;
    hoog[std::size_t(b) + 2] = hi;
  }
  // The least change an edge needs, per block: above the noise and a tenth
  // of the range over the block and two on either side.
  const int *l = laag.data(), *h = hoog.data();
  const int grond = std::max(8, 4 * ruis);
  using Rand = Randwerk::Rand;
  std::vector<Rand>& randen = werk.randen;
  randen.clear();
  // The bytes of two blocks of changes that reach a least size, as all
  // ones; a block's eight are a whole number, the first block's the first.
  auto laad = [](const std::uint8_t* p) {
    Zestien x;
    std::memcpy(&x, p, sizeof x);
    return x;
  };
  auto reiken = [&](int b, int minst) {
    const std::uint8_t t = std::uint8_t(minst);
    const Zestien m = {t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t};
    return Twee64(laad(groot + b * blok) >= m);
  };
  // The changes of two blocks that are no edge, whatever their size: a
  // neighbour the same way that is larger (before) or as large (after).
  // The sizes of 0 round the line stand for the missing neighbours.
  auto geen_top = [&](int b) {
    const std::uint8_t *g = groot + b * blok, *o = stijgt + b * blok;
    const Zestien a = laad(g), op = laad(o);
    const Zestien weg = (Zestien(laad(o - 1) == op) & Zestien(laad(g - 1) > a)) |
                        (Zestien(laad(o + 1) == op) & Zestien(laad(g + 1) >= a));
    return Twee64(weg);
  };
  // Changes never reach above 255: with a larger least, none is an edge.
  for (int b = 0; grond <= 255 && b < nbd; b += 2) {
    // A block whose changes all stay below its least edge holds none: it
    // is passed over as a whole (most of a line is paper or flat print).
    // The noise alone passes most over, before the range is looked at.
    const Twee64 boven_grond = reiken(b, grond);
    if ((boven_grond[0] | boven_grond[1]) == 0) continue;
    const Twee64 weg = geen_top(b);
    for (int k = 0; k < 2; ++k) {
      if (boven_grond[k] == 0) continue;
      const int c = b + k;
      const int lo = std::min(std::min(std::min(l[c], l[c + 1]), std::min(l[c + 3], l[c + 4])), l[c + 2]);
      const int hi = std::max(std::max(std::max(h[c], h[c + 1]), std::max(h[c + 3], h[c + 4])), h[c + 2]);
      const int grens = std::max(grond, (hi - lo) / 10);
      if (grens > 255) continue;
      // The changes of the block that reach the edge's least and stand
      // above their neighbours, in order (a bit per byte, its lowest).
      for (std::uint64_t bij = reiken(b, grens)[k] & ~weg[k] & 0x0101010101010101u; bij != 0; bij &= bij - 1) {
        const int i = c * blok + std::countr_zero(bij) / 8;
        const int a = groot[i];
        const int di = verschil(i);
        int links = i > 0 ? groot[i - 1] : 0;
        int rechts = i + 2 < n ? groot[i + 1] : 0;
        bool zelfde_l = i > 0 && (verschil(i - 1) > 0) == (di > 0);
        bool zelfde_r = i + 2 < n && (verschil(i + 1) > 0) == (di > 0);
        // Parabola through the three changes for the place of the peak.
        float pl = zelfde_l ? float(links) : 0.0f, pr = zelfde_r ? float(rechts) : 0.0f, m = float(a);
        float noemer = pl - 2 * m + pr;
        float delta = noemer < 0 ? 0.5f * (pl - pr) / noemer : 0.0f;
        delta = std::clamp(delta, -0.5f, 0.5f);
        Rand nieuw{float(i) + 1.0f + delta, di < 0 ? -1 : 1, a};
        // Two edges the same way: the stronger stays.
        if (!randen.empty() && randen.back().teken == nieuw.teken) {
          if (nieuw.sterkte > randen.back().sterkte) randen.back() = nieuw;
          continue;
        }
        randen.push_back(nieuw);
      }
    }
  }
  // Light to dark is a falling edge.
  runs.reserve(randen.size() + 2);
  float vorige = 0;
  if (!randen.empty() && randen.front().teken > 0) runs.push_back(0);
  for (const auto& r : randen) {
    runs.push_back(std::max(0.0f, r.plek - vorige));
    vorige = r.plek;
  }
  runs.push_back(std::max(0.0f, float(n) - vorige));
}

}  // namespace

Lijnruns lijnruns_van(const Grijsbeeld& g, const Drempelkaart& d) {
  Lijnruns l;
  zet_lijnruns(l, g, d);
  return l;
}

void zet_lijnruns(Lijnruns& l, const Grijsbeeld& g, const Drempelkaart& d) {
  l.g = &g;
  l.d = &d;
  l.aantal = std::size_t(g.hoogte) + g.breedte;
  if (l.lijnen.size() < l.aantal) l.lijnen.resize(l.aantal);
  for (std::size_t i = 0; i < l.aantal; ++i) l.lijnen[i].klaar = 0;
  l.kolomwerk.erbij.clear();
}

void kolommen_erbij(Lijnruns& l, std::uint32_t van, std::uint32_t stap) {
  if (stap > 0) l.kolomwerk.erbij.push_back({van, stap});
}

std::size_t Lijnruns::omvang() const {
  std::size_t n = lijnen.capacity() * sizeof(Lijn);
  for (const Lijn& lijn : lijnen)
    for (const Runs& r : lijn.runs) n += r.capacity() * sizeof(float);
  for (const auto* v : {&randwerk.laag, &randwerk.hoog}) n += v->capacity() * sizeof(int);
  n += randwerk.waarden.capacity() + randwerk.groottes.capacity() + randwerk.stijgingen.capacity();
  n += schuin.grijs.capacity() + schuin.drempel.capacity();
  n += kolomwerk.gevraagd.capacity() + kolomwerk.zijden.capacity() + kolomwerk.vorige.capacity() * sizeof(float);
  n += kolomwerk.randkolommen.capacity() * sizeof(std::uint32_t) + kolomwerk.randwaarden.capacity();
  n += (schuin_runs.capacity() + schuin_andersom.capacity() + andersom.capacity() + werkruns.capacity()) *
       sizeof(float);
  return n + randwerk.randen.capacity() * sizeof(Randwerk::Rand);
}

const Runs& gedeelde_runs(Lijnruns& l, std::uint32_t y, bool kolom, Runbron bron, bool terug) {
  const std::size_t index = kolom ? std::size_t(l.g->hoogte) + y : std::size_t(y);
  if (index >= l.aantal) throw std::out_of_range("gedeelde_runs: geen lijn van het beeld");
  Lijnruns::Lijn& lijn = l.lijnen[index];
  const unsigned plek = bron == Runbron::Randen ? 1u : 0u;
  if (!(lijn.klaar >> plek & 1u)) {
    if (bron == Runbron::Randen) randruns_van_lijn(*l.g, y, kolom, lijn.runs[plek], l.randwerk);
    else {
      drempelruns_van_lijn(*l.g, *l.d, y, kolom, l.werkruns);
      lijn.runs[plek].assign(l.werkruns.begin(), l.werkruns.end());
    }
    lijn.klaar |= std::uint8_t(1u << plek);
  }
  if (!terug) return lijn.runs[plek];
  omgekeerd(lijn.runs[plek], l.andersom);
  return l.andersom;
}

void kolommen_vooraf(Lijnruns& l, std::uint32_t van, std::uint32_t stap) {
  const Grijsbeeld& g = *l.g;
  const Drempelkaart& d = *l.d;
  const std::uint32_t w = g.breedte, h = g.hoogte;
  if (w == 0 || h == 0 || stap == 0 || van >= w) return;
  constexpr std::uint32_t B = Drempelkaart::blok, Z = 2 * B;
  const std::size_t ruimte = (std::size_t(w) + Z - 1) / Z * Z;
  Lijnruns::Kolomwerk& werk = l.kolomwerk;
  werk.gevraagd.assign(ruimte, 0);
  werk.zijden.assign(ruimte, 0);
  werk.vorige.assign(w, 0.0f);
  std::uint8_t *gevraagd = werk.gevraagd.data(), *zijden = werk.zijden.data();
  float* vorige = werk.vorige.data();
  Lijnruns::Lijn* kolommen = l.lijnen.data() + h;
  const std::uint8_t* pixels = g.pixels.data();
  const std::uint8_t* drempels = d.waarden.data();
  bool iets = false;
  werk.erbij.push_back({van, stap});
  for (const auto& [eerste, tussen] : werk.erbij)
    for (std::uint32_t c = eerste; c < w; c += tussen)
      if (!(kolommen[c].klaar & 1u)) gevraagd[c] = 0xFF, iets = true;
  werk.erbij.clear();
  if (!iets) return;
  // The first row: the side each column starts on; a light run first,
  // empty when the column starts dark.
  for (std::uint32_t c = 0; c < w; ++c) {
    const bool donker = pixels[c] < drempels[c / B];
    zijden[c] = donker ? 0xFF : 0;
    if (gevraagd[c]) {
      Runs& runs = kolommen[c].runs[0];
      runs.clear();
      if (donker) runs.push_back(0);
    }
  }
  // A band of columns at a time, down all rows: only the band's runs grow
  // at once, which leaves the heap as reading a column at a time does.
  constexpr std::uint32_t BAND = 4 * Z;
  constexpr std::uint32_t VOORUIT = 8;
  for (std::uint32_t c0 = 0; c0 < w; c0 += BAND) {
    const std::uint32_t c1 = std::min(w, c0 + BAND);
    if (std::none_of(gevraagd + c0, gevraagd + c1, [](std::uint8_t x) { return x != 0; })) continue;
    for (std::uint32_t j = 1; j < h; ++j) {
      const std::uint8_t* rij = pixels + std::size_t(j) * w;
      const std::uint8_t* boven = rij - w;
      // The band's stretch a few rows further down is fetched ahead: rows
      // lie a picture's width apart, which the processor does not foresee,
      // and each would otherwise wait for memory.
      if (j + VOORUIT < h) {
        const std::uint8_t* later = rij + std::size_t(VOORUIT) * w;
        __builtin_prefetch(later + c0);
        __builtin_prefetch(later + c1 - 1);
      }
      const std::uint8_t* t = drempels + std::size_t(j / B) * d.kolommen;
      const std::uint8_t* t_boven = drempels + std::size_t((j - 1) / B) * d.kolommen;
      // The side changes in column c between the row above and this one: as
      // in drempelruns, the crossing between the two pixel centres.
      auto rand = [&](std::uint32_t c) {
        const float plek = randplek(j, boven[c], rij[c], t_boven[c / B], t[c / B]);
        kolommen[c].runs[0].push_back(std::max(0.0f, plek - vorige[c]));
        vorige[c] = plek;
      };
      std::uint32_t c = c0;
      for (; c + Z <= c1; c += Z) {
        Zestien v;
        std::memcpy(&v, rij + c, Z);
        std::uint64_t nu[2], oud[2];
        zijden_van(v, t[c / B], t[c / B + 1], nu);
        std::memcpy(oud, zijden + c, Z);
        const std::uint64_t anders0 = nu[0] ^ oud[0], anders1 = nu[1] ^ oud[1];
        if ((anders0 | anders1) == 0) continue;
        std::memcpy(zijden + c, nu, Z);
        std::uint64_t mee[2];
        std::memcpy(mee, gevraagd + c, Z);
        const std::uint64_t bits[2] = {anders0 & mee[0] & ELKE_BYTE, anders1 & mee[1] & ELKE_BYTE};
        for (std::uint32_t helft = 0; helft < 2; ++helft)
          for (std::uint64_t b = bits[helft]; b != 0; b &= b - 1)
            rand(c + helft * B + std::uint32_t(std::countr_zero(b) / 8));
      }
      for (; c < c1; ++c) {
        const std::uint8_t kant = rij[c] < t[c / B] ? 0xFF : 0;
        if (kant == zijden[c]) continue;
        zijden[c] = kant;
        if (gevraagd[c]) rand(c);
      }
    }
  }
  for (std::uint32_t c = 0; c < w; ++c)
    if (gevraagd[c]) {
      kolommen[c].runs[0].push_back(float(h) - vorige[c]);
      kolommen[c].klaar |= 1u;
    }
}

void randkolommen_vooraf(Lijnruns& l, std::uint32_t van, std::uint32_t stap) {
  const Grijsbeeld& g = *l.g;
  const std::uint32_t w = g.breedte, h = g.hoogte;
  if (h < 3 || stap == 0 || van >= w) return;
  Lijnruns::Kolomwerk& werk = l.kolomwerk;
  Lijnruns::Lijn* kolommen = l.lijnen.data() + h;
  std::vector<std::uint32_t>& welke = werk.randkolommen;
  welke.clear();
  for (std::uint32_t c = van; c < w; c += stap)
    if (!(kolommen[c].klaar & 2u)) welke.push_back(c);
  if (welke.empty()) return;
  werk.randwaarden.resize(welke.size() * h);
  std::uint8_t* waarden = werk.randwaarden.data();
  const std::size_t n = welke.size();
  for (std::uint32_t j = 0; j < h; ++j) {
    const std::uint8_t* rij = g.pixels.data() + std::size_t(j) * w;
    for (std::size_t k = 0; k < n; ++k) waarden[k * h + j] = rij[welke[k]];
  }
  for (std::size_t k = 0; k < n; ++k) {
    Lijnruns::Lijn& kolom = kolommen[welke[k]];
    runs_uit_randen(waarden + k * h, int(h), kolom.runs[1], l.randwerk);
    kolom.klaar |= 2u;
  }
}

Runs omgekeerd(const Runs& r) {
  Runs o;
  omgekeerd(r, o);
  return o;
}

void omgekeerd(const Runs& r, Runs& o) {
  o.clear();
  o.reserve(r.size() + 1);
  // The first run must be light: a line that ended dark starts dark now.
  if (r.size() % 2 == 0) o.push_back(0.0f);
  o.insert(o.end(), r.rbegin(), r.rend());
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
