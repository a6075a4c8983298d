#include "documenten/paginastand.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hulp/testhulp.h"

namespace {

Beeld laad(const char* naam) {
  auto beelden = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / naam);
  EXPECT_TRUE(beelden && !beelden->empty());
  return beelden && !beelden->empty() ? beelden->front() : Beeld{};
}

OcrRegel regel(float breedte, float hoogte, std::vector<OcrWoord> woorden = {}) {
  OcrRegel r;
  r.tekst = "Geachte heer Jansen";
  r.woorden = std::move(woorden);
  r.x = 10, r.y = 10, r.breedte = breedte, r.hoogte = hoogte;
  return r;
}

}  // namespace

// Rendered pages turned every way: the ink alone tells the way of the lines
// and which way is up, from a dense letter to a note of three lines.
TEST(EersteBlik, PaginasInElkeStand) {
  for (const char* naam : {"brief.png", "briefje.png", "formulier.png", "envelop_zegel.png"}) {
    const Beeld rechtop = laad(naam);
    for (int gedraaid = 0; gedraaid < 4; ++gedraaid) {
      SCOPED_TRACE(std::string(naam) + " turned " + std::to_string(gedraaid));
      const EersteBlik blik = eerste_blik(draai_beeld(rechtop, gedraaid));
      EXPECT_EQ(blik.richting, gedraaid % 2 == 0 ? Regelrichting::Liggend : Regelrichting::Staand);
      EXPECT_EQ(blik.stand, static_cast<std::uint32_t>((4 - gedraaid) % 4));
      EXPECT_FALSE(blik.korrel);
    }
  }
}

// Too little print to tell: an empty page, one mark, a page of grain.
TEST(EersteBlik, ZonderDrukNiets) {
  Beeld wit{std::vector<std::uint8_t>(800 * 600 * 4, 255), 800, 600};
  Beeld merk = wit;
  for (int y = 100; y < 140; ++y)
    for (int x = 100; x < 140; ++x) merk.pixels[(y * 800 + x) * 4] = merk.pixels[(y * 800 + x) * 4 + 1] = 0;
  Beeld korrel = wit;
  std::uint32_t toeval = 12345;
  for (std::size_t i = 0; i < korrel.pixels.size(); i += 4) {
    toeval = toeval * 1103515245u + 12345u;
    const auto g = static_cast<std::uint8_t>(toeval >> 24);
    korrel.pixels[i] = korrel.pixels[i + 1] = korrel.pixels[i + 2] = g;
  }
  Beeld leeg;
  for (const Beeld* b : {&wit, &merk, &korrel, &leeg}) {
    const EersteBlik blik = eerste_blik(*b);
    EXPECT_EQ(blik.richting, Regelrichting::Onbekend);
    EXPECT_FALSE(blik.stand);
  }
}

// A photographed page's grain: more specks than the look takes at the
// picture's own size, which fade when it is averaged over larger blocks.
// The letters then tell the way of the lines, and never a wrong stand.
TEST(EersteBlik, KorreligeFotoNoemtDeRichting) {
  Beeld korrelig = laad("brief.png");
  std::uint32_t toeval = 12345;
  for (std::size_t i = 0; i < korrelig.pixels.size(); i += 4) {
    int som = 0;
    for (int k = 0; k < 4; ++k) {
      toeval = toeval * 1103515245u + 12345u;
      som += static_cast<int>(toeval >> 24);
    }
    // Grey paper, as a lamp lights it, with grain of about 18 grey levels.
    const int g = korrelig.pixels[i] * 194 / 255 + (som - 510) / 8;
    korrelig.pixels[i] = korrelig.pixels[i + 1] = korrelig.pixels[i + 2] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
  }
  for (int gedraaid = 0; gedraaid < 4; ++gedraaid) {
    SCOPED_TRACE(gedraaid);
    const EersteBlik blik = eerste_blik(draai_beeld(korrelig, gedraaid));
    EXPECT_EQ(blik.richting, gedraaid % 2 == 0 ? Regelrichting::Liggend : Regelrichting::Staand);
    EXPECT_TRUE(blik.korrel);
    if (blik.stand) EXPECT_EQ(*blik.stand, static_cast<std::uint32_t>((4 - gedraaid) % 4));
  }
}

// What the ink of worn notes of two short lines counted: six or seven
// letters reaching out of their line against one the other way name the
// stand; an even count names none.
TEST(EersteBlik, KortBriefjeNoemtDeStand) {
  struct Geval {
    Inktburen buren;
    Regelrichting richting;
    std::optional<std::uint32_t> stand;
  };
  const Geval gevallen[] = {
      {{29, 2, 1, 7, 0, 0}, Regelrichting::Liggend, 2},
      {{30, 2, 6, 1, 0, 0}, Regelrichting::Liggend, 0},
      {{2, 29, 0, 0, 1, 7}, Regelrichting::Staand, 3},
      {{2, 29, 0, 0, 7, 1}, Regelrichting::Staand, 1},
      {{29, 2, 4, 4, 0, 0}, Regelrichting::Liggend, std::nullopt},
      {{29, 2, 5, 0, 0, 0}, Regelrichting::Liggend, std::nullopt},
  };
  for (const Geval& g : gevallen) {
    const EersteBlik blik = eerste_blik(g.buren);
    EXPECT_EQ(blik.richting, g.richting);
    EXPECT_EQ(blik.stand, g.stand) << g.buren.op << " " << g.buren.neer << " " << g.buren.links << " " << g.buren.rechts;
  }
}

// Letters too few to name the stand still lean one way when they outnumber
// the others twice over, by four or more, and to turn a page whose lines run
// across, eight or more of them; an even count leans nowhere.
TEST(EersteBlik, WeinigLettersNeigen) {
  struct Geval {
    Inktburen buren;
    std::optional<std::uint32_t> stand, neiging;
  };
  const Geval gevallen[] = {
      {{2, 66, 0, 0, 2, 7}, std::nullopt, 3},
      {{0, 66, 0, 0, 5, 1}, std::nullopt, 1},
      {{2, 29, 0, 0, 1, 7}, 3, 3},
      {{2, 29, 0, 0, 3, 3}, std::nullopt, std::nullopt},
      {{2, 29, 0, 0, 2, 5}, std::nullopt, std::nullopt},
      {{2, 53, 0, 0, 13, 6}, std::nullopt, 1},
      {{29, 2, 1, 5, 0, 0}, std::nullopt, std::nullopt},
      {{64, 7, 0, 4, 0, 0}, std::nullopt, std::nullopt},
      {{53, 8, 13, 6, 0, 0}, std::nullopt, 0},
      {{105, 9, 4, 9, 0, 0}, std::nullopt, 2},
      {{29, 2, 3, 6, 0, 0}, std::nullopt, std::nullopt},
  };
  for (const Geval& g : gevallen) {
    const EersteBlik blik = eerste_blik(g.buren);
    EXPECT_EQ(blik.stand, g.stand) << g.buren.links << " " << g.buren.rechts;
    EXPECT_EQ(blik.neiging, g.neiging) << g.buren.links << " " << g.buren.rechts;
  }
}

TEST(LiggendeRegel, BreedMetWoordenVanLinksNaarRechts) {
  struct Geval {
    OcrRegel regel;
    bool liggend;
  };
  const Geval gevallen[] = {
      {regel(300, 20), true},
      {regel(300, 20, {{"Geachte", 10, 100}, {"heer", 120, 60}, {"Jansen", 190, 100}}), true},
      // Down the picture: taller than wide, or words stacked at one place.
      {regel(20, 300), false},
      {regel(20, 20), false},
      {regel(300, 20, {{"Geachte", 10, 20}, {"heer", 12, 20}, {"Jansen", 11, 20}}), false},
      {regel(300, 20, {{"Jansen", 190, 100}, {"Geachte", 10, 100}}), false},
      // The engine gave the first word the box of the whole line.
      {regel(300, 20, {{"Geachte", 10, 300}, {"heer", 120, 60}, {"Jansen", 190, 100}}), true},
      {regel(300, 20, {{"Geachte", 10, 300}, {"Jansen", 190, 100}, {"heer", 120, 60}}), false},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(is_liggende_regel(g.regel), g.liggend) << g.regel.breedte;
  // Only the lines across count.
  const std::vector<OcrRegel> lezing = {regel(300, 20), regel(20, 300)};
  EXPECT_EQ(liggende_score(lezing), liggende_score(std::vector<OcrRegel>{regel(300, 20)}));
  EXPECT_GT(liggende_score(lezing), 0u);
  EXPECT_EQ(liggende_score(std::vector<OcrRegel>{regel(20, 300)}), 0u);
}
