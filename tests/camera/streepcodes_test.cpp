// The one-dimensional readers on pictures turned and cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/codelezer.h"
#include "tests/camera/codebeelden.h"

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
