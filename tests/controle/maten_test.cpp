#include <gtest/gtest.h>

#include "controle/maten.h"
#include <cmath>

#include "kern/teksten.h"

TEST(Hexkleur, Lezen) {
  const Kleur wit = 0xFFFFFF;
  struct Geval {
    const char* tekst;
    std::optional<Kleur> kleur;
  } gevallen[] = {
      {"#fff", wit}, {"fff", wit}, {"##FFF", wit}, {" \t#ffffff\u00A0", wit}, {"#FfFfFf", wit},
      {"#ffff", std::nullopt}, {"#fffffff", std::nullopt}, {"#gggggg", std::nullopt}, {"", std::nullopt},
      {"#", std::nullopt},
      // A plus sign and five digits: red 0x01, green 0x23, blue 0x45.
      {"+12345", 0x452301}, {"-12345", std::nullopt},
      // Red in the lowest byte.
      {"#102030", 0x302010},
      // Three bytes of which one letter takes two: doubled, then no colour.
      {"\xC3\xA9" "a", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_hexkleur(g.tekst), g.kleur) << g.tekst;
}

TEST(Contrastverhouding, Waarden) {
  EXPECT_DOUBLE_EQ(contrastverhouding(0x000000, 0xFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(contrastverhouding(0xFFFFFF, 0x000000), 21.0);
  EXPECT_DOUBLE_EQ(contrastverhouding(0x336699, 0x336699), 1.0);
  // Byte 10 is on the linear side of the threshold, 11 on the power side.
  const double l10 = (10 / 255.0) / 12.92, l11 = std::pow((11 / 255.0 + 0.055) / 1.055, 2.4);
  EXPECT_DOUBLE_EQ(contrastverhouding(0x0A0A0A, 0x000000), (l10 + 0.05) / 0.05);
  EXPECT_DOUBLE_EQ(contrastverhouding(0x0B0B0B, 0x000000), (l11 + 0.05) / 0.05);
  // Light grey on white, just under 3.
  EXPECT_NEAR(contrastverhouding(0xAAAAAA, 0xFFFFFF), 2.32, 0.01);
}

TEST(GetalMetKomma, BeideTalen) {
  struct Geval {
    double getal;
    const char* nl;
    const char* en;
  } gevallen[] = {
      {4.46, "4,5", "4.5"}, {3, "3,0", "3.0"}, {21, "21,0", "21.0"},
      // The exact value of the double decides: 0.25 is a tie (to the even
      // digit), 0.35 lies just below its tie.
      {0.25, "0,2", "0.2"}, {0.35, "0,3", "0.3"}, {-1.25, "-1,2", "-1.2"},
  };
  for (const auto& g : gevallen) {
    zet_taal_engels(false);
    EXPECT_EQ(getal_met_komma(g.getal), g.nl);
    zet_taal_engels(true);
    EXPECT_EQ(getal_met_komma(g.getal), g.en);
  }
  zet_taal_engels(false);
}
