// Rows of leader dots on a picture: which rows pass, and recognition's copy
// of the picture without them.
#include <gtest/gtest.h>

#include <vector>

#include "documenten/stippels.h"

namespace {

struct Grijs {
  std::size_t b = 400, h = 100;
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(400 * 100, 255);
  Grijs& blok(std::size_t x, std::size_t y, std::size_t w, std::size_t hh) {
    for (std::size_t r = y; r < y + hh; ++r)
      for (std::size_t c = x; c < x + w; ++c) px[r * b + c] = 0;
    return *this;
  }
  // n dots of `maat` pixels resting on row y, every `stap` pixels from x.
  Grijs& stippels(std::size_t x, std::size_t y, std::size_t n, std::size_t stap = 8, std::size_t maat = 3) {
    for (std::size_t i = 0; i < n; ++i) blok(x + i * stap, y - maat, maat, maat);
    return *this;
  }
  // n dots of 3 pixels every 8 pixels from x, resting on row y and one row
  // higher every `per` dots, as on a page scanned at a slant.
  Grijs& scheve_stippels(std::size_t x, std::size_t y, std::size_t n, std::size_t per) {
    for (std::size_t i = 0; i < n; ++i) blok(x + i * 8, y - i / per - 3, 3, 3);
    return *this;
  }
};

TEST(Stippels, Rijen) {
  struct Geval {
    const char* naam;
    Grijs beeld;
    std::size_t rijen;
  };
  const std::vector<Geval> gevallen = {
      {"dertig stippels", Grijs().stippels(100, 60, 30), 1},
      {"twee rijen onder elkaar", Grijs().stippels(100, 30, 20).stippels(100, 80, 20), 2},
      {"zeven stippels", Grijs().stippels(100, 60, 7), 0},
      {"een letter tussen de stippels", Grijs().stippels(100, 60, 20).blok(152, 50, 2, 10), 0},
      // A dot that a reduced picture squashed to a flat flake: still the row.
      {"een platgedrukte stippel", Grijs().stippels(100, 60, 10).blok(179, 59, 4, 1).stippels(188, 60, 10), 1},
      {"een streep tussen de stippels", Grijs().stippels(100, 60, 10).blok(180, 58, 14, 2).stippels(196, 60, 10), 0},
      {"tekst erboven", Grijs().stippels(100, 60, 20).blok(120, 45, 100, 4), 0},
      {"te dicht op elkaar: een stippellijn van streepjes", Grijs().stippels(100, 60, 30, 4, 3), 0},
      {"verschillende maten", Grijs().stippels(100, 60, 5, 10, 2).stippels(150, 60, 5, 10, 8), 0},
      {"te grote stippels", Grijs().stippels(10, 60, 12, 30, 12), 0},
      {"scheef", Grijs().scheve_stippels(100, 70, 30, 4), 1},
      // "...it ......": the bottom of the i's dot lies among those of the
      // slanting row, the t stands between it and the row.
      {"scheef, met de punt van een i ervoor",
       Grijs().scheve_stippels(100, 70, 30, 4).blok(84, 60, 3, 3).blok(90, 55, 2, 15), 1},
      {"scheef, met de punten van twee i's ervoor",
       Grijs().scheve_stippels(100, 70, 30, 4).blok(72, 60, 3, 3).blok(84, 60, 3, 3).blok(90, 55, 2, 15), 1},
  };
  for (const auto& g : gevallen) {
    auto rijen = zoek_stippelrijen(Grijsbeeld{g.beeld.px, std::uint32_t(g.beeld.b), std::uint32_t(g.beeld.h)}, 6, 140);
    EXPECT_EQ(rijen.size(), g.rijen) << g.naam;
  }
  auto rij = zoek_stippelrijen(Grijsbeeld{Grijs().stippels(100, 60, 30).px, 400, 100}, 6, 140);
  ASSERT_EQ(rij.size(), 1u);
  EXPECT_EQ(rij[0].x0, 100u);
  EXPECT_EQ(rij[0].x1, 100u + 29 * 8 + 3);
  EXPECT_EQ(rij[0].y0, 57u);
  EXPECT_EQ(rij[0].y1, 60u);
  EXPECT_EQ(rij[0].stap, 8u);
  // A picture shorter than its size finds nothing.
  EXPECT_TRUE(zoek_stippelrijen(Grijsbeeld{std::vector<std::uint8_t>(10, 0), 400, 100}, 6, 140).empty());
}

TEST(Stippels, HerkenningZietZeNiet) {
  Beeld beeld;
  beeld.breedte = 1000;
  beeld.hoogte = 200;
  beeld.pixels.assign(1000 * 200 * 4, 255);
  auto zwart = [&](std::size_t x, std::size_t y, std::size_t w, std::size_t h) {
    for (std::size_t r = y; r < y + h; ++r)
      for (std::size_t c = x; c < x + w; ++c)
        for (int k = 0; k < 3; ++k) beeld.pixels[4 * (r * 1000 + c) + k] = 0;
  };
  zwart(20, 80, 60, 20);  // a word
  for (std::size_t i = 0; i < 40; ++i) zwart(100 + 10 * i, 96, 4, 4);
  Beeld schoon = zonder_stippelrijen(beeld);
  ASSERT_EQ(schoon.pixels.size(), beeld.pixels.size());
  auto inkt = [&](std::size_t x0, std::size_t x1) {
    std::size_t n = 0;
    for (std::size_t r = 0; r < 200; ++r)
      for (std::size_t c = x0; c < x1; ++c) n += schoon.pixels[4 * (r * 1000 + c)] < 128;
    return n;
  };
  EXPECT_EQ(inkt(20, 80), 60u * 20);  // the word stays
  EXPECT_EQ(inkt(90, 1000), 0u);      // the dots are gone
  // Nothing to paint out: no copy.
  Beeld leeg;
  leeg.breedte = 10;
  leeg.hoogte = 10;
  leeg.pixels.assign(400, 255);
  EXPECT_TRUE(zonder_stippelrijen(leeg).pixels.empty());
}

}  // namespace
