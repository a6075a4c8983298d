// Reed-Solomon over both fields: errors up to half the correction codewords
// are repaired, more give no result rather than a wrong block.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "codes/reed_solomon.h"

// Each case fills a block with pseudo-random data, has bereken_correctie write the correction
// codewords into its tail, damages a chosen number of bytes and hands the block to herstel_blok,
// which repairs it in place. Both calls must get the same field and eerste_wortel.
TEST(ReedSolomon, HerstelTotDeHelftVanDeCorrectie) {
  struct Geval {
    const char* veld;
    const Galoisveld* v;
    int eerste_wortel, data, ecc, fouten;
    bool herstelbaar;
  } gevallen[] = {
      {"QR 1-L", &qr_veld(), 0, 19, 7, 0, true},
      {"QR 1-L", &qr_veld(), 0, 19, 7, 3, true},
      {"QR 1-L", &qr_veld(), 0, 19, 7, 4, false},
      {"QR 5-Q", &qr_veld(), 0, 15, 18, 9, true},
      {"QR 5-Q", &qr_veld(), 0, 15, 18, 10, false},
      {"QR 40-L", &qr_veld(), 0, 118, 30, 15, true},
      {"DM 10x10", &datamatrix_veld(), 1, 3, 5, 2, true},
      {"DM 10x10", &datamatrix_veld(), 1, 3, 5, 3, false},
      {"DM 144", &datamatrix_veld(), 1, 156, 62, 31, true},
      {"DM 144", &datamatrix_veld(), 1, 156, 62, 32, false},
  };
  // The fixed seed repeats the same damage every run; past half the correction, another pattern
  // could land within reach of a different valid block.
  std::mt19937 toeval(7);
  for (const auto& g : gevallen) {
    std::vector<std::uint8_t> blok(std::size_t(g.data + g.ecc));
    for (int i = 0; i < g.data; ++i) blok[std::size_t(i)] = std::uint8_t(toeval());
    bereken_correctie(*g.v, g.eerste_wortel, std::span(blok).first(std::size_t(g.data)),
                      std::span(blok).subspan(std::size_t(g.data)));
    const auto origineel = blok;
    // A set keeps positions distinct, so exactly fouten bytes differ, correction codewords
    // included.
    std::set<std::size_t> plekken;
    while (int(plekken.size()) < g.fouten) plekken.insert(toeval() % blok.size());
    // The mask is 1 to 255, never 0, so each chosen byte really changes.
    for (auto p : plekken) blok[p] ^= std::uint8_t(1 + toeval() % 255);
    auto h = herstel_blok(*g.v, g.eerste_wortel, blok, g.ecc);
    if (g.herstelbaar) {
      EXPECT_EQ(h, g.fouten) << g.veld;
      EXPECT_EQ(blok, origineel) << g.veld;
    } else {
      EXPECT_EQ(h, std::nullopt) << g.veld << " " << g.fouten;
    }
  }
}
