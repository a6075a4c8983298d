// The questions of a flat form's places: one per place in order, nameless
// places numbered, prefilled from My details and with the signature marker.
#include <gtest/gtest.h>

#include "invullen/plat_invullen.h"
#include "tests/invullen/invul_hulp.h"

// Calls velden_van_plekken directly, without a window or PDF: first with and without a stored
// signature, comparing values and automatic flags, then once more for the properties checked one
// by one.
TEST_F(InvulTest, VeldenVanPlekken) {
  const std::vector<Plek> plekken = {
      {"Woonplaats", 0, 10, 100, 200, 20, PlekSoort::Tekst},
      {"Woonplaats", 0, 10, 130, 20, 20, PlekSoort::Vinkje},
      {"", 1, 30, 40, 200, 20, PlekSoort::Tekst},
      {"Handtekening", 1, 30, 90, 200, 20, PlekSoort::Tekst},
  };
  // The key is lower case while the label is "Woonplaats", yet the text place gets "Utrecht"; the
  // tick box with the same label must stay empty and not count as automatic.
  const MijnGegevens gegevens = {{"woonplaats", "Utrecht"}};
  struct Geval {
    bool handtekening_bestaat;
    std::vector<std::string> waarden;
    std::vector<bool> automatisch;
  };
  for (const Geval& g : std::vector<Geval>{{true, {"Utrecht", "", "", "[my signature]"}, {true, false, false, true}},
                                           {false, {"Utrecht", "", "", ""}, {true, false, false, false}}}) {
    PlatteVragen v = velden_van_plekken(plekken, gegevens, g.handtekening_bestaat);
    // A wrong count ends the test here, before the fixed indexes further down are used.
    ASSERT_EQ(v.velden.size(), 4u);
    std::vector<std::string> waarden;
    for (const auto& veld : v.velden) waarden.push_back(veld.waarde);
    EXPECT_EQ(waarden, g.waarden);
    EXPECT_EQ(v.automatisch, g.automatisch);
  }
  PlatteVragen v = velden_van_plekken(plekken, gegevens, false);
  // The number is the position among all places, index 2 plus 1, not a count of the nameless ones,
  // which would give 1.
  EXPECT_EQ(v.velden[2].vraagtekst, "Question without a name (3)");
  EXPECT_EQ(v.velden[1].soort, VeldSoort::Vinkje);
  // Holds even though no signature is stored in this call.
  EXPECT_TRUE(v.velden[3].handtekening);
  EXPECT_FALSE(v.velden[1].handtekening);
  EXPECT_EQ(v.velden[2].pagina, 1u);
  EXPECT_FLOAT_EQ(v.velden[2].x, 30);
  EXPECT_FLOAT_EQ(v.velden[2].y, 40);
  EXPECT_TRUE(v.velden[0].annots.empty());
}
