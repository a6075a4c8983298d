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

#include "codes/binariseren.h"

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
// blocks, cut short at the right, and narrower than a block. Made one after
// the other in the same buffers (larger, then smaller, then larger again),
// they are what fresh buffers give.
TEST(Binariseren, PixelsTegenDrempelVanHunBlok) {
  const std::pair<std::uint32_t, std::uint32_t> maten[] = {{16, 16}, {21, 16}, {37, 29}, {5, 3}, {1, 9}, {64, 40}};
  std::uint32_t zaad = 777;
  Binair b;
  Binariseerwerk werk;
  for (const auto& [w, h] : maten) {
    Grijsbeeld g = ruisbeeld(w, h, zaad);
    binariseer(g, b, werk);
    const Binair vers = binariseer(g);
    EXPECT_EQ(b.beeld.pixels, vers.beeld.pixels) << w << "x" << h;
    EXPECT_EQ(b.drempels.waarden, vers.drempels.waarden) << w << "x" << h;
    EXPECT_EQ(b.drempels.kolommen, vers.drempels.kolommen) << w << "x" << h;
    ASSERT_EQ(b.beeld.pixels.size(), g.pixels.size()) << w << "x" << h;
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x)
        EXPECT_EQ(b.beeld.pixels[y * w + x], g.op(x, y) < b.drempels.bij(x, y) ? 1 : 0)
            << w << "x" << h << " " << x << "," << y;
  }
}

// A calm picture of w x h pixels (no noise: its neighbours differ by at
// most one): a ground of two greys far enough apart that a window over
// both holds contrast though no block of its own does, and dark patches
// here and there.
Grijsbeeld rustig_beeld(std::uint32_t w, std::uint32_t h, std::uint32_t& zaad) {
  Grijsbeeld g;
  g.breedte = w, g.hoogte = h;
  g.pixels.resize(std::size_t(w) * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) g.pixels[std::size_t(y) * w + x] = std::uint8_t((x / 64) % 2 ? 180 : 150);
  for (int vlek = 0; vlek < int(w * h / 600) + 1; ++vlek) {
    zaad = zaad * 1103515245u + 12345u;
    const std::uint32_t x0 = (zaad >> 8) % w, y0 = (zaad >> 20) % h, grijs = 20 + (zaad >> 4) % 60;
    for (std::uint32_t y = y0; y < std::min(h, y0 + 3); ++y)
      for (std::uint32_t x = x0; x < std::min(w, x0 + 4); ++x) g.pixels[std::size_t(y) * w + x] = std::uint8_t(grijs);
  }
  return g;
}

}  // namespace

// Every block's threshold against the rule worked out plainly over the 5 x 5
// blocks around it (cut at the picture's edges): the mean midpoint of those
// with contrast, else the midpoint of their darkest and lightest value where
// that spans enough, else the picture's own threshold. Pictures one to a
// dozen blocks across and down, with sides cut short; one after the other
// in the same buffers.
TEST(Binariseren, DrempelsAlsLosseOmgeving) {
  const std::pair<std::uint32_t, std::uint32_t> maten[] = {{8, 8},   {12, 40}, {21, 16}, {37, 29},
                                                           {40, 5},  {77, 53}, {150, 96}, {5, 3}};
  std::uint32_t zaad = 4242;
  bool elk_geval[3] = {false, false, false};
  Binair b;
  Binariseerwerk werk;
  for (const auto& [w, h] : maten) {
    const Grijsbeeld g = rustig_beeld(w, h, zaad);
    binariseer(g, b, werk);
    std::vector<int> laag, hoog;
    blok_uitersten(g, laag, hoog, werk);
    const int bw = int((w + 7) / 8), bh = int((h + 7) / 8);
    ASSERT_EQ(b.drempels.waarden.size(), std::size_t(bw * bh)) << w << "x" << h;
    const int min_contrast = 24;  // (a calm picture's noise counts for less)
    const int globaal = globale_drempel(g);
    for (int by = 0; by < bh; ++by)
      for (int bx = 0; bx < bw; ++bx) {
        int som = 0, n = 0, lo = 255, hi = 0;
        for (int y = std::max(0, by - 2); y <= std::min(bh - 1, by + 2); ++y)
          for (int x = std::max(0, bx - 2); x <= std::min(bw - 1, bx + 2); ++x) {
            const int i = y * bw + x;
            if (hoog[std::size_t(i)] - laag[std::size_t(i)] >= min_contrast)
              som += (hoog[std::size_t(i)] + laag[std::size_t(i)]) / 2, ++n;
            lo = std::min(lo, laag[std::size_t(i)]), hi = std::max(hi, hoog[std::size_t(i)]);
          }
        const int geval = n > 0 ? 0 : hi - lo >= min_contrast ? 1 : 2;
        elk_geval[geval] = true;
        const int t = geval == 0 ? som / n : geval == 1 ? (hi + lo) / 2 : globaal;
        EXPECT_EQ(int(b.drempels.waarden[std::size_t(by * bw + bx)]), std::clamp(t, 1, 255))
            << w << "x" << h << " block " << bx << "," << by;
      }
  }
  EXPECT_TRUE(elk_geval[0] && elk_geval[1] && elk_geval[2]);
}
