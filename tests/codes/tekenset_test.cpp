// Character sets of ECI numbers to UTF-8, the same in both builds (the
// platform's converter for the multi-byte sets); invalid bytes give nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codes/tekenset.h"

// The UTF-16 inputs give their length because they hold zero bytes, at which a plain literal would
// end. The pair D83D DE00 joins into U+1F600, four bytes in UTF-8; DE00 alone is half a pair and
// gives nothing.
TEST(Tekenset, EciNaarUtf8) {
  struct Geval {
    int eci;
    std::string bytes;
    std::optional<std::string> tekst;
  } gevallen[] = {
      {3, "caf\xE9", "caf\xC3\xA9"},
      {26, "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {26, "\xE2\x82", std::nullopt},
      {25, std::string("\x00\x41\xD8\x3D\xDE\x00", 6), "A\xF0\x9F\x98\x80"},
      {25, std::string("\xDE\x00", 2), std::nullopt},
      {33, std::string("\x41\x00", 2), "A"},
      {27, "abc", "abc"},
      {27, "ab\x80", std::nullopt},
      {20, "\x93\x5F\xE4\xAA", "\xE7\x82\xB9\xE8\x8C\x97"},
      {20, "\x93", std::nullopt},
      {4, "\xB1", "\xC4\x85"},
      {22, "\xCF", "\xD0\x9F"},
      {23, "\x80", "\xE2\x82\xAC"},
      {899, "A", std::nullopt},
      {14, "A", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(eci_naar_utf8(g.bytes, g.eci), g.tekst) << "ECI " << g.eci;
}

TEST(Tekenset, ZonderEciUtf8AlsHetKanAndersLatijn1) {
  EXPECT_EQ(raad_naar_utf8("caf\xC3\xA9"), "caf\xC3\xA9");
  // E9 opens a three-byte UTF-8 sequence but nothing follows, so the whole text is taken as
  // Latin-1, where E9 becomes C3 A9.
  EXPECT_EQ(raad_naar_utf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(raad_naar_utf8(""), "");
}
