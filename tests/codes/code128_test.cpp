// Code 128 symbol values as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codes/code128.h"

// Each row holds the symbol values from the start code on, without check or stop symbol. In set B
// a value is the character code less 32: 40 gives 72, H, and 73 gives 105, i. In set C a value is
// two digits, so 1 gives 01.
TEST(Code128, WaardenAlsTekst) {
  struct Geval {
    const char* waarom;
    std::vector<int> waarden;
    std::optional<std::string> tekst;
  } gevallen[] = {
      {"set B", {104, 40, 73}, "Hi"},
      {"set C pairs", {105, 12, 34}, "1234"},
      {"set A control character", {103, 33, 77}, "A\r"},
      {"shift from B to A for one character", {104, 65, 98, 77, 65}, "a\ra"},
      {"switch C to B", {105, 12, 100, 33}, "12A"},
      {"GS1: first FNC1 dropped, later ones GS", {105, 102, 1, 23, 102, 45}, "0123\x1D" "45"},
      {"FNC4: the upper half of ISO-8859-1", {104, 100, 73, 33}, "\xC3\xA9" "A"},
      {"FNC4 twice holds until undone", {104, 100, 100, 73, 73, 100, 100, 73}, "\xC3\xA9\xC3\xA9i"},
      {"no start code", {40, 41}, std::nullopt},
      {"value out of range", {104, 103}, std::nullopt},
  };
  // An expected nullopt demands a refusal, which an empty text would not satisfy.
  for (const auto& g : gevallen) EXPECT_EQ(lees_code128_waarden(g.waarden), g.tekst) << g.waarom;
}
