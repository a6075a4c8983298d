// The grey value between four pixels against the threshold of the place,
// as the code searches sample module centres: a table of points on a small
// ramp with hand-worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

// A picture of w x h pixels of noise from a simple generator; the seed
// carries on from picture to picture.
Grijsbeeld ruisbeeld(std::uint32_t w, std::uint32_t h, std::uint32_t& zaad) {
  Grijsbeeld g;
  g.breedte = w, g.hoogte = h;
  for (std::uint32_t i = 0; i < w * h; ++i) {
    zaad = zaad * 1103515245u + 12345u;
    g.pixels.push_back(std::uint8_t(zaad >> 16));
  }
  return g;
}

// The darkest and lightest value of each block against a plain walk over
// its pixels: pictures whose sides are whole blocks and ones cut short at
// the right, the bottom or both, and a picture narrower than a block.
TEST(Binariseren, BlokUiterstenAlsLosseBlokken) {
  const std::pair<std::uint32_t, std::uint32_t> maten[] = {{16, 16}, {21, 16}, {16, 19}, {37, 29}, {5, 3}, {1, 9}};
  std::uint32_t zaad = 12345;
  for (const auto& [w, h] : maten) {
    Grijsbeeld g = ruisbeeld(w, h, zaad);
    std::vector<int> laag, hoog;
    blok_uitersten(g, laag, hoog);
    const std::uint32_t bw = (w + 7) / 8, bh = (h + 7) / 8;
    ASSERT_EQ(laag.size(), std::size_t(bw) * bh) << w << "x" << h;
    ASSERT_EQ(hoog.size(), laag.size());
    for (std::uint32_t by = 0; by < bh; ++by)
      for (std::uint32_t bx = 0; bx < bw; ++bx) {
        int lo = 255, hi = 0;
        for (std::uint32_t y = by * 8; y < std::min(h, by * 8 + 8); ++y)
          for (std::uint32_t x = bx * 8; x < std::min(w, bx * 8 + 8); ++x)
            lo = std::min<int>(lo, g.pixels[y * w + x]), hi = std::max<int>(hi, g.pixels[y * w + x]);
        EXPECT_EQ(laag[by * bw + bx], lo) << w << "x" << h << " " << bx << "," << by;
        EXPECT_EQ(hoog[by * bw + bx], hi) << w << "x" << h << " " << bx << "," << by;
      }
  }
}

// Each pixel of the black-and-white picture is dark exactly where its grey
// value lies below the threshold of its block: pictures whose width is whole
// blocks, cut short at the right, and narrower than a block.
TEST(Binariseren, PixelsTegenDrempelVanHunBlok) {
  const std::pair<std::uint32_t, std::uint32_t> maten[] = {{16, 16}, {21, 16}, {37, 29}, {5, 3}, {1, 9}};
  std::uint32_t zaad = 777;
  for (const auto& [w, h] : maten) {
    Grijsbeeld g = ruisbeeld(w, h, zaad);
    const Binair b = binariseer(g);
    ASSERT_EQ(b.beeld.pixels.size(), g.pixels.size()) << w << "x" << h;
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x)
        EXPECT_EQ(b.beeld.pixels[y * w + x], g.op(x, y) < b.drempels.bij(x, y) ? 1 : 0)
            << w << "x" << h << " " << x << "," << y;
  }
}

}  // namespace
