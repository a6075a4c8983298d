// Codabar: characters of four bars and three spaces, narrow or wide, with a
// narrow gap between them; one of A, B, C and D starts and one stops. The
// text is given as printed, start and stop letters included. There is no
// check character, so both quiet zones are demanded and the narrow width
// must hold across the code.
#include <algorithm>
#include <array>
#include <string>

#include "codes/streep_lijn.h"

namespace {

constexpr char TEKENS[] = "0123456789-$:/.+ABCD";
// The wide elements of each character, first element highest.
constexpr int PATRONEN[20] = {0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
                              0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E};
constexpr float QUIET = 5.0f;

// Which of the n widths (every other run from w) are wide, as bits in
// order; the widths split at their largest ratio, or all narrow when no
// ratio is large enough. smal: the narrow width of the code so far.
int wijd(const float* w, int n, float smal) {
  std::array<float, 4> s{};
  for (int i = 0; i < n; ++i) s[std::size_t(i)] = w[2 * i];
  std::sort(s.begin(), s.begin() + n);
  float grens = 0, beste = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (s[std::size_t(i)] <= 0) return -1;
    const float verhouding = s[std::size_t(i) + 1] / s[std::size_t(i)];
    if (verhouding > beste) beste = verhouding, grens = (s[std::size_t(i)] + s[std::size_t(i) + 1]) / 2;
  }
  if (beste < 1.6f) {
    // All alike: narrow when near the narrow width, otherwise unreadable.
    if (s[std::size_t(n) - 1] > 1.7f * smal) return -1;
    return 0;
  }
  if (s[0] > 1.7f * smal) return -1;
  int bits = 0;
  for (int i = 0; i < n; ++i) bits = (bits << 1) | (w[2 * i] > grens ? 1 : 0);
  return bits;
}

// The character of seven runs from w (dark first); -1 when not one.
int lees_teken(const float* w, float smal) {
  const int balken = wijd(w, 4, smal), ruimtes = wijd(w + 1, 3, smal);
  if (balken < 0 || ruimtes < 0) return -1;
  int bits = 0;
  for (int i = 0; i < 7; ++i) {
    const int b = i % 2 == 0 ? (balken >> (3 - i / 2)) & 1 : (ruimtes >> (2 - i / 2)) & 1;
    bits = (bits << 1) | b;
  }
  for (int t = 0; t < 20; ++t)
    if (PATRONEN[t] == bits) return t;
  return -1;
}

// The narrow width of a character: its smallest elements.
float smalle_breedte(const float* w) {
  std::array<float, 7> s;
  std::copy(w, w + 7, s.begin());
  std::sort(s.begin(), s.end());
  return (s[0] + s[1] + s[2] + s[3]) / 4;
}

}  // namespace

void lees_codabar(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 7 < r.size(); s += 2) {
    if (r[s - 1] < 0.8f * som(r, s, 7)) continue;
    // The narrow width is at least the narrowest element: the quiet zone
    // against that first, without sorting (a hair below, for rounding).
    if (r[s - 1] < 0.998f * QUIET * *std::min_element(&r[s], &r[s] + 7)) continue;
    const float smal = smalle_breedte(&r[s]);
    if (smal <= 0 || r[s - 1] < QUIET * smal) continue;
    const int start = lees_teken(&r[s], smal);
    if (start < 16) continue;
    std::string tekst(1, TEKENS[start]);
    std::size_t i = s + 7;
    bool gestopt = false;
    while (i + 8 <= r.size() && tekst.size() < 80) {
      // The gap between characters.
      if (r[i] > 3.5f * smal) break;
      const float n = smalle_breedte(&r[i + 1]);
      if (n < 0.6f * smal || n > 1.6f * smal) break;
      const int t = lees_teken(&r[i + 1], smal);
      if (t < 0) break;
      tekst += TEKENS[t];
      i += 8;
      if (t >= 16) {
        gestopt = i < r.size() && r[i] >= QUIET * smal;
        break;
      }
    }
    if (!gestopt || tekst.size() < 3) continue;
    uit.push_back({Codeformaat::Codabar, tekst, positie(r, s), positie(r, i)});
    s = i - 1;
  }
}
