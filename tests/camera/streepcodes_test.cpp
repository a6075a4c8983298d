// One-dimensional codes: Code 128 values as text, and the readers on
// pictures turned and cut short.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/code128.h"
#include "camera/codelezer.h"
#include "tests/camera/codebeelden.h"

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
  for (const auto& g : gevallen) EXPECT_EQ(lees_code128_waarden(g.waarden), g.tekst) << g.waarom;
}

// Turned a quarter or half, a code is read only when trying harder reads
// down the picture too; read from the other end it is read either way.
TEST(Streepcodes, GedraaidEnOmgekeerd) {
  const Grijsbeeld ean = grijs_codebeeld("ean13.png");
  const std::vector<std::string> code = {"5901234123457"};
  EXPECT_EQ(teksten(lees_codes_uit(omgedraaid(ean), {.harder = false})), code);
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(ean), {.harder = true})), code);
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(ean), {.harder = false})), std::vector<std::string>{});
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(kwartslag(kwartslag(ean))), {.harder = true})), code);
}

// A line that stops inside a code gives no shorter number: ITF demands
// its quiet zone at both ends, and EAN its guards and check digit.
TEST(Streepcodes, AfgesnedenCodesGevenNiets) {
  struct Geval {
    const char* naam;
    double deel;  // the share of the width kept
  } gevallen[] = {{"itf.png", 0.93}, {"itf.png", 0.6}, {"ean13.png", 0.9}, {"code128.png", 0.9}, {"code39.png", 0.9}};
  for (const auto& g : gevallen) {
    const Grijsbeeld volledig = grijs_codebeeld(g.naam);
    ASSERT_EQ(lees_codes_uit(volledig).size(), 1u) << g.naam;
    Grijsbeeld kort = uitsnede(volledig, 0, 0, std::uint32_t(volledig.breedte * g.deel), volledig.hoogte);
    EXPECT_EQ(teksten(lees_codes_uit(kort)), std::vector<std::string>{}) << g.naam << " " << g.deel;
  }
}

// Pictures without codes, however odd, give an empty list.
TEST(Codelezer, BeeldenZonderCodes) {
  auto vlak = [](std::uint32_t b, std::uint32_t h, std::uint8_t waarde) {
    Grijsbeeld g;
    g.breedte = b;
    g.hoogte = h;
    g.pixels.assign(std::size_t(b) * h, waarde);
    return g;
  };
  Grijsbeeld dambord = vlak(400, 300, 255), ruis = vlak(500, 400, 0);
  for (std::uint32_t y = 0; y < dambord.hoogte; ++y)
    for (std::uint32_t x = 0; x < dambord.breedte; ++x)
      dambord.pixels[std::size_t(y) * dambord.breedte + x] = ((x / 7 + y / 7) % 2) ? 0 : 255;
  std::uint32_t toeval = 12345;
  for (auto& p : ruis.pixels) p = std::uint8_t((toeval = toeval * 1103515245u + 12345u) >> 24);
  struct Geval {
    const char* waarom;
    Grijsbeeld beeld;
  } gevallen[] = {
      {"empty", vlak(0, 0, 0)},
      {"19 by 19", vlak(19, 19, 0)},
      {"1 by 100000", vlak(1, 100000, 0)},
      {"100000 by 1", vlak(100000, 1, 255)},
      {"all black", vlak(640, 480, 0)},
      {"all white", vlak(640, 480, 255)},
      {"checkerboard", dambord},
      {"noise", ruis},
      {"100 megapixels", vlak(10000, 10000, 255)},
  };
  for (const auto& g : gevallen) EXPECT_EQ(teksten(lees_codes_uit(g.beeld)), std::vector<std::string>{}) << g.waarom;
  // Pixels that do not match the size are not read.
  Grijsbeeld kapot = vlak(100, 100, 255);
  kapot.pixels.resize(50);
  EXPECT_TRUE(lees_codes_uit(kapot).empty());
}
