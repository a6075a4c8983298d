// The Data Matrix search on the black-and-white picture: it marks the shapes
// it has looked at in the picture itself, and the bull's-eye search reads
// that picture after it, so each pixel must keep its colour (zero light,
// non-zero dark) with nothing but the marks of looked-at shapes added.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/datamatrix_zoeker.h"
#include "tests/codes/codebeelden.h"

TEST(DatamatrixZoeker, LeestEnLaatElkePixelZijnKleur) {
  struct Geval {
    const char* bestand;
    std::string tekst;
  } gevallen[] = {
      {"dm_ascii.png", "Hallo 12345678"},
      {"dm_rechthoek.png", "Rechthoekig 42"},
      {"dm_latijn1.png", "Crème brûlée à 5"},
  };
  for (const auto& geval : gevallen) {
    const Grijsbeeld g = grijs_codebeeld(geval.bestand);
    ASSERT_GT(g.breedte, 0u) << geval.bestand;
    Binair b = binariseer(g);
    const std::vector<std::uint8_t> voor = b.beeld.pixels;
    Zoekbudget budget{200};
    const auto vondsten = lees_datamatrix_codes(b.beeld, true, budget);
    ASSERT_EQ(vondsten.size(), 1u) << geval.bestand;
    EXPECT_EQ(vondsten[0].tekst, geval.tekst) << geval.bestand;
    ASSERT_EQ(b.beeld.pixels.size(), voor.size());
    std::size_t anders = 0, gemerkt = 0;
    for (std::size_t i = 0; i < voor.size(); ++i) {
      const std::uint8_t na = b.beeld.pixels[i];
      if ((na != 0) != (voor[i] != 0) || na > 2) ++anders;
      if (na == 2) ++gemerkt;
    }
    EXPECT_EQ(anders, 0u) << geval.bestand;
    EXPECT_GT(gemerkt, 0u) << geval.bestand;
  }
}
