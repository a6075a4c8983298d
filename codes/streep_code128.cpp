// Code 128: symbols of three bars and three spaces over eleven modules, a
// check value modulo 103 and a stop pattern of thirteen modules.
#include <cstdint>
#include <string>

#include "codes/code128.h"
#include "codes/streep_lijn.h"

namespace {

// The widths of the 107 patterns (106 is the stop pattern without its last bar).
constexpr char PATRONEN[107][7] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "233111"};

// Every pattern spans eleven modules.
constexpr bool elf_modules() {
  for (const auto& patroon : PATRONEN) {
    int modules = 0;
    for (int k = 0; k < 6; ++k) modules += patroon[k] - '0';
    if (modules != 11) return false;
  }
  return true;
}
static_assert(elf_modules());

constexpr float QUIET = 5.0f;

struct Tabel {
  std::uint8_t p[107][6];
  Tabel() {
    for (int i = 0; i < 107; ++i)
      for (int k = 0; k < 6; ++k) p[i][k] = std::uint8_t(PATRONEN[i][k] - '0');
  }
};
const Tabel& tabel() {
  static const Tabel t;
  return t;
}

// patroonfout of six runs against each pattern, their total worked out
// once: every pattern spans eleven modules, so each has the same scale.
struct Zes {
  const float* w;
  float schaal;
  bool leeg;  // no width at all: far from every pattern
  explicit Zes(const float* runs) : w(runs) {
    float totaal = 0;
    for (int k = 0; k < 6; ++k) totaal += w[k];
    leeg = totaal <= 0;
    schaal = 11.0f / totaal;
  }
  float fout(const std::uint8_t* patroon) const {
    if (leeg) return 1e9f;
    float f = 0;
    for (int k = 0; k < 6; ++k) {
      const float v = w[k] * schaal - patroon[k];
      f += v * v;
    }
    return f;
  }
};

// The best value for six runs; -1 when none is near enough.
int lees_symbool(const float* w) {
  float beste = 1e9f, tweede = 1e9f;
  int waarde = -1;
  const Zes zes(w);
  for (int i = 0; i < 107; ++i) {
    float f = zes.fout(tabel().p[i]);
    if (f < beste) {
      tweede = beste;
      beste = f;
      waarde = i;
    } else if (f < tweede) {
      tweede = f;
    }
  }
  if (beste > 1.4f || tweede - beste < 0.3f) return -1;
  return waarde;
}

// Whether six runs could be a start symbol: a cheap test before the full one.
bool mogelijk_start(const float* w) {
  const Zes zes(w);
  for (int i = 103; i <= 105; ++i)
    if (zes.fout(tabel().p[i]) < 1.4f) return true;
  return false;
}

}  // namespace

void lees_code128(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 6 < r.size(); s += 2) {
    float m = som(r, s, 6) / 11;
    if (m <= 0 || r[s - 1] < QUIET * m || !mogelijk_start(&r[s])) continue;
    int start = lees_symbool(&r[s]);
    if (start < 103 || start > 105) continue;
    std::vector<int> waarden = {start};
    std::size_t i = s + 6;
    bool gestopt = false;
    while (i + 7 < r.size() && waarden.size() < 100) {
      float breedte = som(r, i, 6) / m;
      if (breedte < 8.0f || breedte > 14.0f) break;
      int v = lees_symbool(&r[i]);
      if (v < 0) break;
      if (v == 106) {
        // The stop pattern's last bar of two modules, then light space.
        float laatste = r[i + 6] / m;
        if (laatste > 1.2f && laatste < 3.0f && r[i + 7] >= QUIET * m) gestopt = true;
        break;
      }
      if (v >= 103) break;
      waarden.push_back(v);
      m = (m * 3 + som(r, i, 6) / 11) / 4;
      i += 6;
    }
    if (!gestopt || waarden.size() < 3) continue;
    int controle = waarden.back();
    waarden.pop_back();
    long totaal = waarden[0];
    for (std::size_t k = 1; k < waarden.size(); ++k) totaal += long(k) * waarden[k];
    if (totaal % 103 != controle) continue;
    auto tekst = lees_code128_waarden(waarden);
    if (!tekst || tekst->empty()) continue;
    uit.push_back({Codeformaat::Code128, *tekst, positie(r, s), positie(r, i + 7)});
    s = i + 6;
  }
}
