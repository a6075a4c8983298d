#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "documenten/ocr_motor.h"

TEST(OcrRegels, VakkenUitWoorden) {
  // Reduced by 2: a word at X 100, width 50 lies at 200, width 100.
  std::vector<RuweRegel> ruw = {
      {"de brief", {{"de", true, 100, 10, 50, 20}, {"brief", true, 160, 12, 40, 20}}},
      {"   ", {{"", true, 0, 0, 5, 5}}},
      {"punt", {{"punt", true, 7, 9, 0, 0}}},
      {"half", {{"zonder", false, 0, 0, 0, 0}, {"half", true, std::nanf(""), 3, 4, 4}}},
  };
  auto regels = bouw_ocr_regels(ruw, 2.0f);
  ASSERT_EQ(regels.size(), 3u);
  EXPECT_EQ(regels[0].tekst, "de brief");
  ASSERT_EQ(regels[0].woorden.size(), 2u);
  EXPECT_FLOAT_EQ(regels[0].woorden[0].x, 200);
  EXPECT_FLOAT_EQ(regels[0].woorden[0].breedte, 100);
  EXPECT_FLOAT_EQ(regels[0].x, 200);
  EXPECT_FLOAT_EQ(regels[0].y, 20);
  EXPECT_FLOAT_EQ(regels[0].breedte, 200);  // 100 .. 200
  EXPECT_FLOAT_EQ(regels[0].hoogte, 44);    // 10 .. 32
  // A word of 0 x 0: the box is the factor.
  EXPECT_FLOAT_EQ(regels[1].hoogte, 2);
  EXPECT_FLOAT_EQ(regels[1].breedte, 2);
  // A word whose rectangle cannot be read is left out; NaN leaves the extremes.
  EXPECT_EQ(regels[2].woorden.size(), 1u);
  EXPECT_FLOAT_EQ(regels[2].y, 6);
}

// A line without any readable rectangle gets a place on the page, never the
// extremes of float.
TEST(OcrRegels, RegelZonderRechthoek) {
  const float oneindig = std::numeric_limits<float>::infinity();
  std::vector<RuweRegel> ruw = {
      {"eerste", {{"eerste", true, 10, 20, 30, 10}}},
      {"zonder", {{"zonder", false, 0, 0, 0, 0}}},
      {"onleesbaar", {{"onleesbaar", true, std::nanf(""), std::nanf(""), oneindig, std::nanf("")}}},
  };
  auto regels = bouw_ocr_regels(ruw, 2.0f);
  ASSERT_EQ(regels.size(), 3u);
  for (const auto& r : regels) {
    for (float w : {r.x, r.y, r.breedte, r.hoogte}) {
      EXPECT_TRUE(std::isfinite(w)) << r.tekst;
      EXPECT_LT(std::fabs(w), 1000.0f) << r.tekst;
    }
  }
  EXPECT_FLOAT_EQ(regels[1].x, 0);
  EXPECT_FLOAT_EQ(regels[1].y, 60);  // below the first line (40 .. 60)
  EXPECT_FLOAT_EQ(regels[1].hoogte, 20);
  EXPECT_FLOAT_EQ(regels[2].y, 80);
  // Alone on its page, such a line starts at the top.
  auto alleen = bouw_ocr_regels({ruw[1]}, 1.0f);
  ASSERT_EQ(alleen.size(), 1u);
  EXPECT_FLOAT_EQ(alleen[0].y, 0);
  EXPECT_FLOAT_EQ(alleen[0].hoogte, 1);
}

// The wait for a recognition ends when it completes, when the user cancels,
// or at its limit; never later than one step after either.
TEST(OcrMotor, WachtenBegrensdEnAfbreekbaar) {
  struct Geval {
    const char* naam;
    int klaar_na;       // steps until completed; -1: never
    int afbreken_na;    // steps until the user cancels; -1: never
    std::uint32_t grens;
    OcrWacht verwacht;
    int stappen;
  };
  const Geval gevallen[] = {
      {"klaar", 3, -1, 1000, OcrWacht::Klaar, 3},
      {"nooit klaar", -1, -1, 450, OcrWacht::Verlopen, 5},
      {"afgebroken", -1, 2, 100000, OcrWacht::Afgebroken, 2},
      {"meteen afgebroken", 1, 0, 1000, OcrWacht::Afgebroken, 0},
  };
  for (const auto& g : gevallen) {
    std::atomic<bool> afbreken{g.afbreken_na == 0};
    int stappen = 0;
    std::uint32_t totaal = 0;
    auto wacht = [&](std::uint32_t ms) {
      EXPECT_LE(ms, 100u);
      totaal += ms;
      ++stappen;
      if (g.afbreken_na > 0 && stappen >= g.afbreken_na) afbreken = true;
      return g.klaar_na > 0 && stappen >= g.klaar_na;
    };
    EXPECT_EQ(wacht_op_herkenning(wacht, g.grens, &afbreken), g.verwacht) << g.naam;
    EXPECT_EQ(stappen, g.stappen) << g.naam;
    EXPECT_LE(totaal, g.grens) << g.naam;
  }
}

TEST(OcrMotor, MaatgrensEnTaalvolgorde) {
  EXPECT_EQ(ocr_maatgrens(800u), 1000u);
  EXPECT_EQ(ocr_maatgrens(10000u), 10000u);
  EXPECT_EQ(ocr_maatgrens(std::nullopt), 4000u);
  EXPECT_EQ(ocr_taalvolgorde(false), (std::vector<std::string>{"nl-NL", "nl", "en-US", "en"}));
  EXPECT_EQ(ocr_taalvolgorde(true), (std::vector<std::string>{"en-US", "en", "nl-NL", "nl"}));
}
