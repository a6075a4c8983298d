// GS1 DataBar along one scan line: omnidirectional (and truncated, the same
// row lower), limited and expanded. Characters are runs whose widths in
// modules are a combination of n modules over k elements, odd and even
// elements counted apart; finder patterns of five runs sit between them, and
// a check over all element widths closes the symbol, so a line that reads is
// right.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "codes/databar_codering.h"
#include "codes/streep_lijn.h"

namespace {

// The runs of a line with the width of every stretch of them at hand: the
// readers ask it at every place along the line, for several lengths. The
// sums of a line of up to 2047 runs (nearly all) stay on the stack: every
// line is read this way, several times.
struct Runlijn {
  std::span<const float> runs;
  std::array<double, 2048> klein;
  std::vector<double> groot;
  const double* voor;  // voor[i]: the runs before run i together

  explicit Runlijn(std::span<const float> r) : runs(r) {
    double* v = klein.data();
    if (r.size() + 1 > klein.size()) {
      groot.resize(r.size() + 1);
      v = groot.data();
    }
    v[0] = 0;
    for (std::size_t i = 0; i < r.size(); ++i) v[i + 1] = v[i] + double(r[i]);
    voor = v;
  }
  Runlijn(const Runlijn&) = delete;
  Runlijn& operator=(const Runlijn&) = delete;
  float operator[](std::size_t i) const { return runs[i]; }
  std::size_t size() const { return runs.size(); }
  // The n runs from run i (as far as the line goes).
  float som(std::size_t i, std::size_t n) const {
    const std::size_t eind = std::min(i + n, runs.size());
    return i < eind ? float(voor[eind] - voor[i]) : 0.0f;
  }
};

constexpr int combinaties_uitgerekend(int n, int r) {
  if (r < 0 || r > n) return 0;
  if (r > n - r) r = n - r;
  long long c = 1;
  for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
  return int(c);
}

// The numbers of combinations a character's value is counted in (the
// widths of its odd or its even elements: fewer than 32 modules over at
// most seven), worked out once: every character tried on every line asks
// for dozens.
struct Combinatietabel {
  static constexpr int N = 32, R = 8;
  std::array<std::array<int, R>, N> c{};
  constexpr Combinatietabel() {
    for (int n = 0; n < N; ++n)
      for (int r = 0; r < R; ++r) c[std::size_t(n)][std::size_t(r)] = combinaties_uitgerekend(n, r);
  }
};
constexpr Combinatietabel COMBINATIES;

int combinaties(int n, int r) {
  if (r < 0 || r > n) return 0;
  if (n < Combinatietabel::N && r < Combinatietabel::R) return COMBINATIES.c[std::size_t(n)][std::size_t(r)];
  return combinaties_uitgerekend(n, r);
}

// The number of a set of element widths among all sets with the same number
// of elements and modules, no element wider than max_breed, and (zonder_smal)
// at least one of width one: the value of the widths within their group.
int waarde_van(const int* w, int elementen, int max_breed, bool zonder_smal) {
  int n = 0;
  for (int i = 0; i < elementen; ++i) n += w[i];
  int waarde = 0;
  bool smal_gehad = false;
  for (int e = 0; e < elementen - 1; ++e) {
    int breed = 1;
    bool smal = true;
    for (; breed < w[e]; ++breed, smal = false) {
      int sub = combinaties(n - breed - 1, elementen - e - 2);
      if (zonder_smal && !smal_gehad && !smal && n - breed - (elementen - e - 1) >= elementen - e - 1)
        sub -= combinaties(n - breed - (elementen - e), elementen - e - 2);
      if (elementen - e - 1 > 1) {
        int minder = 0;
        for (int breedste = n - breed - (elementen - e - 2); breedste > max_breed; --breedste)
          minder += combinaties(n - breed - breedste - 1, elementen - e - 3);
        sub -= minder * (elementen - 1 - e);
      } else if (n - breed > max_breed) {
        --sub;
      }
      waarde += sub;
    }
    // Once an element is one module wide, the rest need not hold one.
    if (breed == 1) smal_gehad = true;
    n -= breed;
  }
  return waarde;
}

// The same for four elements each one to eight modules wide, no wider
// than max_breed (one to eight), each set of widths worked out once and
// then looked up: a character is tried in every group at every place along
// every line. (Threads reading at once may both work out a value: they
// store the same.)
int waarde_van_vier(const int* w, int max_breed, bool zonder_smal) {
  constexpr int B = 8;
  // The value plus this, never zero; zero: not worked out yet.
  constexpr int OP = 1 << 14;
  static std::array<std::atomic<std::int16_t>, 2 * B * B * B * B * B> tabel{};
  std::size_t i = 0, macht = 1;
  for (int k = 0; k < 4; ++k, macht *= B) {
    if (w[k] < 1 || w[k] > B) return waarde_van(w, 4, max_breed, zonder_smal);
    i += std::size_t(w[k] - 1) * macht;
  }
  if (max_breed < 1 || max_breed > B) return waarde_van(w, 4, max_breed, zonder_smal);
  i += std::size_t(max_breed - 1) * macht + (zonder_smal ? macht * B : 0);
  if (const int v = tabel[i].load(std::memory_order_relaxed)) return v - OP;
  const int v = waarde_van(w, 4, max_breed, zonder_smal);
  // (Every value of four widths of at most eight lies within a few thousand of zero.)
  if (v > -OP && v < OP) tabel[i].store(std::int16_t(v + OP), std::memory_order_relaxed);
  return v;
}

// One group of character values: the modules of the odd and the even
// elements, the widest odd element, how many even (or odd) sets there are,
// and the first value of the group.
struct Groep {
  int oneven_modules, even_modules, oneven_breedst, t, g_som;
};

// Outside characters of the omnidirectional symbol: 16 modules; value is
// odd * t + even + g_som.
constexpr std::array<Groep, 5> BUITEN = {{{12, 4, 8, 1, 0}, {10, 6, 6, 10, 161}, {8, 8, 4, 34, 961}, {6, 10, 3, 70, 2015},
                                         {4, 12, 1, 126, 2715}}};
// Inside characters: 15 modules; value is even * t + odd + g_som.
constexpr std::array<Groep, 4> BINNEN = {{{5, 10, 2, 4, 0}, {7, 8, 4, 20, 336}, {9, 6, 6, 48, 1036}, {11, 4, 8, 81, 1516}}};
// Expanded characters: 17 modules; value is odd * t + even + g_som.
constexpr std::array<Groep, 5> UITGEBREID = {{{12, 5, 7, 4, 0}, {10, 7, 5, 20, 348}, {8, 9, 4, 52, 1388}, {6, 11, 3, 104, 2948},
                                             {4, 13, 1, 204, 3988}}};

// The integer widths nearest to the n values of e (all at least one and at
// most max) that add up to totaal, and their squared distance; -1 when none
// fit. (A plain float: an optional one comes back through memory, which the
// caller waits for at every place along a line.)
inline float verdeel(const float* e, int* w, int n, int totaal, int max) {
  int som = 0;
  // (Rounded to the nearest: below a half the width is one all the same.)
  for (int i = 0; i < n; ++i) {
    w[i] = std::clamp(int(e[i] + 0.5f), 1, max);
    som += w[i];
  }
  while (som != totaal) {
    int beste = -1;
    float voorkeur = -1e9f;
    for (int i = 0; i < n; ++i) {
      const float v = som < totaal ? e[i] - float(w[i]) : float(w[i]) - e[i];
      if ((som < totaal ? w[i] < max : w[i] > 1) && v > voorkeur) voorkeur = v, beste = i;
    }
    if (beste < 0) return -1;
    w[beste] += som < totaal ? 1 : -1;
    som += som < totaal ? 1 : -1;
  }
  float fout = 0;
  for (int i = 0; i < n; ++i) fout += (e[i] - float(w[i])) * (e[i] - float(w[i]));
  return fout;
}

struct Teken {
  int waarde = -1;
  std::array<int, 8> breedtes{};  // in modules, in reading order
  float fout = 0;                 // how far the widths were from these
};

enum class Soort { Buiten, Binnen, Uitgebreid };

// A character of eight runs in reading order (r[0] first). Ink spread
// widens one colour and narrows the other alike; each group fixes the
// modules of the odd and of the even elements, so the spread is taken out
// per group and the group that fits best wins.
//
// The character is the group whose widths are nearest, of those that make
// a valid value (the first of equals), and nothing when even that one is
// further than 2: so a group further than that is passed over as soon as
// its odd elements alone are, and values are counted only for the groups
// near enough, nearest first (at most places along a line none is).
constexpr float TEKEN_GRENS = 2.0f;

// Of the first n candidates (each with its fout), the nearest first and the
// earliest of equals, the first that lees makes a character of; the rest
// keep their order as one is passed over.
template <class K, std::size_t N, class F>
auto dichtstbij_eerst(std::array<K, N>& kandidaten, std::size_t n, F lees) -> decltype(lees(kandidaten[0])) {
  while (n > 0) {
    std::size_t b = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (kandidaten[i].fout < kandidaten[b].fout) b = i;
    if (auto t = lees(kandidaten[b])) return t;
    for (std::size_t i = b; i + 1 < n; ++i) kandidaten[i] = kandidaten[i + 1];
    --n;
  }
  return std::nullopt;
}

std::optional<Teken> lees_teken(const std::array<float, 8>& r, Soort soort, float module) {
  const int modules = soort == Soort::Buiten ? 16 : soort == Soort::Binnen ? 15 : 17;
  float totaal = 0;
  for (float x : r) totaal += x;
  if (totaal < 0.8f * module * float(modules) || totaal > 1.25f * module * float(modules)) return std::nullopt;
  const float schaal = float(modules) / totaal;
  std::array<float, 4> oneven{}, even{};
  float som_oneven = 0;
  for (int i = 0; i < 4; ++i) {
    oneven[std::size_t(i)] = r[std::size_t(2 * i)] * schaal;
    even[std::size_t(i)] = r[std::size_t(2 * i + 1)] * schaal;
    som_oneven += oneven[std::size_t(i)];
  }
  const Groep* groepen = soort == Soort::Buiten ? BUITEN.data() : soort == Soort::Binnen ? BINNEN.data() : UITGEBREID.data();
  const int aantal = soort == Soort::Binnen ? 4 : 5;
  struct Kandidaat {
    int g;
    float fout;
    std::array<int, 4> wo, we;
  };
  std::array<Kandidaat, 5> kandidaten;
  int n = 0;
  for (int g = 0; g < aantal; ++g) {
    const Groep& gr = groepen[g];
    const float spreiding = (float(gr.oneven_modules) - som_oneven) / 4;
    if (std::fabs(spreiding) > 0.8f) continue;
    std::array<float, 4> eo{}, ee{};
    for (int i = 0; i < 4; ++i) eo[std::size_t(i)] = oneven[std::size_t(i)] + spreiding, ee[std::size_t(i)] = even[std::size_t(i)] - spreiding;
    Kandidaat& k = kandidaten[std::size_t(n)];
    const float fo = verdeel(eo.data(), k.wo.data(), 4, gr.oneven_modules, gr.oneven_breedst);
    if (fo < 0 || fo > TEKEN_GRENS) continue;
    const float fe = verdeel(ee.data(), k.we.data(), 4, gr.even_modules, 9 - gr.oneven_breedst);
    if (fe < 0) continue;
    k.fout = fo + fe + 0.5f * spreiding * spreiding;
    if (k.fout > TEKEN_GRENS) continue;
    k.g = g;
    ++n;
  }
  return dichtstbij_eerst(kandidaten, std::size_t(n), [&](const Kandidaat& k) -> std::optional<Teken> {
    const Groep& gr = groepen[k.g];
    int waarde;
    bool geldig;
    if (soort == Soort::Binnen) {
      const int vo = waarde_van_vier(k.wo.data(), gr.oneven_breedst, true),
                ve = waarde_van_vier(k.we.data(), 9 - gr.oneven_breedst, false);
      geldig = vo < gr.t;
      waarde = ve * gr.t + vo + gr.g_som;
    } else {
      const bool buiten = soort == Soort::Buiten;
      const int vo = waarde_van_vier(k.wo.data(), gr.oneven_breedst, !buiten),
                ve = waarde_van_vier(k.we.data(), 9 - gr.oneven_breedst, buiten);
      geldig = ve < gr.t;
      waarde = vo * gr.t + ve + gr.g_som;
    }
    const int grens =
        k.g + 1 < aantal ? groepen[k.g + 1].g_som : (soort == Soort::Buiten ? 2841 : soort == Soort::Binnen ? 1597 : 4192);
    if (geldig && waarde >= gr.g_som && waarde < grens) {
      Teken t;
      t.waarde = waarde;
      for (int i = 0; i < 4; ++i) t.breedtes[std::size_t(2 * i)] = k.wo[std::size_t(i)], t.breedtes[std::size_t(2 * i + 1)] = k.we[std::size_t(i)];
      t.fout = k.fout;
      return t;
    }
    return std::nullopt;
  });
}

// The eight runs from i on, forwards or (terug) from i + 7 back to i.
std::array<float, 8> acht(const Runlijn& r, std::size_t i, bool terug) {
  std::array<float, 8> a{};
  for (std::size_t k = 0; k < 8; ++k) a[k] = terug ? r[i + 7 - k] : r[i + k];
  return a;
}

// Finder patterns, the first three elements (then two of one module).
constexpr std::uint8_t VINDER_OMNI[9][3] = {{3, 8, 2}, {3, 5, 5}, {3, 3, 7}, {3, 1, 9}, {2, 7, 4},
                                            {2, 5, 6}, {2, 3, 8}, {1, 5, 7}, {1, 3, 9}};
constexpr std::uint8_t VINDER_UITGEBREID[6][3] = {{1, 8, 4}, {3, 6, 4}, {3, 4, 6}, {3, 2, 8}, {2, 6, 5}, {2, 2, 9}};

// Which finder the five runs from i are (read backwards with terug); -1 when
// none is clearly nearest. Judged by the sums of neighbouring elements,
// which ink spread leaves alone. afstand gets how far the nearest one is.
template <std::size_t N>
int lees_vinder(const Runlijn& r, std::size_t i, bool terug, const std::uint8_t (&tabel)[N][3], float module,
                float* afstand = nullptr) {
  if (afstand) *afstand = 1e9f;
  float e[5];
  float totaal = 0;
  for (std::size_t k = 0; k < 5; ++k) totaal += e[k] = terug ? r[i + 4 - k] : r[i + k];
  if (totaal < 0.8f * 15 * module || totaal > 1.25f * 15 * module) return -1;
  for (float& x : e) x *= 15.0f / totaal;
  // Every finder ends in two elements of a module: their sum alone says
  // whether any finder can be near enough (each one's distance is at least
  // this part of it).
  if (!afstand) {
    const float d = e[3] + e[4] - 1.0f - 1.0f;
    if (d * d > 2.0f) return -1;
  }
  float beste = 1e9f, tweede = 1e9f;
  int waarde = -1;
  for (std::size_t v = 0; v < N; ++v) {
    const float p[5] = {float(tabel[v][0]), float(tabel[v][1]), float(tabel[v][2]), 1, 1};
    float fout = 0;
    for (int k = 0; k < 4; ++k) {
      const float d = e[k] + e[k + 1] - p[k] - p[k + 1];
      fout += d * d;
    }
    if (fout < beste) tweede = beste, beste = fout, waarde = int(v);
    else if (fout < tweede) tweede = fout;
  }
  if (afstand) *afstand = beste;
  if (beste > 2.0f || tweede - beste < 0.5f) return -1;
  return waarde;
}

// The powers of three modulo a prime (79 or 211, the moduli of the checks),
// worked out once: three to the power k + p - 1 is three to the k again.
template <int MOD>
struct Machten {
  std::array<int, MOD - 1> van{};
  constexpr Machten() {
    int x = 1;
    for (int& m : van) m = x, x = x * 3 % MOD;
  }
  int operator()(int k) const { return van[std::size_t(k % (MOD - 1))]; }
};
constexpr Machten<79> MACHTEN_79;
constexpr Machten<211> MACHTEN_211;

// A character's share of the check: its widths weighed by the powers of
// three from begin_macht on (from one when below zero), modulo mod (79 or
// 211).
int controlebijdrage(const Teken& t, int begin_macht, int mod) {
  begin_macht = std::max(0, begin_macht);
  long long som = 0;
  for (std::size_t k = 0; k < t.breedtes.size(); ++k)
    som += t.breedtes[k] * (mod == 79 ? MACHTEN_79(begin_macht + int(k)) : MACHTEN_211(begin_macht + int(k)));
  return int(som % mod);
}

// A one-module element: the guards beside the characters.
bool smal(float w, float module) { return w > 0.4f * module && w < 1.9f * module; }

// The check an omnidirectional symbol's two finders stand for; -1 for the
// two pairs no symbol uses (the check values skip them).
int omni_controle(int links, int rechts) {
  int c = 9 * links + rechts;
  if (c == 8 || c == 72) return -1;
  if (c > 72) --c;
  if (c > 8) --c;
  return c;
}

// Whether the four character values make a number a symbol can hold: below
// twice ten to the thirteenth (the upper half says a composite is linked).
bool omni_waarde_past(int v1, int v2, int v3, int v4) {
  const std::uint64_t links = std::uint64_t(v1) * 1597 + std::uint64_t(v2);
  const std::uint64_t rechts = std::uint64_t(v3) * 1597 + std::uint64_t(v4);
  return links < 4537077 && rechts < 4537077 && links * 4537077 + rechts < 20'000'000'000'000ull;
}

// Whether the finder at i fits an expanded symbol's finders (either way
// round) at least as well as the omnidirectional ones: then the half is a
// pair of an expanded symbol, whose characters and finders look alike.
bool uitgebreide_vinder(const Runlijn& r, std::size_t i, bool terug, float module) {
  float omni = 1e9f, heen = 1e9f, terug_fout = 1e9f;
  lees_vinder(r, i, terug, VINDER_OMNI, module, &omni);
  lees_vinder(r, i, false, VINDER_UITGEBREID, module, &heen);
  lees_vinder(r, i, true, VINDER_UITGEBREID, module, &terug_fout);
  return std::min(heen, terug_fout) <= omni;
}

// The (01) GTIN of the four character values (outer left, inner left, outer
// right, inner right).
std::string omni_tekst(int v1, int v2, int v3, int v4) {
  const std::uint64_t waarde = (std::uint64_t(v1) * 1597 + std::uint64_t(v2)) * 4537077 + std::uint64_t(v3) * 1597 +
                               std::uint64_t(v4);
  // A value beyond thirteen digits says a composite part is linked.
  std::string cijfers = std::to_string(waarde % 10'000'000'000'000ull);
  cijfers.insert(0, 13 - cijfers.size(), '0');
  return "01" + cijfers + gs1_controlecijfer(cijfers);
}

// Omnidirectional: guard bar, outer left character, left finder, inner left
// character, inner right character, right finder (mirrored), outer right
// character, guard. s is the left guard bar. With the text, how far the
// widths were from the symbol's.
std::optional<std::pair<std::string, float>> lees_omni(const Runlijn& r, std::size_t s) {
  if (s + 44 >= r.size()) return std::nullopt;
  const float module = r.som(s + 1, 42) / 92.0f;
  if (!smal(r[s], module) || !smal(r[s + 43], module) || !smal(r[s + 44], module)) return std::nullopt;
  float fout_links = 0, fout_rechts = 0;
  const int links = lees_vinder(r, s + 9, false, VINDER_OMNI, module, &fout_links);
  if (links < 0) return std::nullopt;
  const int rechts = lees_vinder(r, s + 30, true, VINDER_OMNI, module, &fout_rechts);
  if (rechts < 0) return std::nullopt;
  auto t1 = lees_teken(acht(r, s + 1, false), Soort::Buiten, module);
  auto t2 = lees_teken(acht(r, s + 14, true), Soort::Binnen, module);
  auto t4 = lees_teken(acht(r, s + 22, false), Soort::Binnen, module);
  auto t3 = lees_teken(acht(r, s + 35, true), Soort::Buiten, module);
  if (!t1 || !t2 || !t3 || !t4) return std::nullopt;
  const int controle = (controlebijdrage(*t1, 0, 79) + controlebijdrage(*t2, 8, 79) +
                        controlebijdrage(*t3, 16, 79) + controlebijdrage(*t4, 24, 79)) % 79;
  if (controle != omni_controle(links, rechts) || !omni_waarde_past(t1->waarde, t2->waarde, t3->waarde, t4->waarde))
    return std::nullopt;
  return std::pair{omni_tekst(t1->waarde, t2->waarde, t3->waarde, t4->waarde),
                   t1->fout + t2->fout + t3->fout + t4->fout + fout_links + fout_rechts};
}

// Limited: a light module and a guard bar, the left character, the check
// character, the right character (each from light to dark), a light module,
// a guard bar and five light modules. Characters are fourteen elements over
// 26 modules (seven odd, seven even); the check character is one of 89
// patterns of fourteen elements over 18 modules, chosen by a check over the
// widths of both characters modulo 89.

// The groups of character values: odd modules, widest odd element, how
// many even sets each odd set has, and the first value. Even elements make
// up the rest of the 26 modules and are at most nine minus the widest odd.
struct BeperktGroep {
  int oneven_modules, oneven_breedst, t_even, g_som;
};
constexpr std::array<BeperktGroep, 7> BEPERKT = {{{17, 6, 28, 0},
                                                 {13, 5, 728, 183064},
                                                 {9, 3, 6454, 820064},
                                                 {15, 5, 203, 1000776},
                                                 {11, 4, 2408, 1491021},
                                                 {19, 8, 1, 1979845},
                                                 {7, 1, 16632, 1996939}}};
constexpr int BEPERKT_WAARDEN = 2013571;

// The check characters by check value, element widths from the first
// (light) element.
constexpr const char* BEPERKT_CONTROLE[89] = {
    "11111111113311", "11111111123211", "11111111133111", "11111112113211", "11111112123111", "11111113113111", "11111211113211",
    "11111211123111", "11111212113111", "11111311113111", "11121111113211", "11121111123111", "11121112113111", "11121211113111",
    "11131111113111", "12111111113211", "12111111123111", "12111112113111", "12111211113111", "12121111113111", "13111111113111",
    "11111111212311", "11111111222211", "11111111232111", "11111112212211", "11111112222111", "11111113212111", "11111211212211",
    "11111211222111", "11111212212111", "11111311212111", "11121111212211", "11121111222111", "11121112212111", "11121211212111",
    "11131111212111", "12111111212211", "12111111222111", "12111112212111", "12111211212111", "12121111212111", "13111111212111",
    "11111111311311", "11111111321211", "11111112311211", "11121111311211", "12111111311211", "11111121112311", "11111121122211",
    "11111121132111", "11111122112211", "11121121112211", "11121121122111", "11121122112111", "11121221112111", "11131121112111",
    "12111121112211", "12111121122111", "12121121112111", "11112111112311", "11112111122211", "11112111132111", "11112112112211",
    "11112112122111", "11112211112211", "12112111112211", "12112111122111", "12112112112111", "12112211112111", "12122111112111",
    "13112111112111", "11211111112311", "11211111122211", "11211111132111", "11211112112211", "11211112122111", "11211113112111",
    "11211211112211", "11211211122111", "11221111112211", "21111111122211", "21111111132111", "21111112112211", "21111112122111",
    "21111113112111", "21111211122111", "21111212112111", "21121111122111", "21111111221211",
};

struct BeperktTeken {
  int waarde = -1;
  std::array<int, 14> breedtes{};
  float fout = 0;
};

// A Limited character from the fourteen runs from i. As with the other
// characters, ink spread is taken out per group and the best fit wins; the
// even elements hold at least one of a single module. (Groups further than
// the limit are passed over early and values counted nearest first, as
// there.)
std::optional<BeperktTeken> lees_beperkt_teken(const Runlijn& r, std::size_t i, float module) {
  const float totaal = r.som(i, 14);
  if (totaal < 0.85f * 26 * module || totaal > 1.18f * 26 * module) return std::nullopt;
  const float schaal = 26.0f / totaal;
  std::array<float, 7> oneven{}, even{};
  float som_oneven = 0;
  for (std::size_t k = 0; k < 7; ++k) {
    oneven[k] = r[i + 2 * k] * schaal;
    even[k] = r[i + 2 * k + 1] * schaal;
    som_oneven += oneven[k];
  }
  struct Kandidaat {
    std::size_t g;
    float fout;
    std::array<int, 7> wo, we;
  };
  std::array<Kandidaat, BEPERKT.size()> kandidaten;
  std::size_t n = 0;
  for (std::size_t g = 0; g < BEPERKT.size(); ++g) {
    const BeperktGroep& gr = BEPERKT[g];
    const float spreiding = (float(gr.oneven_modules) - som_oneven) / 7;
    if (std::fabs(spreiding) > 0.8f) continue;
    std::array<float, 7> eo{}, ee{};
    for (std::size_t k = 0; k < 7; ++k) eo[k] = oneven[k] + spreiding, ee[k] = even[k] - spreiding;
    Kandidaat& c = kandidaten[n];
    const float fo = verdeel(eo.data(), c.wo.data(), 7, gr.oneven_modules, gr.oneven_breedst);
    if (fo < 0 || fo > TEKEN_GRENS) continue;
    const float fe = verdeel(ee.data(), c.we.data(), 7, 26 - gr.oneven_modules, 9 - gr.oneven_breedst);
    if (fe < 0) continue;
    c.fout = fo + fe + 0.5f * spreiding * spreiding;
    if (c.fout > TEKEN_GRENS || std::find(c.we.begin(), c.we.end(), 1) == c.we.end()) continue;
    c.g = g;
    ++n;
  }
  return dichtstbij_eerst(kandidaten, n, [&](const Kandidaat& c) -> std::optional<BeperktTeken> {
    const BeperktGroep& gr = BEPERKT[c.g];
    const int vo = waarde_van(c.wo.data(), 7, gr.oneven_breedst, false), ve = waarde_van(c.we.data(), 7, 9 - gr.oneven_breedst, true);
    const int waarde = gr.g_som + vo * gr.t_even + ve;
    const int grens = c.g + 1 < BEPERKT.size() ? BEPERKT[c.g + 1].g_som : BEPERKT_WAARDEN;
    if (ve < gr.t_even && waarde >= gr.g_som && waarde < grens) {
      BeperktTeken t;
      t.waarde = waarde;
      for (std::size_t k = 0; k < 7; ++k) t.breedtes[2 * k] = c.wo[k], t.breedtes[2 * k + 1] = c.we[k];
      t.fout = c.fout;
      return t;
    }
    return std::nullopt;
  });
}

// Whether the fourteen runs from i are the check character for controle:
// judged by the sums of neighbouring elements, which ink spread leaves
// alone, it must fit well and fit no other check character as well. fout
// gets how far it is.
bool beperkt_controle_past(const Runlijn& r, std::size_t i, int controle, float module, float& fout_uit) {
  const float totaal = r.som(i, 14);
  if (totaal < 0.85f * 18 * module || totaal > 1.18f * 18 * module) return false;
  std::array<float, 13> paren{};
  for (std::size_t k = 0; k < 13; ++k) paren[k] = (r[i + k] + r[i + k + 1]) * 18.0f / totaal;
  float eigen = 1e9f, ander = 1e9f;
  for (int c = 0; c < 89; ++c) {
    const char* p = BEPERKT_CONTROLE[c];
    float fout = 0;
    for (std::size_t k = 0; k < 13; ++k) {
      const float d = paren[k] - float(p[k] - '0' + p[k + 1] - '0');
      fout += d * d;
    }
    if (c == controle) eigen = fout;
    else ander = std::min(ander, fout);
  }
  fout_uit = eigen;
  return eigen <= 1.5f && ander - eigen >= 0.5f;
}

// A Limited symbol whose left guard bar is run s: its (01) GTIN. The check
// character has to be the one the characters call for, the light before the
// guard bar at least a module wide and the light after the right guard at
// least four (or the line's end). With the text, how far the widths were
// from the symbol's.
std::optional<std::pair<std::string, float>> lees_beperkt(const Runlijn& r, std::size_t s) {
  if (s < 1 || s + 45 >= r.size()) return std::nullopt;
  const float module = r.som(s + 1, 42) / 70.0f;
  if (!smal(r[s], module) || !smal(r[s + 43], module) || !smal(r[s + 44], module) || r[s - 1] < 0.6f * module)
    return std::nullopt;
  if (s + 46 < r.size() && r[s + 45] < 4 * module) return std::nullopt;
  // The widths of the check and the right character as a whole first: the
  // readings below ask them again, so a place where they are far off ends
  // here at less cost.
  const float controle_totaal = r.som(s + 15, 14), rechts_totaal = r.som(s + 29, 14);
  if (controle_totaal < 0.85f * 18 * module || controle_totaal > 1.18f * 18 * module ||
      rechts_totaal < 0.85f * 26 * module || rechts_totaal > 1.18f * 26 * module)
    return std::nullopt;
  auto links = lees_beperkt_teken(r, s + 1, module);
  auto rechts = links ? lees_beperkt_teken(r, s + 29, module) : std::nullopt;
  if (!rechts) return std::nullopt;
  long long macht = 1, controle = 0;
  for (const BeperktTeken* t : {&*links, &*rechts})
    for (int b : t->breedtes) {
      controle += b * macht;
      macht = macht * 3 % 89;
    }
  float fout = 0;
  if (!beperkt_controle_past(r, s + 15, int(controle % 89), module, fout)) return std::nullopt;
  std::uint64_t waarde = std::uint64_t(links->waarde) * BEPERKT_WAARDEN + std::uint64_t(rechts->waarde);
  // The upper values say a composite part is linked.
  constexpr std::uint64_t GEKOPPELD = 2015133531096ull;
  if (waarde >= GEKOPPELD) waarde -= GEKOPPELD;
  // Thirteen digits, the first 0 or 1.
  if (waarde >= 2'000'000'000'000ull) return std::nullopt;
  char cijfers[16];
  std::snprintf(cijfers, sizeof cijfers, "%013llu", static_cast<unsigned long long>(waarde));
  return std::pair{std::string("01") + cijfers + gs1_controlecijfer(cijfers), fout + links->fout + rechts->fout};
}

// The finders of an expanded symbol by its number of pairs (two to
// eleven): A to F as 0 to 5; the pairs alternate forwards and mirrored.
constexpr std::uint8_t VINDER_REEKS[10][11] = {
    {0, 0},          {0, 1, 1},       {0, 2, 1, 3},          {0, 4, 1, 3, 2},          {0, 4, 1, 3, 3, 5},
    {0, 4, 1, 3, 4, 5, 5}, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2, 3, 4, 4}, {0, 0, 1, 1, 2, 2, 3, 4, 5, 5},
    {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5}};

// The place (row of check weights) of each of the n characters of an
// expanded symbol, -1 for the check character.
std::vector<int> uitgebreide_plaatsen(int n) {
  std::vector<int> p;
  const int paren = (n + 1) / 2;
  if (paren < 2 || paren > 11) return p;
  for (int k = 0; k < n; ++k) {
    const int paar = k / 2;
    p.push_back(4 * VINDER_REEKS[paren - 2][paar] + (paar % 2 ? 2 : 0) + k % 2 - 1);
  }
  return p;
}

// The text of an expanded symbol's characters in order, the check first:
// nothing when the check fails, the finders are not the symbol's sequence
// or the element string is not one GS1 allows.
std::optional<std::string> uitgebreid_tekst(const std::vector<DataBarRij::Teken>& tekens) {
  if (tekens.size() < 4 || tekens.size() > 22) return std::nullopt;
  const auto plaatsen = uitgebreide_plaatsen(int(tekens.size()));
  int controle = 0;
  for (std::size_t k = 0; k < tekens.size(); ++k) {
    if (tekens[k].plaats != plaatsen[k]) return std::nullopt;
    if (k > 0) controle = (controle + tekens[k].controle) % 211;
  }
  if (tekens[0].waarde != 211 * (int(tekens.size()) - 4) + controle) return std::nullopt;
  std::vector<std::uint8_t> bits;
  for (std::size_t k = 1; k < tekens.size(); ++k) {
    if (tekens[k].waarde >= 4096) return std::nullopt;
    for (int b = 11; b >= 0; --b) bits.push_back(std::uint8_t(tekens[k].waarde >> b & 1));
  }
  auto tekst = lees_databar_bits(bits);
  if (!tekst || !gs1_elementen_kloppen(*tekst)) return std::nullopt;
  return tekst;
}

// Expanded: guard bar, then pairs of a character, a finder and a character
// (the first character the check), the last pair perhaps without its second
// character, then a guard. The finders alternate forwards and mirrored.
std::optional<std::pair<std::string, std::size_t>> lees_uitgebreid(const Runlijn& r, std::size_t s) {
  const float module = r.som(s + 1, 21) / 49.0f;
  if (!smal(r[s], module)) return std::nullopt;
  std::vector<Teken> tekens;
  std::vector<int> rijen;  // per character: the row of check weights
  std::size_t i = s + 1, einde = 0;
  for (int paar = 0; paar < 11; ++paar) {
    if (i + 13 > r.size()) break;
    const float m = paar == 0 ? module : r.som(i, 13) / 32.0f;
    const bool gespiegeld = paar % 2 == 1;
    int vinder = lees_vinder(r, i + 8, gespiegeld, VINDER_UITGEBREID, m);
    auto links = vinder >= 0 ? lees_teken(acht(r, i, false), Soort::Uitgebreid, m) : std::nullopt;
    if (!links) vinder = -1;
    if (vinder < 0) {
      if (paar == 0) return std::nullopt;
      break;
    }
    if (paar == 0 && vinder != 0) return std::nullopt;
    tekens.push_back(*links);
    rijen.push_back(4 * vinder + (gespiegeld ? 2 : 0) - 1);
    einde = i + 13;
    if (i + 21 > r.size()) break;
    auto rechts = lees_teken(acht(r, i + 13, true), Soort::Uitgebreid, m);
    if (!rechts) break;
    tekens.push_back(*rechts);
    rijen.push_back(4 * vinder + (gespiegeld ? 2 : 0));
    einde = i + 21;
    i += 21;
  }
  if (tekens.size() < 4 || einde >= r.size() || !smal(r[einde], module)) return std::nullopt;
  std::vector<DataBarRij::Teken> reeks;
  for (std::size_t k = 0; k < tekens.size(); ++k)
    reeks.push_back({tekens[k].waarde, rijen[k], k == 0 ? 0 : controlebijdrage(tekens[k], 8 * rijen[k], 211)});
  auto tekst = uitgebreid_tekst(reeks);
  if (!tekst) return std::nullopt;
  return std::pair{*tekst, einde + 1};
}

// Whether the light runs before voor and at na are at least three modules
// wide, or the line's first and last run.
bool licht_rond(const Runlijn& r, std::size_t voor, std::size_t na, float module) {
  const bool links = voor == 1 || r[voor - 1] >= 3 * module;
  const bool rechts = na + 1 >= r.size() || r[na] >= 3 * module;
  return links && rechts;
}

// The left half of a stacked omnidirectional symbol from its guard bar at
// s: outer left character, finder, inner left character, guard bar.
std::optional<DataBarRij> linker_helft(const Runlijn& r, std::size_t s) {
  if (s + 22 >= r.size()) return std::nullopt;
  const float module = r.som(s + 1, 21) / 46.0f;
  if (!smal(r[s], module) || !smal(r[s + 22], module)) return std::nullopt;
  // A row of its own has light on both sides (or the edge of the picture):
  // inside an expanded symbol the same widths may occur between other bars.
  if (!licht_rond(r, s, s + 23, module)) return std::nullopt;
  const int vinder = lees_vinder(r, s + 9, false, VINDER_OMNI, module);
  if (vinder < 0 || uitgebreide_vinder(r, s + 9, false, module)) return std::nullopt;
  auto t1 = lees_teken(acht(r, s + 1, false), Soort::Buiten, module);
  auto t2 = t1 ? lees_teken(acht(r, s + 14, true), Soort::Binnen, module) : std::nullopt;
  if (!t2) return std::nullopt;
  DataBarRij rij;
  rij.soort = DataBarRij::Soort::Links;
  rij.vinder = vinder;
  rij.tekens = {{t1->waarde, 0, controlebijdrage(*t1, 0, 79)}, {t2->waarde, 0, controlebijdrage(*t2, 8, 79)}};
  rij.begin = r.som(0, s);
  rij.eind = r.som(0, s + 23);
  rij.module = module;
  return rij;
}

// The right half from its guard bar at s: guard space, inner right
// character, finder (mirrored), outer right character, guard.
std::optional<DataBarRij> rechter_helft(const Runlijn& r, std::size_t s) {
  if (s + 24 >= r.size()) return std::nullopt;
  const float module = r.som(s + 2, 21) / 46.0f;
  if (!smal(r[s], module) || !smal(r[s + 1], module) || !smal(r[s + 23], module) || !smal(r[s + 24], module))
    return std::nullopt;
  if (!licht_rond(r, s, s + 25, module)) return std::nullopt;
  const int vinder = lees_vinder(r, s + 10, true, VINDER_OMNI, module);
  if (vinder < 0 || uitgebreide_vinder(r, s + 10, true, module)) return std::nullopt;
  auto t4 = lees_teken(acht(r, s + 2, false), Soort::Binnen, module);
  auto t3 = t4 ? lees_teken(acht(r, s + 15, true), Soort::Buiten, module) : std::nullopt;
  if (!t3) return std::nullopt;
  DataBarRij rij;
  rij.soort = DataBarRij::Soort::Rechts;
  rij.vinder = vinder;
  rij.tekens = {{t3->waarde, 0, controlebijdrage(*t3, 16, 79)}, {t4->waarde, 0, controlebijdrage(*t4, 24, 79)}};
  rij.begin = r.som(0, s);
  rij.eind = r.som(0, s + 25);
  rij.module = module;
  return rij;
}

// A row of expanded pairs whose first character starts at i (the guard bar
// before it): each finder forwards or mirrored, the last pair perhaps
// without its second character, then a guard.
// Whether a row of expanded pairs may begin at i after the guard at s: the
// guard (and a guard space) a module wide, as the first pair gives it.
// Asked before the row is read, at every place along every line: most
// places end here.
inline bool uitgebreid_begin(const Runlijn& r, std::size_t s, std::size_t i) {
  const float module0 = r.som(i, 13) / 32.0f;
  return smal(r[s], module0) && (i <= s + 1 || smal(r[s + 1], module0));
}

std::optional<DataBarRij> uitgebreide_rij(const Runlijn& r, std::size_t s, std::size_t i) {
  if (!uitgebreid_begin(r, s, i)) return std::nullopt;
  const float module0 = r.som(i, 13) / 32.0f;
  DataBarRij rij;
  rij.soort = DataBarRij::Soort::Uitgebreid;
  std::size_t einde = 0;
  for (int paar = 0; paar < 11; ++paar) {
    if (i + 13 > r.size()) break;
    const float m = r.som(i, 13) / 32.0f;
    if (m < 0.7f * module0 || m > 1.4f * module0) break;
    // The finder first: it rules out most places at less cost. Its five
    // runs far from 15 modules wide rule it out both ways at once (the
    // finder's own test allows from 0.8 to 1.25 times that; the margin
    // here is far above what summing in another order can change).
    if (const float vijf = r.som(i + 8, 5); vijf < 0.79f * 15 * m || vijf > 1.26f * 15 * m) break;
    bool gespiegeld = false;
    int vinder = lees_vinder(r, i + 8, false, VINDER_UITGEBREID, m);
    if (vinder < 0) {
      vinder = lees_vinder(r, i + 8, true, VINDER_UITGEBREID, m);
      gespiegeld = true;
    }
    if (vinder < 0) break;
    auto links = lees_teken(acht(r, i, false), Soort::Uitgebreid, m);
    if (!links) break;
    const int rij_links = 4 * vinder + (gespiegeld ? 2 : 0) - 1;
    rij.tekens.push_back({links->waarde, rij_links, rij_links < 0 ? 0 : controlebijdrage(*links, 8 * rij_links, 211)});
    einde = i + 13;
    if (i + 21 > r.size()) break;
    auto rechts = lees_teken(acht(r, i + 13, true), Soort::Uitgebreid, m);
    if (!rechts) break;
    rij.tekens.push_back({rechts->waarde, rij_links + 1, controlebijdrage(*rechts, 8 * (rij_links + 1), 211)});
    einde = i + 21;
    i += 21;
  }
  if (rij.tekens.empty() || einde >= r.size() || !smal(r[einde], module0)) return std::nullopt;
  rij.begin = r.som(0, s);
  rij.eind = r.som(0, einde + 1);
  rij.module = module0;
  return rij;
}

void databar_rijen_op(const Runlijn& r, std::vector<DataBarRij>& uit, bool uitgebreid = true) {
  for (std::size_t s = 1; s + 14 < r.size(); s += 2) {
    if (auto h = linker_helft(r, s)) uit.push_back(std::move(*h));
    if (auto h = rechter_helft(r, s)) uit.push_back(std::move(*h));
    if (!uitgebreid) continue;
    // The first character begins light right after the guard bar, or dark
    // after a guard space.
    for (const std::size_t i : {s + 1, s + 2})
      if (uitgebreid_begin(r, s, i))
        if (auto u = uitgebreide_rij(r, s, i)) uit.push_back(std::move(*u));
  }
}

}  // namespace

void lees_databar_rijen(std::span<const float> runs, std::vector<DataBarRij>& uit) {
  const Runlijn r(runs);
  databar_rijen_op(r, uit);
}

namespace {

// A pass over all n rows that looks only at those at `plekken` (rising):
// every row costs one from werk all the same, and the pass stops where werk
// runs out, as one over every row would. bekijk(i) looks at row i.
template <class F>
void langs_rijen(const std::vector<std::size_t>& plekken, std::size_t n, long& werk, F bekijk) {
  std::size_t volgende = 0;
  for (const std::size_t i : plekken) {
    werk -= long(i + 1 - volgende);
    if (werk <= 0) return;
    volgende = i + 1;
    bekijk(i);
  }
  werk -= long(n - volgende);
}

// The same pass looking only at the places `welke` of `plekken` (rising
// indices into it): the work counted and where it runs out as above;
// bekijk(c) looks at row plekken[c].
template <class F>
void langs_enkele_rijen(const std::vector<std::size_t>& plekken, const std::vector<std::size_t>& welke, std::size_t n,
                        long& werk, F bekijk) {
  // The pass stops at the first place where the work spent, one a row up
  // to and with it, is all there was; the places before it are looked at.
  const long begin = werk;
  const auto op = begin <= 0 ? plekken.begin() : std::lower_bound(plekken.begin(), plekken.end(), std::size_t(begin - 1));
  const std::size_t bereik = std::size_t(op - plekken.begin());
  werk = op == plekken.end() ? begin - long(n) : begin - long(*op + 1);
  for (const std::size_t c : welke) {
    if (c >= bereik) break;
    bekijk(c);
  }
}

// What a row of pairs among the candidates is to a stacked expanded symbol
// of n characters, per_rij to a row: which of its rows it would be (-1:
// none, its places do not fit) and which reading of that row, the same
// number for the same characters. Worked out once per symbol length for
// every candidate, not once for every line that crosses a first row.
struct Rijplaats {
  int k = -1;
  int lezing = 0;
};

struct Rijplaatsen_van {
  std::vector<Rijplaats> plaatsen;  // per candidate
  std::vector<std::size_t> passend;  // the candidates that fit a row
};

Rijplaatsen_van rijplaatsen(const std::vector<GelegenRij>& rijen, const std::vector<std::size_t>& kandidaten,
                            const std::vector<int>& plaatsen, std::size_t per_rij) {
  const std::size_t n = plaatsen.size();
  Rijplaatsen_van uit;
  uit.plaatsen.resize(kandidaten.size());
  std::map<std::vector<int>, int> lezingen;  // the row, then the characters' values
  std::vector<int> sleutel;
  for (std::size_t c = 0; c < kandidaten.size(); ++c) {
    const auto& tekens = rijen[kandidaten[c]].rij.tekens;
    if (tekens.empty()) continue;
    const auto plek = std::find(plaatsen.begin(), plaatsen.end(), tekens[0].plaats);
    const std::size_t van = std::size_t(plek - plaatsen.begin());
    if (plek == plaatsen.end() || van % per_rij) continue;
    const std::size_t k = van / per_rij, tot = std::min(n, van + per_rij);
    if (tekens.size() != tot - van) continue;
    sleutel.assign(1, int(k));
    bool past = true;
    for (std::size_t t = 0; t < tekens.size() && past; ++t) {
      past = tekens[t].plaats == plaatsen[van + t];
      sleutel.push_back(tekens[t].waarde);
    }
    if (!past) continue;
    uit.plaatsen[c] = {int(k), lezingen.try_emplace(sleutel, int(lezingen.size())).first->second};
    uit.passend.push_back(c);
  }
  return uit;
}

// The places of the candidates' rows, by the candidates' list, the symbol's
// length and its row's.
using Rijplaatsen = std::map<std::tuple<const std::vector<std::size_t>*, std::size_t, std::size_t>, Rijplaatsen_van>;

// The texts of the sequences of characters tried, each worked out once:
// the lines across a symbol's first row mostly join the same rows, and the
// check and the element string cost far more than a look-up.
using Teksten = std::map<std::vector<int>, std::optional<std::string>>;

std::optional<std::string> tekst_van(const std::vector<DataBarRij::Teken>& reeks, Teksten& teksten) {
  std::vector<int> sleutel;
  sleutel.reserve(3 * reeks.size());
  for (const auto& t : reeks) sleutel.insert(sleutel.end(), {t.waarde, t.plaats, t.controle});
  auto [plek, nieuw] = teksten.try_emplace(std::move(sleutel));
  if (nieuw) plek->second = uitgebreid_tekst(reeks);
  return plek->second;
}

// One way a row of pairs was read: the first row read so (its characters'
// values and shares of the check), by how many lines and where across
// they lie on average.
struct Rijlezing {
  int lezing = 0;
  std::size_t rij = 0;
  int aantal = 0;
  double lijnen = 0;
  float lijn_van = 0, lijn_tot = 0;  // the first and the last of those lines
  float lijn() const { return float(lijnen / aantal); }
};

// A stacked expanded symbol from its first row (rijen[eerste], which begins
// with the check character), its rows of pairs among `kandidaten`. The
// first row holds whole pairs, and so does every other row but the last;
// row k holds the characters from k times the first row's on, and lies
// beyond the one before it, as far on as that one from its own (a row of
// the other rows read from the wrong end gives other places, or lies
// elsewhere). Each row is taken whole as the lines across it read it: a
// character from one line and its neighbour from another never meet. Where
// two readings of a row are about as common, both are tried; the check
// and the element string pick. andere gets where the rows after the first
// lie.
std::optional<std::string> gestapeld_samen(const std::vector<GelegenRij>& rijen, std::size_t eerste,
                                           const std::vector<std::size_t>& kandidaten, Rijplaatsen& voorwerk,
                                           Teksten& teksten, long& werk, std::vector<DataBarSamen::Andere>& andere) {
  const GelegenRij& a = rijen[eerste];
  const auto& begin_tekens = a.rij.tekens;
  const std::size_t per_rij = begin_tekens.size();
  // The check character says how many characters the symbol has.
  const int n = begin_tekens[0].waarde / 211 + 4;
  // (A symbol of one row is all there.)
  if (n == int(per_rij)) return tekst_van(begin_tekens, teksten);
  if (n < int(per_rij) || n > 22 || per_rij % 2) return std::nullopt;
  const auto plaatsen = uitgebreide_plaatsen(n);
  for (std::size_t k = 0; k < per_rij; ++k)
    if (begin_tekens[k].plaats != plaatsen[k]) return std::nullopt;
  const std::size_t aantal_rijen = (std::size_t(n) + per_rij - 1) / per_rij;
  const float lengte = a.rij.eind - a.rij.begin;
  const float module = lengte / float(17 * per_rij + 15 * (per_rij / 2) + 2);
  // Row k lies further along the lines' order when read from the start of
  // rows, or from the far end of columns.
  const bool verder = a.kolom == a.achteruit;
  // Which rows run the other way: with an even number of pairs a row,
  // every second row, but for a last row of fewer pairs after an odd
  // number of them. (Read from the wrong end, a row of pairs such as B1 B2
  // gives the same places, its characters in another order.)
  const std::size_t paren_n = (std::size_t(n) + 1) / 2, per_rij_paren = per_rij / 2;
  auto andersom = [&](std::size_t k) {
    const bool laatste_korter = k + 1 == aantal_rijen && paren_n % per_rij_paren != 0;
    return per_rij_paren % 2 == 0 && k % 2 == 1 && !(laatste_korter && paren_n % 2 == 1);
  };
  auto [plek, nieuw] = voorwerk.try_emplace({&kandidaten, std::size_t(n), per_rij});
  if (nieuw) plek->second = rijplaatsen(rijen, kandidaten, plaatsen, per_rij);
  const std::vector<Rijplaats>& plaats_van = plek->second.plaatsen;
  std::vector<std::vector<Rijlezing>> lezingen(aantal_rijen);
  // The first row's own reading (the first row is a candidate itself).
  const auto eigen_plek = std::lower_bound(kandidaten.begin(), kandidaten.end(), eerste);
  const int eigen = eigen_plek != kandidaten.end() && *eigen_plek == eerste
                        ? plaats_van[std::size_t(eigen_plek - kandidaten.begin())].lezing
                        : -1;
  // (Only the candidates that fit a row of the symbol are looked at.)
  langs_enkele_rijen(kandidaten, plek->second.passend, rijen.size(), werk, [&](std::size_t c) {
    const std::size_t j = kandidaten[c];
    const Rijplaats p = plaats_van[c];
    const auto& b = rijen[j];
    if (std::fabs(b.lijn - a.lijn) > 11 * 40 * module || b.rij.begin < a.rij.begin - 0.1f * lengte ||
        b.rij.eind > a.rij.eind + 0.1f * lengte)
      return;
    const std::size_t k = std::size_t(p.k);
    if (b.achteruit != (a.achteruit != andersom(k))) return;
    if (k > 0 && (b.lijn == a.lijn || (b.lijn > a.lijn) != verder)) return;
    auto& lijst = lezingen[k];
    auto zelfde = std::find_if(lijst.begin(), lijst.end(), [&](const Rijlezing& x) { return x.lezing == p.lezing; });
    if (zelfde == lijst.end()) {
      if (lijst.size() >= 8) return;
      lijst.push_back({p.lezing, j, 0, 0, b.lijn, b.lijn});
      zelfde = lijst.end() - 1;
    }
    ++zelfde->aantal;
    zelfde->lijnen += b.lijn;
    zelfde->lijn_van = std::min(zelfde->lijn_van, b.lijn);
    zelfde->lijn_tot = std::max(zelfde->lijn_tot, b.lijn);
  });
  // The first row where the lines that read it as this one did lie.
  const auto begin_lezing = std::find_if(lezingen[0].begin(), lezingen[0].end(),
                                         [&](const Rijlezing& x) { return x.lezing == eigen; });
  if (begin_lezing == lezingen[0].end()) return std::nullopt;
  // A reading counts only when three lines or more read it so: a row of a
  // real symbol is crossed by many lines, while in a busy picture (the
  // hexagons of a MaxiCode) rows of pairs turn up read once or twice.
  constexpr int MINSTE_STEMMEN = 3;
  std::vector<std::vector<const Rijlezing*>> keuzes(aantal_rijen);
  keuzes[0] = {&*begin_lezing};
  std::size_t combinaties_n = 1;
  for (std::size_t k = 1; k < aantal_rijen; ++k) {
    auto& lijst = keuzes[k];
    for (const auto& l : lezingen[k])
      if (l.aantal >= MINSTE_STEMMEN) lijst.push_back(&l);
    std::stable_sort(lijst.begin(), lijst.end(),
                     [](const Rijlezing* x, const Rijlezing* y) { return x->aantal > y->aantal; });
    while (lijst.size() > 1 && (2 * lijst.back()->aantal < lijst.front()->aantal || lijst.size() > 2 ||
                                combinaties_n * lijst.size() > 256))
      lijst.pop_back();
    if (lijst.empty()) return std::nullopt;
    combinaties_n *= lijst.size();
  }
  for (std::size_t c = 0; c < combinaties_n && werk > 0; ++c, werk -= 20) {
    std::vector<const Rijlezing*> gekozen;
    std::size_t rest = c;
    for (const auto& lijst : keuzes) {
      gekozen.push_back(lijst[rest % lijst.size()]);
      rest /= lijst.size();
    }
    // Each row one step further on than the one before (a row is far more
    // than ten modules high), the steps alike.
    bool op_rij = true;
    const float eerste_stap = (gekozen[1]->lijn() - gekozen[0]->lijn()) * (verder ? 1.0f : -1.0f);
    for (std::size_t k = 1; k < gekozen.size() && op_rij; ++k) {
      const float stap = (gekozen[k]->lijn() - gekozen[k - 1]->lijn()) * (verder ? 1.0f : -1.0f);
      op_rij = stap > 10 * module && stap > 0.6f * eerste_stap && stap < 1.6f * eerste_stap;
    }
    if (!op_rij) continue;
    std::vector<DataBarRij::Teken> reeks = begin_tekens;
    for (std::size_t k = 1; k < gekozen.size(); ++k)
      for (const auto& t : rijen[gekozen[k]->rij].rij.tekens)
        reeks.push_back({t.waarde, plaatsen[reeks.size()], t.controle});
    if (auto tekst = tekst_van(reeks, teksten)) {
      for (std::size_t k = 1; k < gekozen.size(); ++k) {
        const DataBarRij& rij = rijen[gekozen[k]->rij].rij;
        andere.push_back({gekozen[k]->lijn_van, gekozen[k]->lijn_tot, rij.begin, rij.eind});
      }
      return tekst;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<DataBarSamen> databar_rijen_samen(const std::vector<GelegenRij>& rijen) {
  std::vector<DataBarSamen> uit;
  using S = DataBarRij::Soort;
  // Work stays bounded however many rows a busy picture gives.
  long werk = 200000;
  // The right halves by the way they were read, and the rows of expanded
  // pairs by their lines: only those are looked at for each row.
  std::map<std::tuple<bool, int, bool>, std::vector<std::size_t>> rechter_helften;
  std::map<std::pair<bool, int>, std::vector<std::size_t>> paren;
  for (std::size_t i = 0; i < rijen.size(); ++i) {
    const auto& r = rijen[i];
    if (r.rij.soort == S::Rechts) rechter_helften[{r.kolom, r.schuin, r.achteruit}].push_back(i);
    if (r.rij.soort == S::Uitgebreid) paren[{r.kolom, r.schuin}].push_back(i);
  }
  const std::vector<std::size_t> geen;
  Rijplaatsen voorwerk;
  Teksten teksten;
  // Rows of expanded pairs wider than a half of an omnidirectional symbol
  // (three characters or more): a half read where they are is a pair of the
  // expanded symbol. A shorter row is no proof: the halves themselves often
  // pass for a pair, or a character and a finder.
  std::vector<std::size_t> uitgebreid;
  for (std::size_t i = 0; i < rijen.size(); ++i)
    if (rijen[i].rij.soort == S::Uitgebreid && rijen[i].rij.tekens.size() >= 3) uitgebreid.push_back(i);
  for (std::size_t i = 0; i < rijen.size() && werk > 0; ++i) {
    const auto& a = rijen[i];
    const float lengte = a.rij.eind - a.rij.begin;
    if (lengte <= 0) continue;
    if (a.rij.soort == S::Links) {
      // The right half under it (read from the far end, or across the
      // columns, the picture is turned: over it), read the same way, as wide
      // and in the same place to a few modules, the nearest that checks.
      const float m = a.rij.module;
      const bool verder = a.kolom == a.achteruit;
      float beste = 1e30f;
      std::optional<std::string> tekst;
      std::size_t rechts = 0;
      const auto helften = rechter_helften.find({a.kolom, a.schuin, a.achteruit});
      langs_rijen(helften == rechter_helften.end() ? geen : helften->second, rijen.size(), werk, [&](std::size_t j) {
        const auto& b = rijen[j];
        const float afstand = std::fabs(b.lijn - a.lijn);
        if (afstand == 0 || afstand > 0.6f * lengte || afstand >= beste || (b.lijn > a.lijn) != verder) return;
        if (b.rij.module < 0.88f * m || b.rij.module > 1.12f * m) return;
        // The right half is two modules wider, a module out on either side;
        // a tilted symbol shifts it along the line by at most the distance
        // across.
        const float schuif = (b.rij.begin + b.rij.eind - a.rij.begin - a.rij.eind) / 2;
        if (std::fabs(b.rij.eind - b.rij.begin - lengte - 2 * m) > 3 * m || std::fabs(schuif) > afstand + 3 * m) return;
        int controle = 0;
        for (const auto& t : a.rij.tekens) controle += t.controle;
        for (const auto& t : b.rij.tekens) controle += t.controle;
        if (controle % 79 != omni_controle(a.rij.vinder, b.rij.vinder)) return;
        const int v1 = a.rij.tekens[0].waarde, v2 = a.rij.tekens[1].waarde, v3 = b.rij.tekens[0].waarde,
                  v4 = b.rij.tekens[1].waarde;
        if (!omni_waarde_past(v1, v2, v3, v4)) return;
        // No row of an expanded symbol between or beside the halves.
        const float van = std::min(a.lijn, b.lijn) - 0.5f * lengte, tot = std::max(a.lijn, b.lijn) + 0.5f * lengte;
        bool in_uitgebreid = false;
        for (std::size_t u : uitgebreid) {
          if (--werk <= 0) break;
          const auto& e = rijen[u];
          if (e.kolom == a.kolom && e.schuin == a.schuin && e.lijn >= van && e.lijn <= tot && e.rij.begin < a.rij.eind + m &&
              e.rij.eind > a.rij.begin - m) {
            in_uitgebreid = true;
            break;
          }
        }
        if (in_uitgebreid) return;
        beste = afstand;
        tekst = omni_tekst(v1, v2, v3, v4);
        rechts = j;
      });
      if (tekst) {
        // The right half's row: every line within reach that read it as
        // the nearest one did.
        const GelegenRij& b = rijen[rechts];
        DataBarSamen::Andere rij{b.lijn, b.lijn, b.rij.begin, b.rij.eind};
        for (const std::size_t j : helften->second) {
          const auto& c = rijen[j];
          if (c.rij.vinder != b.rij.vinder || std::fabs(c.lijn - a.lijn) > 0.6f * lengte ||
              (c.lijn > a.lijn) != verder || c.rij.tekens[0].waarde != b.rij.tekens[0].waarde ||
              c.rij.tekens[1].waarde != b.rij.tekens[1].waarde)
            continue;
          rij.lijn_van = std::min(rij.lijn_van, c.lijn), rij.lijn_tot = std::max(rij.lijn_tot, c.lijn);
          rij.begin = std::min(rij.begin, c.rij.begin), rij.eind = std::max(rij.eind, c.rij.eind);
        }
        uit.push_back({i, {Codeformaat::DataBar, *tekst, a.rij.begin, a.rij.eind}, {rij}});
      }
      continue;
    }
    if (a.rij.soort != S::Uitgebreid || a.rij.tekens.empty() || a.rij.tekens[0].plaats != -1) continue;
    const auto rijen_paren = paren.find({a.kolom, a.schuin});
    std::vector<DataBarSamen::Andere> andere;
    const auto tekst =
        gestapeld_samen(rijen, i, rijen_paren == paren.end() ? geen : rijen_paren->second, voorwerk, teksten, werk, andere);
    if (tekst) uit.push_back({i, {Codeformaat::DataBarExpanded, *tekst, a.rij.begin, a.rij.eind}, std::move(andere)});
  }
  return uit;
}

namespace {

void databar_op(const Runlijn& r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 22 < r.size(); s += 2) {
    // An omnidirectional and a limited symbol have as many elements, and
    // now and then one reads as the other: the one the widths fit better.
    // Each character may be a little off, but not all of them: on the
    // benchmark's pictures every symbol read had two lines or more within
    // 2.5, and the false reads (across the edge of a tilted Limited symbol,
    // or a line at an angle through the rows of a stacked expanded one)
    // were from 3.1.
    constexpr float GRENS = 2.75f;
    auto omni = lees_omni(r, s);
    auto beperkt = lees_beperkt(r, s);
    if (omni && omni->second > GRENS) omni.reset();
    if (beperkt && beperkt->second > GRENS) beperkt.reset();
    if (omni && beperkt) (omni->second <= beperkt->second ? beperkt : omni).reset();
    if (omni || beperkt) {
      const std::string& tekst = omni ? omni->first : beperkt->first;
      uit.push_back({omni ? Codeformaat::DataBar : Codeformaat::DataBarLimited, tekst, r.som(0, s), r.som(0, s + 45)});
      s += 44;
      continue;
    }
    if (auto t = lees_uitgebreid(r, s)) {
      uit.push_back({Codeformaat::DataBarExpanded, t->first, r.som(0, s), r.som(0, t->second)});
    }
  }
}

}  // namespace

void lees_databar(std::span<const float> runs, std::vector<Streepvondst>& uit) {
  const Runlijn r(runs);
  databar_op(r, uit);
}

void lees_databar_en_rijen(std::span<const float> runs, std::vector<Streepvondst>& uit, std::vector<DataBarRij>& rijen,
                           bool uitgebreid) {
  const Runlijn r(runs);
  databar_op(r, uit);
  databar_rijen_op(r, rijen, uitgebreid);
}

