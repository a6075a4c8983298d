// The themes: which one the settings and the system choose, and their palettes.
#include <gtest/gtest.h>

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
