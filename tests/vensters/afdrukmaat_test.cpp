// Where a picture lands on the printed page.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "vensters/afdrukmaat.h"

TEST(Afdrukmaat, BeeldPastOpDePagina) {
  struct Geval {
    std::int64_t vlak_b, vlak_h, beeld_b, beeld_h;
    Beeldplaats plaats;
  };
  const Geval gevallen[] = {
      // A letter scanned at 300 dpi on a page of 4800 x 6360 printer pixels.
      {4800, 6360, 2550, 3300, {0, 74, 4800, 6211}},
      // Landscape: as wide as the page, centred from top to bottom.
      {4800, 6360, 3300, 2550, {0, 1325, 4800, 3709}},
      // Small images grow; sizes are cut, not rounded (428.57 gives 428).
      {1000, 1000, 3, 7, {286, 0, 428, 1000}},
      {1000, 2000, 100, 100, {0, 500, 1000, 1000}},
      // No pixels at all: the scale is undefined and the size 0.
      {1000, 2000, 0, 0, {500, 1000, 0, 0}},
      {1000, 2000, 0, 10, {500, 0, 0, 2000}},
      // A printer that reports no printable area.
      {0, 0, 100, 100, {0, 0, 0, 0}},
      // Sizes beyond 32 bits are held at the limit.
      {1LL << 40, 1LL << 40, 1, 1, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.beeld_b) + "x" + std::to_string(g.beeld_h));
    EXPECT_EQ(plaats_beeld(g.vlak_b, g.vlak_h, g.beeld_b, g.beeld_h), g.plaats);
  }
}
