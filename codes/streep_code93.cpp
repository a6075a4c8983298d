// Code 93: characters of nine modules in three bars and three spaces of one
// to four modules, between the start and stop character "*"; the stop has a
// one-module bar after it. Two check characters (C and K) end the data, and
// four shift characters give the full ASCII set.
#include <optional>
#include <string>

#include "codes/streep_lijn.h"

namespace {

// The widths of each value, bar first. 0-9, A-Z, "-. $/+%", the shifts
// ($) (%) (/) (+), and the start/stop character.
constexpr std::uint8_t PATRONEN[48][6] = {
    {1, 3, 1, 1, 1, 2}, {1, 1, 1, 2, 1, 3}, {1, 1, 1, 3, 1, 2}, {1, 1, 1, 4, 1, 1}, {1, 2, 1, 1, 1, 3},
    {1, 2, 1, 2, 1, 2}, {1, 2, 1, 3, 1, 1}, {1, 1, 1, 1, 1, 4}, {1, 3, 1, 2, 1, 1}, {1, 4, 1, 1, 1, 1},
    {2, 1, 1, 1, 1, 3}, {2, 1, 1, 2, 1, 2}, {2, 1, 1, 3, 1, 1}, {2, 2, 1, 1, 1, 2}, {2, 2, 1, 2, 1, 1},
    {2, 3, 1, 1, 1, 1}, {1, 1, 2, 1, 1, 3}, {1, 1, 2, 2, 1, 2}, {1, 1, 2, 3, 1, 1}, {1, 2, 2, 1, 1, 2},
    {1, 3, 2, 1, 1, 1}, {1, 1, 1, 1, 2, 3}, {1, 1, 1, 2, 2, 2}, {1, 1, 1, 3, 2, 1}, {1, 2, 1, 1, 2, 2},
    {1, 3, 1, 1, 2, 1}, {2, 1, 2, 1, 1, 2}, {2, 1, 2, 2, 1, 1}, {2, 1, 1, 1, 2, 2}, {2, 1, 1, 2, 2, 1},
    {2, 2, 1, 1, 2, 1}, {2, 2, 2, 1, 1, 1}, {1, 1, 2, 1, 2, 2}, {1, 1, 2, 2, 2, 1}, {1, 2, 2, 1, 2, 1},
    {1, 2, 3, 1, 1, 1}, {1, 2, 1, 1, 3, 1}, {3, 1, 1, 1, 1, 2}, {3, 1, 1, 2, 1, 1}, {3, 2, 1, 1, 1, 1},
    {1, 1, 2, 1, 3, 1}, {1, 1, 3, 1, 2, 1}, {2, 1, 1, 1, 3, 1}, {1, 2, 1, 2, 2, 1}, {3, 1, 2, 1, 1, 1},
    {3, 1, 1, 1, 2, 1}, {1, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 4, 1}};
constexpr char TEKENS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr int STER = 47;
constexpr float QUIET = 5.0f;

// The value of six runs; -1 when no pattern is clearly nearest. Judged by
// the sums of neighbouring elements (which ink spread leaves alone) and,
// more lightly, by the widths themselves.
// How far the six widths, scaled to nine modules (e), are from pattern v.
float patroon_afstand(const float* e, int v) {
  const std::uint8_t* p = PATRONEN[v];
  float fout = 0;
  for (int i = 0; i < 5; ++i) {
    const float t = e[i] + e[i + 1] - float(p[i] + p[i + 1]);
    fout += t * t;
  }
  for (int i = 0; i < 6; ++i) {
    const float t = e[i] - float(p[i]);
    fout += 0.25f * t * t;
  }
  return fout;
}

// The six widths scaled to nine modules; false for no width at all.
bool geschaald(const float* w, float* e) {
  float totaal = 0;
  for (int i = 0; i < 6; ++i) totaal += w[i];
  if (totaal <= 0) return false;
  const float s = 9.0f / totaal;
  for (int i = 0; i < 6; ++i) e[i] = w[i] * s;
  return true;
}

constexpr float GRENS = 1.5f;  // the furthest a character may be from its pattern

int lees_teken(const float* w) {
  float e[6];
  if (!geschaald(w, e)) return -1;
  float beste = 1e9f, tweede = 1e9f;
  int waarde = -1;
  for (int v = 0; v < 48; ++v) {
    const float fout = patroon_afstand(e, v);
    if (fout < beste) {
      tweede = beste;
      beste = fout;
      waarde = v;
    } else if (fout < tweede) {
      tweede = fout;
    }
  }
  if (beste > GRENS || tweede - beste < 0.3f) return -1;
  return waarde;
}

bool klopt_controle(const std::vector<int>& w, std::size_t n, int max_gewicht) {
  int som = 0;
  for (std::size_t i = 0; i < n; ++i) som += w[i] * (int((n - 1 - i) % std::size_t(max_gewicht)) + 1);
  return som % 47 == w[n];
}

// The data values (check characters removed) as text, the shift pairs
// joined; nothing when a shift is followed by a letter it cannot take.
std::optional<std::string> als_tekst(const std::vector<int>& w) {
  std::string t;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const int v = w[i];
    if (v < 43) {
      t += TEKENS[v];
      continue;
    }
    if (i + 1 >= w.size() || w[i + 1] < 10 || w[i + 1] > 35) return std::nullopt;
    const int letter = w[++i] - 10;  // A is 0
    switch (v) {
      case 43: t += char(1 + letter); break;  // ($): control characters SOH to SUB
      case 44:                                 // (%)
        if (letter <= 4) t += char(27 + letter);
        else if (letter <= 9) t += char(';' + letter - 5);
        else if (letter <= 14) t += char('[' + letter - 10);
        else if (letter <= 18) t += char('{' + letter - 15);
        else if (letter == 20) t += '\0';
        else if (letter == 21) t += '@';
        else if (letter == 22) t += '`';
        else t += char(127);
        break;
      case 45:  // (/)
        if (letter <= 14) t += char('!' + letter);
        else if (letter == 25) t += ':';
        else return std::nullopt;
        break;
      default: t += char('a' + letter); break;  // (+)
    }
  }
  return t;
}

}  // namespace

void lees_code93(std::span<const float> r, std::vector<Streepvondst>& uit) {
  for (std::size_t s = 1; s + 6 < r.size(); s += 2) {
    const float breedte = som(r, s, 6);
    if (breedte <= 0 || r[s - 1] < QUIET * breedte / 9) continue;
    // The start character first against its own pattern alone: most
    // places are too far from it to need the others.
    float e[6];
    if (!geschaald(&r[s], e) || patroon_afstand(e, STER) > GRENS || lees_teken(&r[s]) != STER) continue;
    const float module = breedte / 9;
    std::vector<int> waarden;
    std::size_t i = s + 6;
    bool gestopt = false;
    while (i + 6 <= r.size() && waarden.size() < 100) {
      const float b = som(r, i, 6) / 9;
      if (b < 0.7f * module || b > 1.4f * module) break;
      const int v = lees_teken(&r[i]);
      if (v < 0) break;
      if (v == STER) {
        // The termination bar and the quiet zone.
        if (i + 7 < r.size() && r[i + 6] > 0.4f * b && r[i + 6] < 1.8f * b && r[i + 7] >= QUIET * b) gestopt = true;
        break;
      }
      waarden.push_back(v);
      i += 6;
    }
    if (!gestopt || waarden.size() < 3) continue;
    const std::size_t n = waarden.size();
    if (!klopt_controle(waarden, n - 2, 20) || !klopt_controle(waarden, n - 1, 15)) continue;
    waarden.resize(n - 2);
    auto tekst = als_tekst(waarden);
    if (!tekst || tekst->empty()) continue;
    uit.push_back({Codeformaat::Code93, *tekst, positie(r, s), positie(r, i + 7)});
    s = i + 6;
  }
}
