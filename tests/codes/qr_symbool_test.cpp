// QR codes below the picture: format and version information (BCH), the
// alignment positions and the block tables.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "codes/qr_symbool.h"

TEST(QrSymbool, FormaatinformatieMetFouten) {
  struct Geval {
    std::uint32_t bits;
    std::optional<int> niveau, masker;
  } gevallen[] = {
      {0x77C4, 0, 0},           // L, mask 0
      {0x5412, 1, 0},           // M, mask 0
      {0x355F, 2, 0},           // Q, mask 0
      {0x1689, 3, 0},           // H, mask 0
      {0x77C4 ^ 0x0007, 0, 0},  // three bits wrong
      {0x5412 ^ 0x4201, 1, 0},
  };
  for (const auto& g : gevallen) {
    auto f = qr_formaat_uit_bits(g.bits);
    ASSERT_TRUE(f) << std::hex << g.bits;
    EXPECT_EQ(f->niveau, g.niveau);
    EXPECT_EQ(f->masker, g.masker);
  }
}

TEST(QrSymbool, VersieinformatieEnTabellen) {
  EXPECT_EQ(qr_versie_uit_bits(0x07C94), 7);
  EXPECT_EQ(qr_versie_uit_bits(0x07C94 ^ 0x21001), 7);
  EXPECT_EQ(qr_versie_uit_bits(0x28C69), 40);
  EXPECT_EQ(qr_versie_uit_bits(0x00000), std::nullopt);

  EXPECT_EQ(qr_uitlijnposities(1), std::vector<int>{});
  EXPECT_EQ(qr_uitlijnposities(2), (std::vector<int>{6, 18}));
  EXPECT_EQ(qr_uitlijnposities(7), (std::vector<int>{6, 22, 38}));
  EXPECT_EQ(qr_uitlijnposities(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
  EXPECT_EQ(qr_uitlijnposities(40), (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));

  // Data capacities in codewords.
  struct Geval {
    int versie, niveau, data;
  } gevallen[] = {{1, 0, 19}, {1, 1, 16}, {1, 2, 13}, {1, 3, 9}, {10, 1, 216}, {40, 0, 2956}, {40, 3, 1276}};
  for (const auto& g : gevallen) EXPECT_EQ(qr_datawoorden(g.versie, g.niveau), g.data) << g.versie;
}
