/*
 * Turns data codewords into a symbol's module grid and a grid back into codewords. One version
 * number picks the size, the block layout and the map of fixed modules, so the tables have to stay
 * in the same order. Writing and reading go through the same three steps: the codeword places per
 * block, the walk over the data modules and the mask. A change to any of these therefore changes
 * both directions at once. Reading first settles the format from its two copies, since the level
 * decides how the codewords split into blocks.
 */
#include "codes/rmqr_symbool.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "codes/reed_solomon.h"

namespace {

// Read in step with BREEDTES: entry v of both gives one size. Each pair occurs once, which lets
// rmqr_versie_van go from a size back to a single version.
constexpr int HOOGTES[RMQR_VERSIES] = {7,  7,  7,  7,  7,  9,  9,  9,  9,  9,  11, 11, 11, 11, 11, 11,
                                       13, 13, 13, 13, 13, 13, 15, 15, 15, 15, 15, 17, 17, 17, 17, 17};
constexpr int BREEDTES[RMQR_VERSIES] = {43, 59, 77, 99, 139, 43, 59, 77, 99, 139, 27, 43, 59, 77, 99, 139,
                                        27, 43, 59, 77, 99, 139, 43, 59, 77, 99, 139, 43, 59, 77, 99, 139};

// Per version and level (M, H): the blocks and the correction codewords of
// each; the data codewords are what the symbol holds besides, shared out
// as evenly as may be with the shorter blocks first.
struct Blokken {
  // ecc counts per block, so a symbol spends blokken * ecc codewords on correction.
  int blokken, ecc;
};
constexpr Blokken BLOKKEN[RMQR_VERSIES][2] = {
    {{1, 7}, {1, 10}},  {{1, 9}, {1, 14}},  {{1, 12}, {1, 22}}, {{1, 16}, {1, 30}}, {{1, 24}, {2, 22}},
    {{1, 9}, {1, 14}},  {{1, 12}, {1, 22}}, {{1, 18}, {2, 16}}, {{1, 24}, {2, 22}}, {{2, 18}, {3, 22}},
    {{1, 8}, {1, 10}},  {{1, 12}, {1, 20}}, {{1, 16}, {2, 16}}, {{1, 24}, {2, 22}}, {{2, 16}, {2, 30}},
    {{2, 24}, {3, 30}}, {{1, 9}, {1, 14}},  {{1, 14}, {1, 28}}, {{1, 22}, {2, 20}}, {{2, 16}, {2, 28}},
    {{2, 20}, {3, 26}}, {{3, 20}, {4, 28}}, {{1, 18}, {2, 18}}, {{1, 26}, {2, 24}}, {{2, 18}, {3, 24}},
    {{2, 24}, {4, 22}}, {{3, 24}, {5, 26}}, {{1, 22}, {2, 20}}, {{2, 16}, {2, 30}}, {{2, 22}, {3, 28}},
    {{3, 20}, {4, 26}}, {{4, 20}, {6, 26}},
};

// Laid over the 18 format bits by exclusive or, so the same mask puts them on and takes them off.
constexpr std::uint32_t MASKER_BOVEN = 0x1FAB2, MASKER_ONDER = 0x20A7B;

// Has to pass before a format is used as an index into the tables, which check nothing themselves.
bool geldig(const RmqrFormaat& f) { return f.versie >= 0 && f.versie < RMQR_VERSIES && (f.niveau == 0 || f.niveau == 1); }

// Six data bits (level, then version) and twelve BCH bits.
std::uint32_t codewoord(std::uint32_t data6) {
  // Long division without carries: the divisor's top bit is bit 12, so shifting by i - 12 puts it
  // under bit i and clears it. What stays below bit 12 is the remainder. For data6 = 1 the rest
  // goes from 0x1000 to 0x0F25, and the codeword is 0x1F25.
  std::uint32_t rest = data6 << 12;
  for (int i = 17; i >= 12; --i)
    if ((rest >> i) & 1u) rest ^= 0x1F25u << (i - 12);
  return data6 << 12 | rest;
}

// True flips the module. Reading and writing both compare with this, so applying it twice gives
// the bit back. At (3, 0) the sum is 1, no flip; at (3, 2) it is 2, a flip.
bool masker(int x, int y) { return (y / 2 + x / 3) % 2 == 0; }

// Must cover every module that teken_functie sets: one left out would count as data, be
// overwritten on writing and shift all later bits on reading.
bool bereken_functie(int v, int x, int y) {
  const int h = HOOGTES[v], w = BREEDTES[v];
  if (x <= 7 && y <= 7) return true;                    // finder and separator
  if (y == 0 || y == h - 1 || x == 0 || x == w - 1) return true;  // timing and corners along the edges
  if (x >= w - 5 && y >= h - 5) return true;            // sub-finder
  if ((x >= 8 && x <= 10 && y >= 1 && y <= 5) || (x == 11 && y >= 1 && y <= 3)) return true;
  if ((x >= w - 8 && x <= w - 6 && y >= h - 6 && y <= h - 2) || (x >= w - 5 && x <= w - 3 && y == h - 6)) return true;
  if ((x == w - 2 && y == 1) || (x == 1 && y == h - 2)) return true;  // the corners' inner modules
  // The whole column is fixed, as timing runs between the upper and lower pattern; its neighbours
  // are fixed only in the three rows at each edge.
  for (int c : rmqr_uitlijnkolommen(v)) {
    if (x == c) return true;
    if (x >= c - 1 && x <= c + 1 && (y <= 2 || y >= h - 3)) return true;
  }
  return false;
}

// The fixed modules of every version, worked out once: one byte per module.
struct Functiekaarten {
  std::vector<std::uint8_t> kaart[RMQR_VERSIES];
  int totaal[RMQR_VERSIES];  // codewords
};

// Built on the first call and kept after that; C++ makes the initialisation of a local static
// happen once even between threads.
const Functiekaarten& functiekaarten() {
  static const Functiekaarten k = [] {
    Functiekaarten f{};
    for (int v = 0; v < RMQR_VERSIES; ++v) {
      const int h = HOOGTES[v], w = BREEDTES[v];
      f.kaart[v].resize(std::size_t(w) * std::size_t(h));
      int data = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool b = bereken_functie(v, x, y);
          f.kaart[v][std::size_t(y) * std::size_t(w) + std::size_t(x)] = b;
          data += !b;
        }
      // Rounds down: modules left over after the last full codeword hold no data. Version 0 has
      // 301 modules, 197 of them fixed, so 104 / 8 = 13 codewords.
      f.totaal[v] = data / 8;
    }
    return f;
  }();
  return k;
}

// Does no range check; callers keep v, x and y inside the version's size.
bool functie(int v, int x, int y) {
  return functiekaarten().kaart[v][std::size_t(y) * std::size_t(BREEDTES[v]) + std::size_t(x)] != 0;
}

// The data modules in reading order: two columns at a time from the right,
// up and down in turn.
template <typename F>
void voor_elke_datamodule(int v, F&& f) {
  const int h = HOOGTES[v], w = BREEDTES[v];
  bool omhoog = true;
  // Starts at w - 2 because the last column is all timing. The widths are odd, so the pairs end
  // exactly at columns 1 and 0.
  for (int rechts = w - 2; rechts >= 1; rechts -= 2, omhoog = !omhoog)
    for (int k = 0; k < h; ++k) {
      const int y = omhoog ? h - 1 - k : k;
      for (int x : {rechts, rechts - 1})
        if (!functie(v, x, y)) f(x, y);
    }
}

int totaal_woorden(int v) { return functiekaarten().totaal[v]; }

// The codewords of each block in the order the symbol holds them: data
// codewords taken one from each block in turn, then the correction alike.
// plek[block][i] is the place in the symbol of the block's i-th codeword.
std::vector<std::vector<int>> blokplekken(const RmqrFormaat& f) {
  const Blokken& b = BLOKKEN[f.versie][f.niveau];
  const int totaal = totaal_woorden(f.versie);
  const int data = totaal - b.blokken * b.ecc;
  // With 7 data codewords in 2 blocks, kort is 3 and korte is 1: block 0 takes 3 and block 1 takes
  // 4.
  const int kort = data / b.blokken, korte = b.blokken - data % b.blokken;
  std::vector<std::vector<int>> plek(std::size_t(b.blokken));
  int k = 0;
  // The extra round i == kort serves only the longer blocks, and none when the division is even.
  // In the example with 2 correction codewords each, block 0 gets places 0, 2, 4, 7, 9 and block 1
  // gets 1, 3, 5, 6, 8, 10.
  for (int i = 0; i <= kort; ++i)
    for (int j = 0; j < b.blokken; ++j)
      if (i < kort || j >= korte) plek[std::size_t(j)].push_back(k++);
  for (int i = 0; i < b.ecc; ++i)
    for (int j = 0; j < b.blokken; ++j) plek[std::size_t(j)].push_back(k++);
  return plek;
}

// Draws the fixed patterns and both format blocks.
void teken_functie(Modulerooster& r, const RmqrFormaat& f) {
  // Later steps overwrite earlier ones, as the sub-finder and alignment patterns do with the
  // timing, so the order matters. The separator's inner modules are not set here: the grid has to
  // start out light.
  const int v = f.versie, h = HOOGTES[v], w = BREEDTES[v];
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      r.zet(x, y, x == 0 || y == 0 || x == 6 || y == 6 || (x >= 2 && x <= 4 && y >= 2 && y <= 4));
  for (int x = 7; x < w; ++x) r.zet(x, 0, x % 2 == 0);
  // At height 7 the bottom row is also the finder's, so the timing starts past the separator.
  for (int x = h > 7 ? 0 : 8; x < w; ++x) r.zet(x, h - 1, x % 2 == 0);
  for (int y = 8; y < h; ++y) r.zet(0, y, y % 2 == 0);
  for (int y = 0; y < h; ++y) r.zet(w - 1, y, y % 2 == 0);
  // The corner patterns: top right and bottom left.
  r.zet(w - 2, 0, true);
  r.zet(w - 2, 1, false);
  r.zet(w - 1, 1, true);
  // At height 7 the finder fills this corner, and at height 9 row h - 2 is the separator, so the
  // pattern is drawn only as far as there is room.
  if (h > 7) {
    r.zet(1, h - 1, true);
    if (h >= 11) {
      r.zet(0, h - 2, true);
      r.zet(1, h - 2, false);
    }
  }
  for (int y = h - 5; y < h; ++y)
    for (int x = w - 5; x < w; ++x) {
      // Distance in square rings from the centre: 0 dark, 1 light, 2 dark.
      const int d = std::max(std::abs(x - (w - 3)), std::abs(y - (h - 3)));
      r.zet(x, y, d != 1);
    }
  for (int c : rmqr_uitlijnkolommen(v)) {
    for (int y = 3; y < h - 3; ++y) r.zet(c, y, y % 2 == 0);
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Only the middle of the three by three is light.
        const bool ring = dx != 0 || dy != 1;
        r.zet(c + dx, dy, ring);
        r.zet(c + dx, h - 1 - dy, ring);
      }
  }
  for (bool onder : {false, true}) {
    const std::uint32_t bits = rmqr_formaatbits(f, onder);
    for (int i = 0; i < 18; ++i) {
      const Moduleplek p = rmqr_formaatplek(v, i, onder);
      r.zet(p.x, p.y, (bits >> i) & 1u);
    }
  }
}

}  // namespace

int rmqr_hoogte(int versie) { return versie >= 0 && versie < RMQR_VERSIES ? HOOGTES[versie] : 0; }
int rmqr_breedte(int versie) { return versie >= 0 && versie < RMQR_VERSIES ? BREEDTES[versie] : 0; }

int rmqr_versie_van(int hoogte, int breedte) {
  for (int v = 0; v < RMQR_VERSIES; ++v)
    if (HOOGTES[v] == hoogte && BREEDTES[v] == breedte) return v;
  return -1;
}

std::vector<int> rmqr_uitlijnkolommen(int versie) {
  switch (rmqr_breedte(versie)) {
    case 43: return {21};
    case 59: return {19, 39};
    case 77: return {25, 51};
    case 99: return {23, 49, 75};
    case 139: return {27, 55, 83, 111};
  }
  return {};
}

std::uint32_t rmqr_formaatbits(const RmqrFormaat& f, bool onder) {
  if (!geldig(f)) return 0;
  return codewoord(std::uint32_t(f.niveau << 5 | f.versie)) ^ (onder ? MASKER_ONDER : MASKER_BOVEN);
}

// Compares with all 64 codewords and keeps the nearest; on a tie the lowest wins. Bits above the
// 18th are ignored, and fout is written only on success.
std::optional<RmqrFormaat> rmqr_formaat_uit_bits(std::uint32_t bits, bool onder, int max_fout, int* fout) {
  int beste = -1, afstand = 99;
  const std::uint32_t m = onder ? MASKER_ONDER : MASKER_BOVEN;
  for (std::uint32_t d = 0; d < 64; ++d) {
    const int a = std::popcount((bits ^ m ^ codewoord(d)) & 0x3FFFFu);
    if (a < afstand) afstand = a, beste = int(d);
  }
  if (afstand > max_fout) return std::nullopt;
  if (fout) *fout = afstand;
  // Undoes the packing of rmqr_formaatbits: 37 gives version 5, level 1.
  return RmqrFormaat{beste & 31, beste >> 5};
}

Moduleplek rmqr_formaatplek(int versie, int i, bool onder) {
  // Fifteen bits run down three columns of five, the last three down a fourth: bit 7 stands at (9,
  // 3), bit 16 at (11, 2). The version plays no part here, so this copy can be read before the
  // size is known.
  if (!onder) return i < 15 ? Moduleplek{8 + i / 5, 1 + i % 5} : Moduleplek{11, 1 + i - 15};
  const int h = rmqr_hoogte(versie), w = rmqr_breedte(versie);
  return i < 15 ? Moduleplek{w - 8 + i / 5, h - 6 + i % 5} : Moduleplek{w - 5 + i - 15, h - 6};
}

std::uint32_t rmqr_formaatbits_van(const Modulerooster& r, bool onder) {
  const int v = rmqr_versie_van(r.hoogte, r.breedte);
  if (v < 0) return 0;
  std::uint32_t bits = 0;
  for (int i = 0; i < 18; ++i) {
    const Moduleplek p = rmqr_formaatplek(v, i, onder);
    if (r.op(p.x, p.y)) bits |= 1u << i;
  }
  return bits;
}

bool rmqr_functiemodule(int versie, int x, int y) {
  if (versie < 0 || versie >= RMQR_VERSIES || x < 0 || y < 0 || x >= BREEDTES[versie] || y >= HOOGTES[versie])
    return false;
  return functie(versie, x, y);
}

int rmqr_datawoorden(const RmqrFormaat& f) {
  if (!geldig(f)) return 0;
  const Blokken& b = BLOKKEN[f.versie][f.niveau];
  return totaal_woorden(f.versie) - b.blokken * b.ecc;
}

std::optional<RmqrData> lees_rmqr_rooster(const Modulerooster& r) {
  const int v = rmqr_versie_van(r.hoogte, r.breedte);
  if (v < 0 || r.m.size() != std::size_t(r.breedte) * std::size_t(r.hoogte)) return std::nullopt;
  // The format block that reads with fewer wrong bits, of those that say
  // this size.
  std::optional<RmqrFormaat> formaat;
  int minste = 99;
  for (bool onder : {false, true}) {
    int fout = 0;
    auto f = rmqr_formaat_uit_bits(rmqr_formaatbits_van(r, onder), onder, 3, &fout);
    // A strict comparison, so with equally many wrong bits the copy beside the finder stays.
    if (f && f->versie == v && fout < minste) formaat = f, minste = fout;
  }
  if (!formaat) return std::nullopt;
  const int totaal = totaal_woorden(v);
  std::vector<std::uint8_t> woorden(std::size_t(totaal), 0);
  int i = 0;
  voor_elke_datamodule(v, [&](int x, int y) {
    const int woord = i / 8, bit = i % 8;
    ++i;
    if (woord >= totaal) return;  // the remainder bits
    // Highest bit first: module 13 is bit 5 of codeword 1, value 0x04.
    if (r.op(x, y) != masker(x, y)) woorden[std::size_t(woord)] |= std::uint8_t(0x80 >> bit);
  });
  const Blokken& b = BLOKKEN[v][formaat->niveau];
  RmqrData uit;
  uit.formaat = *formaat;
  std::vector<std::vector<std::uint8_t>> data;
  for (const auto& plek : blokplekken(*formaat)) {
    std::vector<std::uint8_t> blok;
    for (int p : plek) blok.push_back(woorden[std::size_t(p)]);
    auto h = herstel_blok(qr_veld(), 0, blok, b.ecc);
    // One block beyond repair drops the whole symbol; no partial data is returned.
    if (!h) return std::nullopt;
    uit.hersteld += *h;
    // Taken after the repair, which works in place and needs the correction codewords at the end.
    data.emplace_back(blok.begin(), blok.end() - b.ecc);
  }
  for (const auto& d : data) uit.data.insert(uit.data.end(), d.begin(), d.end());
  return uit;
}

Modulerooster rmqr_functiepatronen(const RmqrFormaat& f) {
  if (!geldig(f)) return {};
  Modulerooster r(BREEDTES[f.versie], HOOGTES[f.versie]);
  teken_functie(r, f);
  return r;
}

// Expects the data in the order lees_rmqr_rooster returns it: block after block, not interleaved.
Modulerooster maak_rmqr_rooster(const RmqrFormaat& f, const std::vector<std::uint8_t>& data) {
  if (!geldig(f) || int(data.size()) != rmqr_datawoorden(f)) return {};
  const Blokken& b = BLOKKEN[f.versie][f.niveau];
  std::vector<std::uint8_t> woorden(std::size_t(totaal_woorden(f.versie)), 0);
  std::size_t d = 0;
  for (const auto& plek : blokplekken(f)) {
    // Worked out per block, as the later blocks may hold one data codeword more.
    const std::size_t n = plek.size() - std::size_t(b.ecc);
    std::vector<std::uint8_t> blok(data.begin() + std::ptrdiff_t(d), data.begin() + std::ptrdiff_t(d + n));
    std::vector<std::uint8_t> ecc(std::size_t(b.ecc));
    bereken_correctie(qr_veld(), 0, blok, ecc);
    blok.insert(blok.end(), ecc.begin(), ecc.end());
    for (std::size_t i = 0; i < plek.size(); ++i) woorden[std::size_t(plek[i])] = blok[i];
    d += n;
  }
  Modulerooster r = rmqr_functiepatronen(f);
  int i = 0;
  voor_elke_datamodule(f.versie, [&](int x, int y) {
    const int woord = i / 8, bit = i % 8;
    ++i;
    // Modules past the last codeword count as zero bits and so show the bare mask.
    const bool z = woord < int(woorden.size()) && ((woorden[std::size_t(woord)] >> (7 - bit)) & 1);
    r.zet(x, y, z != masker(x, y));
  });
  return r;
}
