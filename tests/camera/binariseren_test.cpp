// The grey value between four pixels against the threshold of the place,
// as the code searches sample module centres: a table of points on a small
// ramp with hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "camera/binariseren.h"

namespace {

// 10 x 3 pixels, grey 10 x + 40 y; the left block's threshold 100, the
// right one's (from x = 8 on) 50.
struct Helling {
  Grijsbeeld g;
  Drempelkaart d;
  Helling() {
    g.breedte = 10, g.hoogte = 3;
    for (std::uint32_t y = 0; y < 3; ++y)
      for (std::uint32_t x = 0; x < 10; ++x) g.pixels.push_back(std::uint8_t(10 * x + 40 * y));
    d.kolommen = 2, d.rijen = 1;
    d.waarden = {100, 50};
  }
};

TEST(GrijsBovenDrempel, PuntenTussenPixels) {
  const Helling h;
  const double NAN_ = std::numeric_limits<double>::quiet_NaN();
  struct Geval {
    double x, y;
    std::optional<double> verwacht;
  } gevallen[] = {
      {0.5, 0.5, -100.0},    // a pixel's centre: its own value
      {1.0, 1.0, -75.0},     // between four: (0 + 10 + 40 + 50) / 4
      {1.25, 2.0, -32.5},    // 0.25 / 0.75 across, halfway down rows 1 and 2
      {7.9, 1.5, 14.0},      // 74 + 40 against the left block's 100
      {8.0, 1.5, 65.0},      // 115: the threshold where the point lies, the right block's
      {9.49, 1.0, 59.9},     // the last pair of columns
      {0.4, 1.0, std::nullopt},   // left of the first centre
      {9.5, 1.0, std::nullopt},   // on the last centre: no pixel to its right
      {1.0, 2.5, std::nullopt},   // on the last row's centres
      {3.0, -7.0, std::nullopt},  // above the picture
      {1e30, 1.0, std::nullopt},  // far outside
      {NAN_, 1.0, std::nullopt},
  };
  for (const auto& t : gevallen) {
    const auto v = grijs_boven_drempel(h.g, h.d, {t.x, t.y});
    ASSERT_EQ(v.has_value(), t.verwacht.has_value()) << t.x << ", " << t.y;
    if (v) {
      EXPECT_NEAR(*v, *t.verwacht, 1e-9) << t.x << ", " << t.y;
    }
  }
}

TEST(GrijsBovenDrempel, ZonderDrempelsNiets) {
  Helling h;
  h.d.waarden.clear();
  EXPECT_FALSE(grijs_boven_drempel(h.g, h.d, {1.0, 1.0}));
}

}  // namespace
