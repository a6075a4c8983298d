// Lines of print that recognition dropped: the bands of letter-sized marks
// that no recognised line covers, read again on their own, on small grey
// pages drawn here with blocks for letters and outlines for check boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "invullen/plat_lezen.h"
#include "invullen/tekstbanden.h"

namespace {

// Every line is 20 pixels high, so h is 20.
OcrRegel lijn_van(float boven, float x, std::vector<std::pair<const char*, float>> woorden) {
  OcrRegel r;
  r.y = boven;
  r.hoogte = 20;
  r.x = x;
  float rechts = x;
  for (const auto& [tekst, wx] : woorden) {
    if (!r.tekst.empty()) r.tekst += ' ';
    r.tekst += tekst;
    const float breedte = 10.0f * static_cast<float>(std::string(tekst).size());
    r.woorden.push_back({tekst, wx, breedte});
    rechts = std::max(rechts, wx + breedte);
  }
  r.breedte = rechts - x;
  return r;
}

struct Vel {
  Grijsbeeld beeld;
  Vel() {
    beeld.breedte = 700;
    beeld.hoogte = 400;
    beeld.pixels.assign(beeld.breedte * beeld.hoogte, 255);
  }
  Vel& blok(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y)
      for (std::size_t x = x0; x < x1; ++x) beeld.pixels[y * beeld.breedte + x] = 0;
    return *this;
  }
  // A word of n letters from x with its baseline at y: blocks 6 wide and
  // 12 high, 3 apart.
  Vel& woord(std::size_t x, std::size_t y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) blok(x + 9 * i, x + 9 * i + 6, y - 12, y);
    return *this;
  }
  // An outline two pixels thick.
  Vel& kader(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
    blok(x0, x1, y0, y0 + 2).blok(x0, x1, y1 - 2, y1);
    return blok(x0, x0 + 2, y0, y1).blok(x1 - 2, x1, y0, y1);
  }
  // A check box's outline, 14 square, standing on y.
  Vel& vakje(std::size_t x, std::size_t y) { return kader(x, x + 14, y - 14, y); }
  // A label with its recognised line at the top of the page: "Vervoer:".
  Vel& label() { return woord(40, 76, 7); }
  // The row of options that recognition drops: "☐ Trein ☐ Bus", its
  // baseline at y 196.
  Vel& opties() { return vakje(100, 196).woord(120, 196, 5).vakje(200, 196).woord(220, 196, 3); }
};

const OcrRegel LABEL = lijn_van(60, 40, {{"Vervoer:", 40}});

// Reads only a part of the page: the options, laid out from the first ink
// of the picture, as recognition reads them on their own. Counts its calls.
struct Herlezer {
  std::size_t keer = 0;
  HerkenBeeld herken() {
    return [this](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
      ++keer;
      std::size_t links = b.breedte, boven = b.hoogte;
      for (std::size_t y = 0; y < b.hoogte; ++y)
        for (std::size_t x = 0; x < b.breedte; ++x)
          if (b.pixels[4 * (y * b.breedte + x) + 1] < 128) links = std::min(links, x), boven = std::min(boven, y);
      if (links == b.breedte) return std::vector<OcrRegel>{};
      const float x = static_cast<float>(links), y = static_cast<float>(boven);
      return std::vector<OcrRegel>{lijn_van(y - 3, x, {{"O", x}, {"Trein", x + 20}, {"O", x + 100}, {"Bus", x + 120}})};
    };
  }
};

std::vector<std::string> vinkjes(const std::vector<Plek>& plekken) {
  std::vector<std::string> uit;
  for (const Plek& p : plekken)
    if (p.soort == PlekSoort::Vinkje) uit.push_back(p.vraagtekst);
  return uit;
}

TEST(Tekstbanden, GemisteRegelOpnieuwGelezen) {
  const Vel vel = Vel().label().opties();
  const std::vector<OcrRegel> regels = {LABEL};
  // As first recognised, the options' check boxes have no option.
  EXPECT_TRUE(vinkjes(zoek_plekken_in_beeldpagina(0, vel.beeld, regels)).empty());
  // Read again on their own, the two check boxes are found with theirs, in
  // the page's pixels.
  Herlezer lezer;
  const auto plekken = zoek_plekken_in_beeldpagina(0, vel.beeld, regels, lezer.herken());
  EXPECT_EQ(lezer.keer, 1u);
  ASSERT_EQ(vinkjes(plekken).size(), 2u);
  EXPECT_NE(vinkjes(plekken)[0].find("Trein"), std::string::npos) << vinkjes(plekken)[0];
  EXPECT_NE(vinkjes(plekken)[1].find("Bus"), std::string::npos) << vinkjes(plekken)[1];
  for (const Plek& p : plekken) {
    if (p.soort == PlekSoort::Vinkje) {
      EXPECT_NEAR(p.onder, 196, 3);
    }
  }

  std::vector<OcrRegel> aangevuld = regels;
  lees_gemiste_regels(vel.beeld, aangevuld, Herlezer().herken());
  ASSERT_EQ(aangevuld.size(), 2u);
  EXPECT_EQ(aangevuld[1].tekst, "O Trein O Bus");
  EXPECT_NEAR(aangevuld[1].x, 100, 1);
  EXPECT_NEAR(aangevuld[1].y, 179, 1);
}

TEST(Tekstbanden, AllesGelezenKostNiets) {
  // Every line read: no band, and recognition is not called again.
  const Vel vel = Vel().label().opties();
  const std::vector<OcrRegel> regels = {LABEL,
                                        lijn_van(180, 100, {{"O", 100}, {"Trein", 120}, {"O", 200}, {"Bus", 220}})};
  Herlezer lezer;
  std::vector<OcrRegel> aangevuld = regels;
  lees_gemiste_regels(vel.beeld, aangevuld, lezer.herken());
  EXPECT_EQ(lezer.keer, 0u);
  EXPECT_EQ(aangevuld.size(), 2u);
  zoek_plekken_in_beeldpagina(0, vel.beeld, regels, lezer.herken());
  EXPECT_EQ(lezer.keer, 0u);
}

TEST(Tekstbanden, WatGeenTekstIs) {
  const std::vector<OcrRegel> regels = {LABEL};
  struct Geval {
    const char* naam;
    Vel vel;
    std::size_t banden;
  };
  auto stippels = [](Vel v) {
    for (std::size_t x = 100; x < 400; x += 6) v.blok(x, x + 2, 194, 196);
    return v;
  };
  auto ruis = [](Vel v) {
    for (std::size_t i = 0; i < 400; ++i) {
      const std::size_t x = 37 * i % 690, y = 120 + 53 * i % 270;
      v.blok(x, x + 2, y, y + 2);
    }
    return v;
  };
  auto platte_tekens = [](Vel v) {
    for (std::size_t x = 100; x < 140; x += 10) v.blok(x, x + 6, 191, 196);
    return v;
  };
  auto half_onder = [](Vel v) {
    for (std::size_t x = 40; x < 110; x += 25) v.kader(x, x + 20, 80, 100);
    return v;
  };
  auto vakjesrij = [](Vel v) {
    for (std::size_t x = 100; x < 300; x += 20) v.vakje(x, 196);
    return v;
  };
  const Geval gevallen[] = {
      {"een regel tekst", Vel().label().opties(), 1},
      {"twee woorden van twee letters", Vel().label().woord(100, 196, 2).woord(140, 196, 2), 1},
      {"de regel die herkend is", Vel().label(), 0},
      {"stippels", stippels(Vel().label()), 0},
      {"een lijn", Vel().label().blok(100, 500, 195, 197), 0},
      {"een kader", Vel().label().kader(100, 500, 150, 252), 0},
      {"spikkels", ruis(Vel().label()), 0},
      {"een rij getekende vakjes", vakjesrij(Vel().label()), 0},
      {"een rij platte tekens", platte_tekens(Vel().label()), 0},
      {"vakjes half onder de herkende regel", half_onder(Vel().label()), 0},
      {"grote vormen", Vel().label().blok(100, 140, 150, 200).blok(160, 200, 150, 200).blok(220, 260, 150, 200), 0},
      {"twee letters", Vel().label().woord(100, 196, 2), 0},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(zoek_tekstbanden(g.vel.beeld, regels).size(), g.banden) << g.naam;
  // A page without recognised lines has no measure for a letter.
  EXPECT_TRUE(zoek_tekstbanden(Vel().opties().beeld, {}).empty());
}

TEST(Tekstbanden, AlleenRegelsMetWoorden) {
  // What the band reads without a word of two letters, or over a line that
  // was read, is not added.
  const Vel vel = Vel().label().opties();
  for (const OcrRegel& gelezen : {lijn_van(5, 5, {{"O", 5}, {"0", 25}, {"|", 45}}), lijn_van(-96, 5, {{"Fiets", 5}})}) {
    std::vector<OcrRegel> regels = {LABEL};
    lees_gemiste_regels(vel.beeld, regels,
                        [&](const Beeld&) -> std::optional<std::vector<OcrRegel>> { return std::vector{gelezen}; });
    EXPECT_EQ(regels.size(), 1u) << gelezen.tekst;
  }
  // Recognition that fails changes nothing.
  std::vector<OcrRegel> regels = {LABEL};
  lees_gemiste_regels(vel.beeld, regels,
                      [](const Beeld&) -> std::optional<std::vector<OcrRegel>> { return std::nullopt; });
  EXPECT_EQ(regels.size(), 1u);
}

TEST(Tekstbanden, Uitsnede) {
  // A part of the page with its white border, in grey as the page has it.
  const Vel vel = Vel().blok(10, 20, 30, 35);
  const Beeld stuk = uitsnede(vel.beeld, 5, 25, 28, 40, 3);
  ASSERT_EQ(stuk.breedte, 26u);
  ASSERT_EQ(stuk.hoogte, 18u);
  EXPECT_EQ(stuk.pixels[4 * (5 * 26 + 8)], 0);
  EXPECT_EQ(stuk.pixels[4 * (5 * 26 + 7)], 255);
  EXPECT_EQ(stuk.pixels[4 * (1 * 26 + 1)], 255);
  // A border too wide for any picture gives none, where its size once ran
  // round to a small one that the page was copied past.
  for (std::size_t rand : {SIZE_MAX, SIZE_MAX / 2, SIZE_MAX / 2 - 5})
    EXPECT_TRUE(uitsnede(vel.beeld, 0, 10, 0, 10, rand).pixels.empty()) << rand;
  // Nothing of the page there: none.
  EXPECT_TRUE(uitsnede(vel.beeld, 800, 900, 0, 10, 3).pixels.empty());
}

}  // namespace
