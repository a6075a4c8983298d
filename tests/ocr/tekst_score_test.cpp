/*
 * Checks three parts of the text recognition with fixed input and no engine running. Texts get a
 * score, raw words become lines with boxes in the coordinates of the full-size image, and the size
 * limit and language order follow from plain values. The tests share no state, so their order is
 * free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "documenten/ocr_motor.h"
#include "documenten/tekst_score.h"

namespace {
std::uint64_t score(std::string tekst) { return tekst_score({OcrRegel{std::move(tekst)}}); }
}  // namespace

TEST(TekstScore, Punten) {
  struct Geval {
    const char* tekst;
    std::uint64_t punten;
  };
  // The points of the words add up: "de" gives 3, with or without brackets or capitals, and three
  // words parted by a tab and a no-break space give 9. "bcd" has no vowel and gives 0, while the y
  // in "xyz" is enough for 1. Capitals must be all, none or the first: "hEEr" gives 0.
  const Geval gevallen[] = {
      {"Geachte heer Jansen,", 5},
      {"(de)", 3},
      {"DE", 3},
      {"12-03-2024", 1},
      {"12,50", 1},
      {"\xE2\x82\xAC", 0},  // a euro sign alone is trimmed to nothing
      {"3e", 0},
      {"hEEr", 0},
      {"HEER", 1},
      {"Heer", 1},
      {"x", 0},
      {"xyz", 1},
      {"bcd", 0},
      {"brrr", 0},
      {"   ", 0},
      {"---", 0},
      {"\xC3\x89\xC3\xA9n caf\xC3\xA9", 2},
      {"de\tbrief\xC2\xA0van", 9},
  };
  for (const auto& g : gevallen) EXPECT_EQ(score(g.tekst), g.punten) << g.tekst;
  EXPECT_EQ(tekst_score({}), 0u);
  EXPECT_EQ(tekst_score({OcrRegel{"de"}, OcrRegel{"het"}}), 6u);
}

TEST(OcrRegels, VakkenUitWoorden) {
  // Reduced by 2: a word at X 100, width 50 lies at 200, width 100.
  std::vector<RuweRegel> ruw = {
      {"de brief", {{"de", true, 100, 10, 50, 20}, {"brief", true, 160, 12, 40, 20}}},
      {"   ", {{"", true, 0, 0, 5, 5}}},
      {"punt", {{"punt", true, 7, 9, 0, 0}}},
      {"half", {{"zonder", false, 0, 0, 0, 0}, {"half", true, std::nanf(""), 3, 4, 4}}},
  };
  // Four raw lines give three: the line of only spaces is dropped, so "punt" moves up to index 1.
  auto regels = bouw_ocr_regels(ruw, 2.0f);
  ASSERT_EQ(regels.size(), 3u);
  EXPECT_EQ(regels[0].tekst, "de brief");
  ASSERT_EQ(regels[0].woorden.size(), 2u);
  EXPECT_FLOAT_EQ(regels[0].woorden[0].x, 200);
  EXPECT_FLOAT_EQ(regels[0].woorden[0].breedte, 100);
  EXPECT_FLOAT_EQ(regels[0].x, 200);
  EXPECT_FLOAT_EQ(regels[0].y, 20);
  EXPECT_FLOAT_EQ(regels[0].breedte, 200);  // 100 .. 200
  // The second word reaches lowest, 12 + 20 = 32 against 30, so the height is (32 - 10) * 2 = 44.
  EXPECT_FLOAT_EQ(regels[0].hoogte, 44);    // 10 .. 32
  // A word of 0 x 0: the box is the factor.
  EXPECT_FLOAT_EQ(regels[1].hoogte, 2);
  EXPECT_FLOAT_EQ(regels[1].breedte, 2);
  // A word whose rectangle cannot be read is left out; NaN leaves the extremes.
  EXPECT_EQ(regels[2].woorden.size(), 1u);
  EXPECT_FLOAT_EQ(regels[2].y, 6);
}

TEST(OcrMotor, MaatgrensEnTaalvolgorde) {
  // A reported limit below 1000 is raised to it, 10000 stays as it is, and no limit at all counts
  // as 4000.
  EXPECT_EQ(ocr_maatgrens(800u), 1000u);
  EXPECT_EQ(ocr_maatgrens(10000u), 10000u);
  EXPECT_EQ(ocr_maatgrens(std::nullopt), 4000u);
  EXPECT_EQ(ocr_taalvolgorde(false), (std::vector<std::string>{"nl-NL", "nl", "en-US", "en"}));
  EXPECT_EQ(ocr_taalvolgorde(true), (std::vector<std::string>{"en-US", "en", "nl-NL", "nl"}));
}
