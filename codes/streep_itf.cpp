// Interleaved 2 of 5: pairs of digits, the first in the five bars and the
// second in the five spaces, two of each five wide. Both quiet zones are
// demanded, since a line that cuts a tilted code short would otherwise
// give a shorter, wrong number.
#include <algorithm>
#include <array>
#include <string>

#include "codes/streep_lijn.h"

namespace {

// Wide elements of each digit, first element highest.
constexpr int PATRONEN[10] = {0x06, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x0A};
constexpr float QUIET = 7.0f;

// The digit of five widths (every other run from w); -1 when two are not
// clearly wider than the other three.
int lees_cijfer(const float* w, float smal) {
  std::array<float, 5> s;
  for (int i = 0; i < 5; ++i) s[std::size_t(i)] = w[2 * i];
  std::array<float, 5> g = s;
  std::sort(g.begin(), g.end());
  if (g[3] < 1.4f * g[2] || g[2] > 1.6f * smal || g[3] < 1.6f * smal) return -1;
  float grens = (g[2] + g[3]) / 2;
  int bits = 0;
  for (int i = 0; i < 5; ++i) bits = (bits << 1) | (s[std::size_t(i)] > grens ? 1 : 0);
  for (int d = 0; d < 10; ++d)
    if (PATRONEN[d] == bits) return d;
  return -1;
}

}  // namespace

void lees_itf(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 4 < r.size(); s += 2) {
    // Start: four narrow elements.
    float smal = som(r, s, 4) / 4;
    if (smal <= 0 || r[s - 1] < QUIET * smal) continue;
    bool start = true;
    for (int k = 0; k < 4; ++k) start = start && r[s + std::size_t(k)] > 0.5f * smal && r[s + std::size_t(k)] < 1.6f * smal;
    if (!start) continue;
    std::string cijfers;
    std::size_t i = s + 4;
    bool gestopt = false;
    while (i + 3 < r.size()) {
      // Stop: wide bar, narrow space, narrow bar, then the quiet zone.
      float a = r[i] / smal, b = r[i + 1] / smal, c = r[i + 2] / smal;
      if (a > 1.8f && b > 0.5f && b < 1.6f && c > 0.5f && c < 1.6f && r[i + 3] >= QUIET * smal) {
        gestopt = true;
        break;
      }
      if (i + 10 > r.size()) break;
      int d1 = lees_cijfer(&r[i], smal), d2 = lees_cijfer(&r[i + 1], smal);
      if (d1 < 0 || d2 < 0) break;
      cijfers += char('0' + d1);
      cijfers += char('0' + d2);
      i += 10;
    }
    if (!gestopt || cijfers.size() < 6) continue;
    uit.push_back({Codeformaat::Itf, cijfers, positie(r, s), positie(r, i + 3)});
    s = i + 2;
  }
}
