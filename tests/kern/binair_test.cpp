/*
 * Checks little- and big-endian integer reads, the bounds-checked reads that give nullopt when too
 * few bytes are left, and the removal of leading byte order marks, all on short literals in
 * memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kern/binair.h"

TEST(Binair, WaardenInBeideVolgorden) {
  const std::string b("\x01\x02\x03\x04\x05\x06\x07\x08\xFF", 9);
  EXPECT_EQ(binair::le16(b, 0), 0x0201u);
  EXPECT_EQ(binair::le32(b, 1), 0x05040302u);
  EXPECT_EQ(binair::le64(b, 0), 0x0807060504030201ull);
  EXPECT_EQ(binair::be16(b, 7), 0x08FFu);
  EXPECT_EQ(binair::be32(binair::op(b, 0)), 0x01020304u);
  // Bytes above 0x7F are not sign-extended.
  EXPECT_EQ(binair::le16(b, 7), 0xFF08u);
}

TEST(Binair, GecontroleerdLezen) {
  const std::vector<std::uint8_t> b{1, 2, 3, 4, 5};
  EXPECT_EQ(binair::lees_u32(b, 0), 0x04030201u);
  EXPECT_EQ(binair::lees_u32(b, 1), 0x05040302u);
  EXPECT_EQ(binair::lees_u32(b, 2), std::nullopt);
  EXPECT_EQ(binair::lees_u32(b, 5), std::nullopt);
  // This offset is 2^64 - 2: adding the four bytes of a u32 wraps round to 2, which a bound
  // computed as offset plus width would accept.
  EXPECT_EQ(binair::lees_u32(b, ~0ull - 1), std::nullopt);
  EXPECT_EQ(binair::lees_u16(b, 3), 0x0504u);
  EXPECT_EQ(binair::lees_u16(b, 4), std::nullopt);
}

// Two leading marks both go; a mark at the end or one cut short stays.
TEST(Binair, ZonderBom) {
  const struct {
    std::string_view in, uit;
  } gevallen[] = {
      {"\xEF\xBB\xBFtekst", "tekst"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFtekst", "tekst"},
      {"tekst\xEF\xBB\xBF", "tekst\xEF\xBB\xBF"},
      {"\xEF\xBB", "\xEF\xBB"},
      {"", ""},
  };
  for (const auto& g : gevallen) EXPECT_EQ(binair::zonder_bom(g.in), g.uit);
}
