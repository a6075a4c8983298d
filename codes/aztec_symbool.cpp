#include "codes/aztec_symbool.h"

#include <string>

#include "codes/aztec_correctie.h"

namespace {

int woordgrootte(bool compact, int lagen) {
  if (lagen <= 2) return 6;
  if (compact || lagen <= 8) return 8;
  return lagen <= 22 ? 10 : 12;
}

int bits_in_lagen(bool compact, int lagen) { return ((compact ? 88 : 112) + 16 * lagen) * lagen; }

// Rows and columns of the layers without the reference grid mapped to the
// symbol's own (the grid lines every 16 modules from the centre skipped).
std::vector<int> rasterkaart(bool compact, int lagen) {
  const int basis = (compact ? 11 : 14) + 4 * lagen;
  std::vector<int> kaart(static_cast<std::size_t>(basis));
  if (compact) {
    for (int i = 0; i < basis; ++i) kaart[std::size_t(i)] = i;
    return kaart;
  }
  const int zijde = aztec_zijde(false, lagen), helft = basis / 2, midden = zijde / 2;
  for (int i = 0; i < helft; ++i) {
    const int verder = i + i / 15;
    kaart[std::size_t(helft - i - 1)] = midden - verder - 1;
    kaart[std::size_t(helft + i)] = midden + verder + 1;
  }
  return kaart;
}

}  // namespace

int aztec_zijde(bool compact, int lagen) {
  if (compact) return 11 + 4 * lagen;
  const int basis = 14 + 4 * lagen;
  return basis + 1 + 2 * ((basis / 2 - 1) / 15);
}

const std::vector<AztecPlek>& aztec_orientatie(bool compact) {
  auto maak = [](int r) {
    return std::vector<AztecPlek>{{-r, -r, true},    {-r + 1, -r, true}, {-r, -r + 1, true}, {r, -r, true},
                                  {r, -r + 1, true}, {r, r - 1, true},   {r - 1, -r, false}, {r, r, false},
                                  {r - 1, r, false}, {-r, r, false},     {-r, r - 1, false}, {-r + 1, r, false}};
  };
  static const std::vector<AztecPlek> klein = maak(5), groot = maak(7);
  return compact ? klein : groot;
}

std::vector<std::pair<int, int>> aztec_modusplekken(bool compact) {
  const int r = aztec_modusring(compact);
  std::vector<int> langs;
  for (int i = -r + 2; i <= r - 2; ++i)
    if (compact || i != 0) langs.push_back(i);
  std::vector<std::pair<int, int>> uit;
  for (int x : langs) uit.push_back({x, -r});
  for (int y : langs) uit.push_back({r, y});
  for (auto i = langs.rbegin(); i != langs.rend(); ++i) uit.push_back({*i, r});
  for (auto i = langs.rbegin(); i != langs.rend(); ++i) uit.push_back({-r, *i});
  return uit;
}

std::optional<AztecModus> lees_aztec_modus(std::span<const std::uint8_t> bits, bool compact) {
  const std::size_t n = compact ? 28 : 40;
  if (bits.size() != n) return std::nullopt;
  const int data = compact ? 2 : 4;
  // A rune's message has every other bit inverted.
  for (int rune = 0; rune < (compact ? 2 : 1); ++rune) {
    std::vector<int> woorden(n / 4, 0);
    for (std::size_t i = 0; i < n; ++i)
      woorden[i / 4] = (woorden[i / 4] << 1) | ((bits[i] & 1) ^ (rune && i % 2 == 0 ? 1 : 0));
    // A rune has nothing but its mode message to vouch for it: no error
    // in it is repaired.
    const auto hersteld = herstel_aztec_blok(woorden, int(woorden.size()) - data, 4);
    if (!hersteld || (rune && *hersteld > 0)) continue;
    int w = 0;
    for (int i = 0; i < data; ++i) w = (w << 4) | woorden[std::size_t(i)];
    AztecModus m;
    m.compact = compact;
    if (rune) {
      m.lagen = 0;
      m.datawoorden = w;
      return m;
    }
    m.lagen = (compact ? w >> 6 : w >> 11) + 1;
    m.datawoorden = (compact ? w & 0x3F : w & 0x7FF) + 1;
    const int woorden_totaal = bits_in_lagen(compact, m.lagen) / woordgrootte(compact, m.lagen);
    if (m.datawoorden >= woorden_totaal) return std::nullopt;
    return m;
  }
  return std::nullopt;
}

std::optional<AztecInhoud> lees_aztec_rooster(const Modulerooster& r, const AztecModus& m) {
  if (m.lagen == 0) {
    if (m.datawoorden < 0 || m.datawoorden > 255) return std::nullopt;
    return AztecInhoud{std::to_string(m.datawoorden)};
  }
  const int zijde = aztec_zijde(m.compact, m.lagen);
  if (r.breedte != zijde || r.hoogte != zijde) return std::nullopt;
  const auto kaart = rasterkaart(m.compact, m.lagen);
  const int basis = int(kaart.size());
  // The layers from the outside in; each in four arms of two-module
  // dominoes, counterclockwise from the top left.
  std::vector<std::uint8_t> ruw;
  ruw.reserve(std::size_t(bits_in_lagen(m.compact, m.lagen)));
  for (int laag = 0; laag < m.lagen; ++laag) {
    const int lengte = (m.lagen - laag) * 4 + (m.compact ? 9 : 12);
    const int laag_ = 2 * laag, hoog = basis - 1 - 2 * laag;
    auto op = [&](int x, int y) { return std::uint8_t(r.op(kaart[std::size_t(x)], kaart[std::size_t(y)])); };
    for (int kant = 0; kant < 4; ++kant)
      for (int j = 0; j < lengte; ++j)
        for (int k = 0; k < 2; ++k) {
          switch (kant) {
            case 0: ruw.push_back(op(laag_ + k, laag_ + j)); break;
            case 1: ruw.push_back(op(laag_ + j, hoog - k)); break;
            case 2: ruw.push_back(op(hoog - k, hoog - j)); break;
            default: ruw.push_back(op(hoog - j, laag_ + k)); break;
          }
        }
  }
  const int b = woordgrootte(m.compact, m.lagen);
  const std::size_t totaal = ruw.size() / std::size_t(b), begin = ruw.size() % std::size_t(b);
  std::vector<int> woorden(totaal, 0);
  for (std::size_t i = 0; i < totaal; ++i)
    for (int j = 0; j < b; ++j) woorden[i] = (woorden[i] << 1) | ruw[begin + i * std::size_t(b) + std::size_t(j)];
  // Bit stuffing: no data codeword is all zeros or all ones; one that is
  // all but its last bit carries one bit less. So each data codeword read
  // as one of those is wrong: more of them than the correction mends (a
  // false centre's modules, or a symbol largely off the picture, read
  // light) leave no repair that gives the symbol's own words.
  const int vol = (1 << b) - 1;
  if (m.datawoorden > 0 && std::size_t(m.datawoorden) <= totaal) {
    const int te_herstellen = (int(totaal) - m.datawoorden) / 2;
    int zeker_fout = 0;
    for (int i = 0; i < m.datawoorden && zeker_fout <= te_herstellen; ++i)
      zeker_fout += woorden[std::size_t(i)] == 0 || woorden[std::size_t(i)] == vol;
    if (zeker_fout > te_herstellen) return std::nullopt;
  }
  if (!herstel_aztec_blok(woorden, int(totaal) - m.datawoorden, b)) return std::nullopt;
  std::vector<std::uint8_t> bits;
  for (int i = 0; i < m.datawoorden; ++i) {
    const int w = woorden[std::size_t(i)];
    if (w == 0 || w == vol) return std::nullopt;
    const int lengte = (w == 1 || w == vol - 1) ? b - 1 : b;
    for (int j = b - 1; j >= b - lengte; --j) bits.push_back(std::uint8_t((w >> j) & 1));
  }
  return lees_aztec_codering(bits);
}
