#include <gtest/gtest.h>

#include <cmath>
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

TEST(OcrMotor, MaatgrensEnTaalvolgorde) {
  EXPECT_EQ(ocr_maatgrens(800u), 1000u);
  EXPECT_EQ(ocr_maatgrens(10000u), 10000u);
  EXPECT_EQ(ocr_maatgrens(std::nullopt), 4000u);
  EXPECT_EQ(ocr_taalvolgorde(false), (std::vector<std::string>{"nl-NL", "nl", "en-US", "en"}));
  EXPECT_EQ(ocr_taalvolgorde(true), (std::vector<std::string>{"en-US", "en", "nl-NL", "nl"}));
}
