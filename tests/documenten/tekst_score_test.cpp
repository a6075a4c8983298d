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

// Specks read as short junk tokens: a line of them earns nothing, and junk
// lines around a real line weigh the page down instead of up.
TEST(TekstScore, RuisWeegtNietMee) {
  const OcrRegel echt{"Wij sturen u deze brief over de aanslag van dit jaar."};
  const OcrRegel ruis{"ee Se oe | ae En a -- Oo ay"};
  EXPECT_EQ(tekst_score({ruis}), 0u);
  std::vector<OcrRegel> met_ruis(40, ruis);
  met_ruis.push_back(echt);
  EXPECT_LT(tekst_score(met_ruis), tekst_score({echt}));
  // A dotted line to write on costs nothing and hardly dilutes its label.
  EXPECT_EQ(tekst_score({OcrRegel{"Naam: ........................................"}}), 1u);
}
