// The themes: which one the settings and the system choose, and their palettes.
#include <gtest/gtest.h>

#include "controle/maten.h"
#include "vensters/delen/thema.h"

TEST(Thema, KeuzeEnPaletten) {
  EXPECT_EQ(kies_thema("donker", true, 1), Themasoort::HoogContrast);
  EXPECT_EQ(kies_thema("licht", false, 0), Themasoort::Licht);
  EXPECT_EQ(kies_thema("donker", false, 1), Themasoort::Donker);
  // Capitals are not recognised: the system decides.
  EXPECT_EQ(kies_thema("Donker", false, 1), Themasoort::Licht);
  EXPECT_EQ(kies_thema("DONKER", false, 0), Themasoort::Donker);
  EXPECT_EQ(kies_thema("automatisch", false, std::nullopt), Themasoort::Licht);
  EXPECT_EQ(kies_thema("", false, 7), Themasoort::Licht);
  EXPECT_EQ(licht_thema().achtergrond, rgb(244, 246, 250));
  EXPECT_EQ(donker_thema().focusrand, 255u + 211u * 256 + 77u * 65536);
  EXPECT_TRUE(donker_thema().donker);
  EXPECT_FALSE(licht_thema().donker || licht_thema().hoog_contrast);
}

// A push button's colours follow its state in the palette.
TEST(Thema, KnopkleurenPerStand) {
  const Thema t = donker_thema();
  struct Geval {
    const char* naam;
    Knopstand stand;
    Knopkleuren verwacht;
  };
  const Kleur gedimd = rgb(108, 115, 126);  // halfway from the soft text to the face
  const Geval gevallen[] = {
      {"gewoon", {}, {t.tegel, t.tegel_rand, t.tekst, 1}},
      {"standaard", {.standaard = true}, {t.tegel, t.accent, t.tekst, 2}},
      {"onder de muis", {.onder_muis = true}, {t.tegel_hover, t.accent, t.tekst, 1}},
      {"ingedrukt", {.ingedrukt = true, .onder_muis = true}, {t.tegel_ingedrukt, t.accent, t.tekst, 1}},
      {"uitgeschakeld", {.onder_muis = true, .uitgeschakeld = true, .standaard = true, .focus = true},
       {t.tegel, t.tegel_rand, gedimd, 1}},
      // The focus is marked no lighter than the default button, also on it.
      {"focus", {.focus = true}, {t.tegel, t.focusrand, t.tekst, 2}},
      {"standaard met focus", {.standaard = true, .focus = true}, {t.tegel, t.focusrand, t.tekst, 2}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(knopkleuren(t, g.stand), g.verwacht);
  }
}

// What a user with low vision must make out, as non-text contrast asks (at
// least 3:1): a tile's and a dark button's edge against the window and
// against its own face, and the focus edge against the window at least as
// strong as the default button's accent edge.
TEST(Thema, RandenSterkGenoegVoorSlechtzienden) {
  for (const Thema& t : {licht_thema(), donker_thema()}) {
    SCOPED_TRACE(t.donker ? "donker" : "licht");
    EXPECT_GE(contrastverhouding(t.tegel_rand, t.achtergrond), 3.0);
    EXPECT_GE(contrastverhouding(t.tegel_rand, t.tegel), 3.0);
    EXPECT_GE(contrastverhouding(t.focusrand, t.achtergrond), contrastverhouding(t.accent, t.achtergrond));
  }
}
