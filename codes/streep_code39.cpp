// Code 39: nine elements, three of them wide, per character; "*" starts and
// stops. The text is given as printed: no check digit is assumed and no
// full-ASCII pairs are joined.
#include <algorithm>
#include <array>
#include <string>

#include "codes/streep_lijn.h"

namespace {

constexpr char TEKENS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// The wide elements of each character, first element highest.
constexpr int PATRONEN[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109, 0x049, 0x148, 0x019, 0x118,
    0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016,
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094};
constexpr int STER = 43;

// The character of nine runs and its narrow width; -1 when the three
// widest are not clearly wider than the rest.
int lees_teken(const float* w, float& smal) {
  std::array<float, 9> s;
  std::copy(w, w + 9, s.begin());
  std::sort(s.begin(), s.end());
  float smal_max = s[5], breed_min = s[6];
  if (smal_max <= 0 || breed_min < 1.4f * smal_max) return -1;
  float smal_som = 0, breed_som = 0;
  for (int i = 0; i < 6; ++i) smal_som += s[i];
  for (int i = 6; i < 9; ++i) breed_som += s[i];
  smal = smal_som / 6;
  if (breed_som / 3 < 1.8f * smal || s[0] < 0.4f * smal) return -1;
  float grens = (smal_max + breed_min) / 2;
  int bits = 0;
  for (int i = 0; i < 9; ++i) bits = (bits << 1) | (w[i] > grens ? 1 : 0);
  for (int i = 0; i < 44; ++i)
    if (PATRONEN[i] == bits) return i;
  return -1;
}

}  // namespace

void lees_code39(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 9 < r.size(); s += 2) {
    // The quiet zone (six narrow elements) is wider than a third of a
    // character: a cheap test first.
    if (r[s - 1] < 0.3f * som(r, s, 9)) continue;
    // The start character's wide elements are the second, fifth and
    // seventh: each wider than every other element, or it is not one.
    const float breed_min = std::min({r[s + 1], r[s + 4], r[s + 6]});
    if (!(breed_min > std::max({r[s], r[s + 2], r[s + 3], r[s + 5], r[s + 7], r[s + 8]}))) continue;
    float smal = 0;
    if (lees_teken(&r[s], smal) != STER || r[s - 1] < 6 * smal) continue;
    std::string tekst;
    std::size_t i = s + 10;  // past the gap after the start character
    bool gestopt = false;
    while (i + 9 < r.size() + 1 && tekst.size() < 80) {
      if (i + 9 > r.size()) break;
      float n = 0;
      int t = lees_teken(&r[i], n);
      if (t < 0 || n < 0.5f * smal || n > 2.0f * smal) break;
      if (t == STER) {
        if (i + 9 < r.size() && r[i + 9] >= 6 * smal) gestopt = true;
        break;
      }
      tekst += TEKENS[t];
      // The gap between characters is light and narrow-ish.
      if (i + 9 >= r.size() || r[i + 9] > 5.5f * smal) break;
      i += 10;
    }
    if (!gestopt || tekst.empty()) continue;
    uit.push_back({Codeformaat::Code39, tekst, positie(r, s), positie(r, i + 9)});
    s = i + 8;
  }
}
