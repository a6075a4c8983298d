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

// The one-colour check reads the rectangle in top-down rows of a bottom-up
// picture and looks at blue, green and red only.
TEST(Schermafbeelding, EenKleur) {
  // 4 x 3, all (1, 2, 3) with differing fourth bytes.
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 12; ++i) pixels.insert(pixels.end(), {1, 2, 3, static_cast<std::uint8_t>(i)});
  EXPECT_TRUE(is_een_kleur(pixels, 4, 3, 0, 0, 4, 3));
  // The top row is stored last: a different pixel at (3, 0) top-down.
  std::vector<std::uint8_t> boven = pixels;
  boven[(2 * 4 + 3) * 4 + 1] = 9;
  struct Geval {
    std::int32_t x, y, w, h;
    bool een;
  };
  const Geval gevallen[] = {
      {0, 0, 4, 3, false}, {3, 0, 1, 1, true}, {0, 1, 4, 2, true}, {0, 0, 3, 3, true},
      {2, -5, 10, 6, false},  // clipped to the picture
      {0, 0, 0, 0, true},     {5, 5, 2, 2, true},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(is_een_kleur(boven, 4, 3, g.x, g.y, g.w, g.h), g.een) << g.x << "," << g.y << " " << g.w << "x" << g.h;
}
