/*
 * Turns a sampled grid of modules into corrected data codewords. The grid's size selects a row of
 * the size table, which gives the mapping matrix; a placement map, built once per matrix size and
 * thread, then tells which bit of which codeword each module holds. The dark modules are gathered
 * into codewords, which are split into their interleaved blocks, repaired block by block and put
 * back in their original order without the correction codewords.
 */
#include "codes/datamatrix_symbool.h"

#include <array>
#include <utility>

#include "codes/reed_solomon.h"

namespace {

// Data and correction together fill the mapping matrix at eight modules a codeword: 10 x 10 has 8
// * 8 / 8 = 8 = 3 + 5.
constexpr DmMaat MATEN[] = {
    {10, 10, 8, 8, 3, 5, 1},          {12, 12, 10, 10, 5, 7, 1},        {14, 14, 12, 12, 8, 10, 1},
    {16, 16, 14, 14, 12, 12, 1},      {18, 18, 16, 16, 18, 14, 1},      {20, 20, 18, 18, 22, 18, 1},
    {22, 22, 20, 20, 30, 20, 1},      {24, 24, 22, 22, 36, 24, 1},      {26, 26, 24, 24, 44, 28, 1},
    {32, 32, 14, 14, 62, 36, 1},      {36, 36, 16, 16, 86, 42, 1},      {40, 40, 18, 18, 114, 48, 1},
    {44, 44, 20, 20, 144, 56, 1},     {48, 48, 22, 22, 174, 68, 1},     {52, 52, 24, 24, 204, 84, 2},
    {64, 64, 14, 14, 280, 112, 2},    {72, 72, 16, 16, 368, 144, 4},    {80, 80, 18, 18, 456, 192, 4},
    {88, 88, 20, 20, 576, 224, 4},    {96, 96, 22, 22, 696, 272, 4},    {104, 104, 24, 24, 816, 336, 6},
    {120, 120, 18, 18, 1050, 408, 6}, {132, 132, 20, 20, 1304, 496, 8}, {144, 144, 22, 22, 1558, 620, 10},
    {8, 18, 6, 16, 5, 7, 1},          {8, 32, 6, 14, 10, 11, 1},        {12, 26, 10, 24, 16, 14, 1},
    {12, 36, 10, 16, 22, 18, 1},      {16, 36, 14, 16, 32, 24, 1},      {16, 48, 14, 22, 49, 28, 1},
};

// The placement of ECC 200: for every module of the mapping matrix, the
// codeword (from 1) and bit (1 the most significant) it carries.
class Plaatsing {
 public:
  // Walks diagonals up-right and then down-left, numbering codewords as it places them. In an 8 x
  // 8 matrix codewords 1 to 3 end at (4,0), (2,2) and (0,4), and 4 to 7 at (1,7), (3,5), (5,3) and
  // (7,1).
  Plaatsing(int rijen, int kolommen) : nr_(rijen), nk_(kolommen), plek_(std::size_t(rijen) * kolommen, 0) {
    int woord = 1, rij = 4, kol = 0;
    do {
      // Corner shapes come before the sweep, so that it finds their modules taken and passes over
      // them.
      if (rij == nr_ && kol == 0) hoek1(woord++);
      if (rij == nr_ - 2 && kol == 0 && nk_ % 4) hoek2(woord++);
      if (rij == nr_ - 2 && kol == 0 && nk_ % 8 == 4) hoek3(woord++);
      if (rij == nr_ + 4 && kol == 2 && nk_ % 8 == 0) hoek4(woord++);
      do {
        // The walk also runs outside the matrix, so the bounds must be tested before plek_ is
        // indexed.
        if (rij < nr_ && kol >= 0 && !plek_[std::size_t(rij) * nk_ + kol]) utah(rij, kol, woord++);
        rij -= 2;
        kol += 2;
      } while (rij >= 0 && kol < nk_);
      rij += 1;
      kol += 3;
      do {
        if (rij >= 0 && kol < nk_ && !plek_[std::size_t(rij) * nk_ + kol]) utah(rij, kol, woord++);
        rij += 2;
        kol -= 2;
      } while (rij < nr_ && kol >= 0);
      rij += 3;
      kol += 1;
    } while (rij < nr_ || kol < nk_);
  }
  // codeword * 10 + bit, or 0 for the fixed modules of the last corner.
  int op(int rij, int kol) const { return plek_[std::size_t(rij) * nk_ + kol]; }

 private:
  void module(int rij, int kol, int woord, int bit) {
    // A shape sticking out at the top continues at the bottom, shifted sideways: with 10 rows (-2,
    // 2) becomes (8, 0). This shift can make the column negative, so the rows must wrap first.
    if (rij < 0) {
      rij += nr_;
      kol += 4 - ((nr_ + 4) % 8);
    }
    if (kol < 0) {
      kol += nk_;
      rij += 4 - ((nk_ + 4) % 8);
    }
    if (rij < 0 || kol < 0 || rij >= nr_ || kol >= nk_) return;
    plek_[std::size_t(rij) * nk_ + kol] = woord * 10 + bit;
  }
  // The usual shape of a codeword, its last bit at (r, k).
  void utah(int r, int k, int w) {
    hoek(w, {{{r - 2, k - 2}, {r - 2, k - 1}, {r - 1, k - 2}, {r - 1, k - 1}, {r - 1, k}, {r, k - 2}, {r, k - 1}, {r, k}}});
  }
  // The four special shapes at the corners: eight modules each, bit 1 first.
  void hoek(int w, const std::array<std::pair<int, int>, 8>& plekken) {
    for (int i = 0; i < 8; ++i) module(plekken[std::size_t(i)].first, plekken[std::size_t(i)].second, w, i + 1);
  }
  void hoek1(int w) {
    hoek(w, {{{nr_ - 1, 0}, {nr_ - 1, 1}, {nr_ - 1, 2}, {0, nk_ - 2}, {0, nk_ - 1}, {1, nk_ - 1}, {2, nk_ - 1},
              {3, nk_ - 1}}});
  }
  void hoek2(int w) {
    hoek(w, {{{nr_ - 3, 0}, {nr_ - 2, 0}, {nr_ - 1, 0}, {0, nk_ - 4}, {0, nk_ - 3}, {0, nk_ - 2}, {0, nk_ - 1},
              {1, nk_ - 1}}});
  }
  void hoek3(int w) {
    hoek(w, {{{nr_ - 3, 0}, {nr_ - 2, 0}, {nr_ - 1, 0}, {0, nk_ - 2}, {0, nk_ - 1}, {1, nk_ - 1}, {2, nk_ - 1},
              {3, nk_ - 1}}});
  }
  void hoek4(int w) {
    hoek(w, {{{nr_ - 1, 0}, {nr_ - 1, nk_ - 1}, {0, nk_ - 3}, {0, nk_ - 2}, {0, nk_ - 1}, {1, nk_ - 3}, {1, nk_ - 2},
              {1, nk_ - 1}}});
  }
  int nr_, nk_;
  // Row by row; 0 means not taken yet, which the walk relies on.
  std::vector<int> plek_;
};

}  // namespace

std::span<const DmMaat> dm_maten() { return MATEN; }

std::optional<std::vector<std::uint8_t>> lees_dm_rooster(const Modulerooster& r) {
  const DmMaat* maat = nullptr;
  for (const auto& m : MATEN)
    if (m.rijen == r.hoogte && m.kolommen == r.breedte) maat = &m;
  if (!maat) return std::nullopt;
  // The mapping matrix: the data areas of the regions side by side, without
  // their finder and clock tracks.
  const int gr = maat->gebied_rijen, gk = maat->gebied_kolommen;
  // Each region has one module of track on every side, hence the + 2: 32 x 32 gives 2 x 2 regions
  // of 14 and a 28 x 28 matrix.
  const int regio_rijen = maat->rijen / (gr + 2), regio_kolommen = maat->kolommen / (gk + 2);
  const int nr = gr * regio_rijen, nk = gk * regio_kolommen;
  const int totaal = maat->data + maat->correctie;
  std::vector<std::uint8_t> woorden(std::size_t(totaal), 0);
  static thread_local std::vector<std::pair<std::pair<int, int>, Plaatsing>> cache;
  const Plaatsing* p = nullptr;
  for (const auto& c : cache)
    if (c.first == std::pair{nr, nk}) p = &c.second;
  if (!p) {
    cache.push_back({{nr, nk}, Plaatsing(nr, nk)});
    // Taken after the push_back, which may move the elements.
    p = &cache.back().second;
  }
  for (int rij = 0; rij < nr; ++rij)
    for (int kol = 0; kol < nk; ++kol) {
      int plek = p->op(rij, kol);
      if (plek == 0) continue;
      // Codeword 12, bit 3 is stored as 123 and gives index 11, bit 3.
      int woord = plek / 10 - 1, bit = plek % 10;
      if (woord >= totaal) continue;
      // Skips the tracks of the regions passed: with regions of 14, matrix row 13 is symbol row
      // 14, but row 14 is symbol row 17.
      int sr = rij / gr * (gr + 2) + 1 + rij % gr;
      int sk = kol / gk * (gk + 2) + 1 + kol % gk;
      if (r.op(sk, sr)) woorden[std::size_t(woord)] |= std::uint8_t(1 << (8 - bit));
    }
  // Interleaved blocks: codeword i belongs to block i mod blocks. In the
  // 144 x 144 symbol (two blocks one data codeword shorter) the correction
  // codewords are interleaved starting with the ninth block.
  const int nb = maat->blokken;
  const int ecc = maat->correctie / nb;
  // 1558 data codewords over 10 blocks leave blocks 8 and 9 one short, so the first correction
  // codeword goes to block 8: (8 + 2) % 10 = 0.
  const int verschuiving = maat->rijen == 144 ? 2 : 0;
  std::vector<std::uint8_t> data(std::size_t(maat->data));
  for (int b = 0; b < nb; ++b) {
    std::vector<std::uint8_t> blok;
    std::vector<int> posities;
    for (int i = b; i < maat->data; i += nb) blok.push_back(woorden[std::size_t(i)]), posities.push_back(i);
    const int n_data = int(blok.size());
    for (int j = 0; j < ecc; ++j) blok.push_back(woorden[std::size_t(maat->data + j * nb + (b + verschuiving) % nb)]);
    // One block beyond repair rejects the whole symbol.
    if (!herstel_blok(datamatrix_veld(), 1, blok, ecc)) return std::nullopt;
    for (int k = 0; k < n_data; ++k) data[std::size_t(posities[std::size_t(k)])] = blok[std::size_t(k)];
  }
  return data;
}
