// The screenshot file: a bottom-up 32-bit BMP.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "proef/schermafbeelding.h"

TEST(Schermafbeelding, BmpBestand) {
  std::vector<std::uint8_t> pixels(3 * 2 * 4, 0x7F);
  std::string kop = bmp_infokop(3, 2);
  ASSERT_EQ(kop.size(), 40u);
  std::string b = bmp_bestand(kop, pixels);
  auto lees32 = [&](std::size_t p) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[p])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
  };
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(b.size(), 54u + 24u);
  EXPECT_EQ(lees32(2), 78u);
  EXPECT_EQ(lees32(6), 0u);
  EXPECT_EQ(lees32(10), 54u);
  EXPECT_EQ(lees32(14), 40u);
  EXPECT_EQ(lees32(18), 3u);
  EXPECT_EQ(lees32(22), 2u);
  EXPECT_EQ(lees32(26), 1u | (32u << 16));
  EXPECT_EQ(lees32(30), 0u);
  EXPECT_EQ(pixelbytes(3, 2), 24);
  EXPECT_EQ(pixelbytes(0, 2), std::nullopt);
  EXPECT_EQ(pixelbytes(30000, 20000), std::nullopt);  // more than 2^31 bytes
}
