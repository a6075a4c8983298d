// GS1 DataBar along one scan line: omnidirectional (and truncated, the same
// row lower) and expanded. Characters are eight runs whose widths in modules
// are a combination of n modules over k elements, odd and even elements
// counted apart; finder patterns of five runs sit between them, and a check
// over all element widths closes the symbol, so a line that reads is right.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "camera/databar_codering.h"
#include "camera/streep_lijn.h"

namespace {

int combinaties(int n, int r) {
  if (r < 0 || r > n) return 0;
  if (r > n - r) r = n - r;
  long long c = 1;
  for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
  return int(c);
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

// The integer widths nearest to e (all at least one and at most max) that
// add up to totaal, and their squared distance; nothing when none fit.
std::optional<float> verdeel(const float* e, int* w, int totaal, int max) {
  int som = 0;
  for (int i = 0; i < 4; ++i) {
    w[i] = std::clamp(int(std::lround(e[i])), 1, max);
    som += w[i];
  }
  while (som != totaal) {
    int beste = -1;
    float voorkeur = -1e9f;
    for (int i = 0; i < 4; ++i) {
      const float v = som < totaal ? e[i] - float(w[i]) : float(w[i]) - e[i];
      if ((som < totaal ? w[i] < max : w[i] > 1) && v > voorkeur) voorkeur = v, beste = i;
    }
    if (beste < 0) return std::nullopt;
    w[beste] += som < totaal ? 1 : -1;
    som += som < totaal ? 1 : -1;
  }
  float fout = 0;
  for (int i = 0; i < 4; ++i) fout += (e[i] - float(w[i])) * (e[i] - float(w[i]));
  return fout;
}

struct Teken {
  int waarde = -1;
  std::array<int, 8> breedtes{};  // in modules, in reading order
};

enum class Soort { Buiten, Binnen, Uitgebreid };

// A character of eight runs in reading order (r[0] first). Ink spread
// widens one colour and narrows the other alike; each group fixes the
// modules of the odd and of the even elements, so the spread is taken out
// per group and the group that fits best wins.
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
  float beste = 1e9f;
  Teken t;
  for (int g = 0; g < aantal; ++g) {
    const Groep& gr = groepen[g];
    const float spreiding = (float(gr.oneven_modules) - som_oneven) / 4;
    if (std::fabs(spreiding) > 0.8f) continue;
    std::array<float, 4> eo{}, ee{};
    for (int i = 0; i < 4; ++i) eo[std::size_t(i)] = oneven[std::size_t(i)] + spreiding, ee[std::size_t(i)] = even[std::size_t(i)] - spreiding;
    std::array<int, 4> wo{}, we{};
    auto fo = verdeel(eo.data(), wo.data(), gr.oneven_modules, gr.oneven_breedst);
    auto fe = verdeel(ee.data(), we.data(), gr.even_modules, 9 - gr.oneven_breedst);
    if (!fo || !fe) continue;
    const float fout = *fo + *fe + 0.5f * spreiding * spreiding;
    if (fout >= beste) continue;
    int waarde;
    if (soort == Soort::Binnen) {
      const int vo = waarde_van(wo.data(), 4, gr.oneven_breedst, true), ve = waarde_van(we.data(), 4, 9 - gr.oneven_breedst, false);
      if (vo >= gr.t) continue;
      waarde = ve * gr.t + vo + gr.g_som;
    } else {
      const bool buiten = soort == Soort::Buiten;
      const int vo = waarde_van(wo.data(), 4, gr.oneven_breedst, !buiten),
                ve = waarde_van(we.data(), 4, 9 - gr.oneven_breedst, buiten);
      if (ve >= gr.t) continue;
      waarde = vo * gr.t + ve + gr.g_som;
    }
    const int grens = g + 1 < aantal ? groepen[g + 1].g_som : (soort == Soort::Buiten ? 2841 : soort == Soort::Binnen ? 1597 : 4192);
    if (waarde < gr.g_som || waarde >= grens) continue;
    beste = fout;
    t.waarde = waarde;
    for (int i = 0; i < 4; ++i) t.breedtes[std::size_t(2 * i)] = wo[std::size_t(i)], t.breedtes[std::size_t(2 * i + 1)] = we[std::size_t(i)];
  }
  if (t.waarde < 0 || beste > 2.0f) return std::nullopt;
  return t;
}

// The eight runs from i on, forwards or (terug) from i + 7 back to i.
std::array<float, 8> acht(std::span<const float> r, std::size_t i, bool terug) {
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
// which ink spread leaves alone.
template <std::size_t N>
int lees_vinder(std::span<const float> r, std::size_t i, bool terug, const std::uint8_t (&tabel)[N][3], float module) {
  float e[5];
  float totaal = 0;
  for (std::size_t k = 0; k < 5; ++k) totaal += e[k] = terug ? r[i + 4 - k] : r[i + k];
  if (totaal < 0.8f * 15 * module || totaal > 1.25f * 15 * module) return -1;
  for (float& x : e) x *= 15.0f / totaal;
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
  if (beste > 2.0f || tweede - beste < 0.5f) return -1;
  return waarde;
}

int controlebijdrage(const Teken& t, int grondtal, int begin_macht, int mod) {
  long long macht = 1;
  for (int i = 0; i < begin_macht; ++i) macht = macht * grondtal % mod;
  long long som = 0;
  for (int b : t.breedtes) {
    som += b * macht;
    macht = macht * grondtal % mod;
  }
  return int(som % mod);
}

// A one-module element: the guards beside the characters.
bool smal(float w, float module) { return w > 0.4f * module && w < 1.9f * module; }

// Omnidirectional: guard bar, outer left character, left finder, inner left
// character, inner right character, right finder (mirrored), outer right
// character, guard. s is the left guard bar.
std::optional<std::string> lees_omni(std::span<const float> r, std::size_t s) {
  if (s + 44 >= r.size()) return std::nullopt;
  const float module = som(r, s + 1, 42) / 92.0f;
  if (!smal(r[s], module) || !smal(r[s + 43], module) || !smal(r[s + 44], module)) return std::nullopt;
  const int links = lees_vinder(r, s + 9, false, VINDER_OMNI, module);
  if (links < 0) return std::nullopt;
  const int rechts = lees_vinder(r, s + 30, true, VINDER_OMNI, module);
  if (rechts < 0) return std::nullopt;
  auto t1 = lees_teken(acht(r, s + 1, false), Soort::Buiten, module);
  auto t2 = lees_teken(acht(r, s + 14, true), Soort::Binnen, module);
  auto t4 = lees_teken(acht(r, s + 22, false), Soort::Binnen, module);
  auto t3 = lees_teken(acht(r, s + 35, true), Soort::Buiten, module);
  if (!t1 || !t2 || !t3 || !t4) return std::nullopt;
  const int controle = (controlebijdrage(*t1, 3, 0, 79) + controlebijdrage(*t2, 3, 8, 79) +
                        controlebijdrage(*t3, 3, 16, 79) + controlebijdrage(*t4, 3, 24, 79)) % 79;
  int verwacht = 9 * links + rechts;
  if (verwacht > 72) --verwacht;
  if (verwacht > 8) --verwacht;
  if (controle != verwacht) return std::nullopt;
  const std::uint64_t waarde = (std::uint64_t(t1->waarde) * 1597 + std::uint64_t(t2->waarde)) * 4537077 +
                               std::uint64_t(t3->waarde) * 1597 + std::uint64_t(t4->waarde);
  // A value beyond thirteen digits says a composite part is linked.
  std::string cijfers = std::to_string(waarde % 10'000'000'000'000ull);
  cijfers.insert(0, 13 - cijfers.size(), '0');
  return "01" + cijfers + gs1_controlecijfer(cijfers);
}

// Expanded: guard bar, then pairs of a character, a finder and a character
// (the first character the check), the last pair perhaps without its second
// character, then a guard. The finders alternate forwards and mirrored.
std::optional<std::pair<std::string, std::size_t>> lees_uitgebreid(std::span<const float> r, std::size_t s) {
  const float module = som(r, s + 1, 21) / 49.0f;
  if (!smal(r[s], module)) return std::nullopt;
  std::vector<Teken> tekens;
  std::vector<int> rijen;  // per character: the row of check weights
  std::size_t i = s + 1, einde = 0;
  for (int paar = 0; paar < 11; ++paar) {
    if (i + 13 > r.size()) break;
    const float m = paar == 0 ? module : som(r, i, 13) / 32.0f;
    auto links = lees_teken(acht(r, i, false), Soort::Uitgebreid, m);
    const bool gespiegeld = paar % 2 == 1;
    const int vinder = links ? lees_vinder(r, i + 8, gespiegeld, VINDER_UITGEBREID, m) : -1;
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
  int controle = 0;
  for (std::size_t k = 1; k < tekens.size(); ++k) controle = (controle + controlebijdrage(tekens[k], 3, 8 * rijen[k], 211)) % 211;
  if (tekens[0].waarde != 211 * (int(tekens.size()) - 4) + controle) return std::nullopt;
  std::vector<std::uint8_t> bits;
  for (std::size_t k = 1; k < tekens.size(); ++k) {
    if (tekens[k].waarde >= 4096) return std::nullopt;
    for (int b = 11; b >= 0; --b) bits.push_back(std::uint8_t(tekens[k].waarde >> b & 1));
  }
  auto tekst = lees_databar_bits(bits);
  if (!tekst || tekst->empty()) return std::nullopt;
  return std::pair{*tekst, einde + 1};
}

}  // namespace

void lees_databar(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 22 < r.size(); s += 2) {
    if (auto t = lees_omni(r, s)) {
      uit.push_back({Codeformaat::DataBar, *t, positie(r, s), positie(r, s + 45)});
      s += 44;
      continue;
    }
    if (auto t = lees_uitgebreid(r, s)) {
      uit.push_back({Codeformaat::DataBarExpanded, t->first, positie(r, s), positie(r, t->second)});
    }
  }
}
