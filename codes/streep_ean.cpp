// EAN-13, EAN-8, UPC-A and UPC-E: digits of seven modules in two bars and two
// spaces, between guard patterns, with a check digit.
#include <array>
#include <optional>

#include "codes/streep_lijn.h"

namespace {

// The widths of the L set (light first on the left half); the R set has
// the same widths dark first, the G set is the L set reversed.
constexpr std::uint8_t L_CIJFERS[10][4] = {{3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
                                           {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2}};

// Which left-half digits use the G set (bit 5 the first digit), by the
// first digit of an EAN-13.
constexpr int EAN13_PARITEIT[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};
// UPC-E: the G-set pattern of number system 0 by check digit; system 1 is
// its complement.
constexpr int UPCE_PARITEIT[10] = {0x38, 0x34, 0x32, 0x31, 0x2C, 0x26, 0x23, 0x2A, 0x29, 0x25};

// Modules of light space demanded beside the guards: less than printed,
// since a tilted line leaves a label early; the guards and the check digit
// guard against partial reads.
constexpr float QUIET = 3.0f;
// A UPC-E's end guard and the start of an EAN-13's right half look alike:
// the centre guard and the first bar of a digit. Every UPC-E of number
// system 1 has the digit sets of an EAN-13's left half, so the light after
// its end guard must be wider than any space within a symbol (four
// modules), or an EAN-13 whose right half begins with a 3 reads as one.
constexpr float UPCE_QUIET = 5.0f;

struct Cijfer {
  int waarde;
  bool g_set;
};

// Edge-to-similar-edge sums resist ink spread; the raw widths tell apart
// the pairs those sums confuse (1 and 7, 2 and 8).
std::optional<Cijfer> lees_cijfer(const float* w, bool ook_g) {
  float totaal = w[0] + w[1] + w[2] + w[3];
  if (totaal <= 0) return std::nullopt;
  float s = 7.0f / totaal;
  float e[4] = {w[0] * s, w[1] * s, w[2] * s, w[3] * s};
  float beste = 1e9f, tweede = 1e9f;
  Cijfer c{-1, false};
  for (int set = 0; set < (ook_g ? 2 : 1); ++set)
    for (int d = 0; d < 10; ++d) {
      std::uint8_t p[4];
      for (int i = 0; i < 4; ++i) p[i] = set ? L_CIJFERS[d][3 - i] : L_CIJFERS[d][i];
      float fout = 0;
      for (int i = 0; i < 3; ++i) {
        float t = e[i] + e[i + 1] - float(p[i] + p[i + 1]);
        fout += t * t;
      }
      for (int i = 0; i < 4; ++i) {
        float t = e[i] - float(p[i]);
        fout += 0.25f * t * t;
      }
      if (fout < beste) {
        tweede = beste;
        beste = fout;
        c = {d, set == 1};
      } else if (fout < tweede) {
        tweede = fout;
      }
    }
  if (beste > 1.6f || tweede - beste < 0.25f) return std::nullopt;
  return c;
}

// Guard patterns of one-module elements, judged by neighbouring pairs
// (blur thins a lone bar but keeps the distance between similar edges).
bool is_gidspatroon(std::span<const float> r, std::size_t i, int n, float module) {
  for (int k = 0; k < n; ++k) {
    float v = r[i + std::size_t(k)] / module;
    if (v < 0.1f || v > 2.2f) return false;
  }
  for (int k = 0; k + 1 < n; ++k) {
    float v = (r[i + std::size_t(k)] + r[i + std::size_t(k) + 1]) / module;
    if (v < 1.3f || v > 2.8f) return false;
  }
  return true;
}

int controle_ean(const std::string& cijfers) {
  // Weights 3 and 1 from the right, the check digit itself excluded.
  int s = 0, n = int(cijfers.size());
  for (int i = n - 2, w = 3; i >= 0; --i, w = 4 - w) s += (cijfers[std::size_t(i)] - '0') * w;
  return (10 - s % 10) % 10;
}

// Digits from index i: n digits of 4 runs each; the pattern of G-set digits
// as bits (first digit highest). Every digit must be near 7 modules.
std::optional<std::pair<std::string, int>> lees_cijfers(std::span<const float> r, std::size_t i, int n, bool ook_g,
                                                        float module) {
  std::string cijfers;
  int g = 0;
  for (int k = 0; k < n; ++k, i += 4) {
    float breedte = som(r, i, 4) / module;
    if (breedte < 5.0f || breedte > 9.0f) return std::nullopt;
    auto c = lees_cijfer(&r[i], ook_g);
    if (!c) return std::nullopt;
    cijfers += char('0' + c->waarde);
    g = (g << 1) | (c->g_set ? 1 : 0);
  }
  return std::pair{cijfers, g};
}

// EAN-13 (six digits a half, the left ones in the L or G set, which give
// the leading digit) or EAN-8 (four a half, L only) from the start guard at
// s: guard, digits, centre guard, digits, end guard, light space.
std::optional<std::string> lees_helften(std::span<const float> r, std::size_t s, int per_helft) {
  const std::size_t runs = 3 + 8 * std::size_t(per_helft) + 5 + 3;
  if (s + runs >= r.size()) return std::nullopt;
  const float m = som(r, s, runs) / float(11 + 14 * per_helft);
  const std::size_t midden = s + 3 + 4 * std::size_t(per_helft);
  // The guards and the light after them first: they rule out most places
  // for less than the digits cost.
  if (!is_gidspatroon(r, midden, 5, m) || !is_gidspatroon(r, s + runs - 3, 3, m) || r[s + runs] < QUIET * m)
    return std::nullopt;
  auto links = lees_cijfers(r, s + 3, per_helft, per_helft == 6, m);
  if (!links) return std::nullopt;
  auto rechts = lees_cijfers(r, midden + 5, per_helft, false, m);
  if (!rechts) return std::nullopt;
  std::string code = links->first + rechts->first;
  if (per_helft == 6) {
    int voorloop = -1;
    for (int d = 0; d < 10; ++d)
      if (EAN13_PARITEIT[d] == links->second) voorloop = d;
    if (voorloop < 0) return std::nullopt;
    code.insert(code.begin(), char('0' + voorloop));
  }
  if (controle_ean(code) != code.back() - '0') return std::nullopt;
  return code;
}

std::string upce_naar_upca(const std::string& e) {
  // e: number system, six digits, check digit.
  std::string d = e.substr(1, 6), a = e.substr(0, 1);
  switch (d[5]) {
    case '0':
    case '1':
    case '2': a += d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': a += d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': a += d.substr(0, 4) + "00000" + d[4]; break;
    default: a += d.substr(0, 5) + "0000" + d[5]; break;
  }
  return a + e[7];
}

}  // namespace

void lees_ean_upc(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 3 < r.size(); s += 2) {
    float module = som(r, s, 3) / 3;
    if (module <= 0 || r[s - 1] < QUIET * module || !is_gidspatroon(r, s, 3, module)) continue;
    const std::size_t eerste = s + 3;
    // EAN-13 and UPC-A, then EAN-8.
    if (auto code = lees_helften(r, s, 6)) {
      bool upca = (*code)[0] == '0';
      uit.push_back({upca ? Codeformaat::UpcA : Codeformaat::Ean13, upca ? code->substr(1) : *code, positie(r, s),
                     positie(r, s + 59)});
      s += 58;
      continue;
    }
    if (auto code = lees_helften(r, s, 4)) {
      uit.push_back({Codeformaat::Ean8, *code, positie(r, s), positie(r, s + 43)});
      s += 42;
      continue;
    }
    // UPC-E: 6 digits and the end guard of six runs.
    if (s + 33 < r.size()) {
      float m = som(r, s, 33) / 51;
      auto cijfers = is_gidspatroon(r, eerste + 24, 6, m) && r[s + 33] >= UPCE_QUIET * m
                         ? lees_cijfers(r, eerste, 6, true, m)
                         : std::nullopt;
      if (cijfers) {
        for (int stelsel = 0; stelsel <= 1; ++stelsel)
          for (int c = 0; c < 10; ++c) {
            int patroon = stelsel ? (~UPCE_PARITEIT[c] & 0x3F) : UPCE_PARITEIT[c];
            if (patroon != cijfers->second) continue;
            std::string code = char('0' + stelsel) + cijfers->first + char('0' + c);
            std::string a = upce_naar_upca(code);
            if (controle_ean(a) == c) uit.push_back({Codeformaat::UpcE, code, positie(r, s), positie(r, s + 33)});
          }
      }
    }
  }
}
