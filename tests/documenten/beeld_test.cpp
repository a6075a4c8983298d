// The pixel operations on tiny images, value for value.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "documenten/beeld.h"
#include "kern/teksten.h"
#include "tests/documenten/korrelige_foto.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

Beeld maak(std::uint32_t breedte, std::uint32_t hoogte, const std::vector<Pixel>& pixels) {
  Beeld b;
  b.breedte = breedte;
  b.hoogte = hoogte;
  for (const Pixel& p : pixels) b.pixels.insert(b.pixels.end(), p.begin(), p.end());
  return b;
}

std::vector<Pixel> pixels(const Beeld& b) {
  std::vector<Pixel> uit(b.pixels.size() / 4);
  for (std::size_t i = 0; i < uit.size(); ++i) std::copy_n(&b.pixels[i * 4], 4, uit[i].begin());
  return uit;
}

// Pixel n of a numbered image: n in every colour byte, alpha 200 + n.
Pixel nummer(std::uint8_t n) { return {n, n, n, static_cast<std::uint8_t>(200 + n)}; }

Beeld genummerd(std::uint32_t breedte, std::uint32_t hoogte) {
  std::vector<Pixel> p;
  for (std::uint32_t i = 0; i < breedte * hoogte; ++i) p.push_back(nummer(static_cast<std::uint8_t>(i)));
  return maak(breedte, hoogte, p);
}

Beeld genummerd_uit(std::uint32_t breedte, std::uint32_t hoogte, std::vector<std::uint8_t> nummers) {
  std::vector<Pixel> p;
  for (auto n : nummers) p.push_back(nummer(n));
  return maak(breedte, hoogte, p);
}

void verwacht_gelijk(const Beeld& a, const Beeld& b) {
  EXPECT_EQ(a.breedte, b.breedte);
  EXPECT_EQ(a.hoogte, b.hoogte);
  EXPECT_EQ(pixels(a), pixels(b));
}

const Pixel WIT{255, 255, 255, 255};

}  // namespace

// The numbered image 3 x 2:  0 1 2
//                            3 4 5
struct Draaigeval {
  int stand;
  std::uint32_t breedte, hoogte;
  std::vector<std::uint8_t> nummers;
};

TEST(DraaiBeeld, KwartslagenVanDrieBijTwee) {
  const std::vector<Draaigeval> gevallen = {
      {0, 3, 2, {0, 1, 2, 3, 4, 5}},
      {1, 2, 3, {3, 0, 4, 1, 5, 2}},
      {2, 3, 2, {5, 4, 3, 2, 1, 0}},
      {3, 2, 3, {2, 5, 1, 4, 0, 3}},
      {4, 3, 2, {0, 1, 2, 3, 4, 5}},
      {-1, 2, 3, {2, 5, 1, 4, 0, 3}},
      {5, 2, 3, {3, 0, 4, 1, 5, 2}},
  };
  const Beeld bron = genummerd(3, 2);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.stand);
    verwacht_gelijk(draai_beeld(bron, g.stand), genummerd_uit(g.breedte, g.hoogte, g.nummers));
  }
  EXPECT_EQ(pixels(bron), pixels(genummerd(3, 2)));  // the input is left alone
}

TEST(DraaiBeeld, EenEnDrieKwartslagenHeffenElkaarOp) {
  const Beeld bron = genummerd(5, 3);
  verwacht_gelijk(draai_beeld(draai_beeld(bron, 1), 3), bron);
  verwacht_gelijk(draai_beeld(draai_beeld(bron, 2), 2), bron);
}

TEST(RichtOp, AchtOrientatiesVanDrieBijTwee) {
  // Stored 0 1 2 / 3 4 5, shown upright for each EXIF orientation.
  const std::vector<Draaigeval> gevallen = {
      {1, 3, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, 2, {2, 1, 0, 5, 4, 3}}, {3, 3, 2, {5, 4, 3, 2, 1, 0}},
      {4, 3, 2, {3, 4, 5, 0, 1, 2}}, {5, 2, 3, {0, 3, 1, 4, 2, 5}}, {6, 2, 3, {3, 0, 4, 1, 5, 2}},
      {7, 2, 3, {5, 2, 4, 1, 3, 0}}, {8, 2, 3, {2, 5, 1, 4, 0, 3}}, {0, 3, 2, {0, 1, 2, 3, 4, 5}},
      {9, 3, 2, {0, 1, 2, 3, 4, 5}},
  };
  const Beeld bron = genummerd(3, 2);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.stand);
    verwacht_gelijk(richt_op(bron, g.stand), genummerd_uit(g.breedte, g.hoogte, g.nummers));
  }
}

namespace {
// The test picture of the angle turns, 5 x 4.
Beeld hoekbeeld() {
  std::vector<Pixel> p;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      p.push_back({static_cast<std::uint8_t>((10 * x + 50 * y) % 256), static_cast<std::uint8_t>((200 - 30 * x + 7 * y) % 256),
                   static_cast<std::uint8_t>(x * y * 13), static_cast<std::uint8_t>((x + y) % 3 ? 255 : 128)});
  return maak(5, 4, p);
}
}  // namespace

TEST(DraaiOverHoek, BilineairRondHetMidden) {
  struct Geval {
    double graden;
    std::vector<Pixel> verwacht;
  };
  const Pixel W = WIT;
  const std::vector<Geval> gevallen = {
      {10.0,
       {W, {21, 182, 3, 226}, {22, 151, 3, 245}, W, W,
        W, {72, 183, 14, 225}, {73, 153, 26, 158}, {75, 122, 34, 226}, {76, 91, 37, 249},
        {122, 216, 1, 199}, {123, 185, 30, 163}, {124, 154, 54, 255}, {126, 124, 74, 255}, {127, 93, 90, 163},
        W, W, W, {177, 125, 119, 158}, W}},
      {-3.0,
       {W, W, W, {32, 107, 1, 144}, W,
        {44, 204, 1, 239}, {57, 175, 13, 249}, {69, 145, 26, 138}, {82, 116, 41, 255}, W,
        {93, 213, 0, 255}, {106, 183, 25, 138}, {119, 154, 51, 252}, {131, 124, 79, 252}, {144, 95, 108, 138},
        W, {156, 192, 36, 239}, {168, 162, 75, 255}, W, W}},
      // One degree: the last row and column stay white where the source
      // point does not lie below W - 1 and H - 1.
      {1.0,
       {W, {11, 171, 0, 251}, {20, 141, 0, 254}, W, W,
        W, {61, 178, 13, 252}, {70, 148, 26, 131}, {79, 117, 38, 252}, {89, 87, 50, 255},
        {102, 214, 0, 249}, {111, 184, 26, 131}, {120, 154, 52, 255}, {130, 124, 78, 255}, {139, 94, 103, 131},
        W, W, W, {180, 130, 117, 131}, W}},
  };
  const Beeld bron = hoekbeeld();
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.graden);
    Beeld uit = draai_over_hoek(bron, g.graden);
    EXPECT_EQ(uit.breedte, 5u);
    EXPECT_EQ(uit.hoogte, 4u);
    EXPECT_EQ(pixels(uit), g.verwacht);
  }
}

TEST(DraaiOverHoek, KleineHoekGeeftKopieEnVreemdeHoekWit) {
  const Beeld bron = hoekbeeld();
  for (double a : {0.0, 0.049, -0.049}) verwacht_gelijk(draai_over_hoek(bron, a), bron);
  for (double a : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    Beeld uit = draai_over_hoek(bron, a);
    EXPECT_EQ(pixels(uit), std::vector<Pixel>(20, WIT));
  }
  Beeld leeg = draai_over_hoek(maak(0, 3, {}), 10.0);
  EXPECT_EQ(leeg.breedte, 0u);
  EXPECT_TRUE(leeg.pixels.empty());
  // One pixel wide: no source point lies below W - 1.
  EXPECT_EQ(pixels(draai_over_hoek(genummerd(1, 3), 5.0)), std::vector<Pixel>(3, WIT));
}

TEST(VerkleinBeeld, NaasteBuurNaarLangsteZijde) {
  struct Geval {
    std::uint32_t breedte, hoogte, max;
    std::uint32_t nieuwe_breedte, nieuwe_hoogte;
  };
  for (const Geval& g : std::vector<Geval>{
           {4000, 3000, 1000, 1000, 750},
           {4000, 3000, 5000, 4000, 3000},
           {4000, 3000, 4000, 4000, 3000},
           {1, 5000, 100, 1, 100},
           {300, 7, 10, 10, 1},
           {30, 20, 0, 1, 1},
           {0, 5, 2, 0, 5},
       }) {
    SCOPED_TRACE(testing::Message() << g.breedte << "x" << g.hoogte << " naar " << g.max);
    Beeld bron = *wit_beeld(g.breedte, g.hoogte);
    if (bron.pixels.size() > 4) bron.pixels[4] = 7;
    Beeld uit = verklein_beeld(bron, g.max);
    EXPECT_EQ(uit.breedte, g.nieuwe_breedte);
    EXPECT_EQ(uit.hoogte, g.nieuwe_hoogte);
    EXPECT_EQ(uit.pixels.size(), 4ull * g.nieuwe_breedte * g.nieuwe_hoogte);
    if (g.max >= std::max(g.breedte, g.hoogte)) {
      EXPECT_EQ(uit.pixels, bron.pixels);
    }
  }
  // Sampling: source columns trunc(i / f) with f = 2 / 5.
  verwacht_gelijk(verklein_beeld(genummerd(5, 1), 2), genummerd_uit(2, 1, {0, 2}));
  // 6 x 4 to 3: f = 0.5, every second pixel of every second row.
  verwacht_gelijk(verklein_beeld(genummerd(6, 4), 3), genummerd_uit(3, 2, {0, 2, 4, 12, 14, 16}));
}

TEST(VergrootBeeld, TweeKeerZoGrootBilineair) {
  struct Geval {
    std::uint32_t breedte, hoogte;
    std::vector<std::uint8_t> bron;
    std::vector<std::uint8_t> verwacht;  // blue bytes of the result
  };
  const std::vector<Geval> gevallen = {
      {1, 1, {77}, {77, 77, 77, 77}},
      {2, 1, {0, 100}, {0, 50, 100, 100, 0, 50, 100, 100}},
      // 50.5 rounds away from zero.
      {2, 1, {0, 101}, {0, 51, 101, 101, 0, 51, 101, 101}},
      {2, 2, {0, 100, 200, 40},
       {0, 50, 100, 100,
        100, 85, 70, 70,
        200, 120, 40, 40,
        200, 120, 40, 40}},
  };
  for (const auto& g : gevallen) {
    std::vector<Pixel> p;
    for (auto v : g.bron) p.push_back({v, v, 9, 255});
    Beeld uit = vergroot_beeld(maak(g.breedte, g.hoogte, p));
    ASSERT_EQ(uit.breedte, 2 * g.breedte);
    ASSERT_EQ(uit.hoogte, 2 * g.hoogte);
    std::vector<std::uint8_t> blauw;
    for (const Pixel& q : pixels(uit)) {
      blauw.push_back(q[0]);
      EXPECT_EQ(q[1], q[0]);
      EXPECT_EQ(q[2], 9);
      EXPECT_EQ(q[3], 255);
    }
    EXPECT_EQ(blauw, g.verwacht);
  }
  EXPECT_TRUE(vergroot_beeld(Beeld{}).pixels.empty());
}

TEST(GrijsBeeld, RektTweedeTotZestigstePercentiel) {
  struct Geval {
    const char* naam;
    std::vector<std::pair<int, std::uint8_t>> grijs;  // count, grey value
    std::vector<std::uint8_t> verwacht;                // per group
  };
  const std::vector<Geval> gevallen = {
      // lo = 10 (2nd percentile), hi = 100 (60th): range 90; 55 gives 127.5, cut to 127.
      {"verdeeld", {{2, 10}, {1, 55}, {57, 100}, {40, 200}}, {0, 127, 255, 255}},
      {"donker onder lo", {{1, 0}, {2, 10}, {57, 100}, {40, 200}}, {0, 0, 255, 255}},
      // A blank page stays white, a uniformly grey one keeps its grey.
      {"leeg wit", {{50, 255}}, {255}},
      {"egaal grijs", {{50, 128}}, {128}},
      // A white page with a speck: no spread, so nothing is stretched.
      {"wit met stipje", {{1, 0}, {99, 255}}, {0, 255}},
      // A note with little on it, on paper with noise: the darkest 2 % is
      // paper (232; paper from 246 - 3 x 6 = 228 up), so the ink is the
      // darkest 0.2 % (40), and the paper stays light instead of black.
      {"ijl op ruizend papier", {{3, 40}, {17, 232}, {280, 246}, {700, 252}}, {0, 230, 247, 255}},
      // Small print on worn paper: the darkest 2 % is the grain and the
      // letters' blurred edges (222), which would become black and the
      // paper dark grey; the stretch reaches no higher than 16 times the
      // paper's spread below its 60th percentile (252 - 16 x 6 = 156).
      {"kleine letters op ruizend papier", {{10, 60}, {15, 222}, {275, 246}, {700, 252}}, {0, 175, 239, 255}},
      // Only paper, with noise: nothing is stretched.
      {"alleen ruizend papier", {{20, 232}, {280, 246}, {700, 252}}, {232, 246, 252}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::vector<Pixel> p;
    for (auto [aantal, v] : g.grijs)
      for (int i = 0; i < aantal; ++i) p.push_back({v, v, v, 17});
    Beeld uit = grijs_beeld(maak(static_cast<std::uint32_t>(p.size()), 1, p));
    auto q = pixels(uit);
    std::size_t i = 0;
    for (std::size_t groep = 0; groep < g.grijs.size(); ++groep) {
      for (int k = 0; k < g.grijs[groep].first; ++k, ++i) {
        EXPECT_EQ(q[i], (Pixel{g.verwacht[groep], g.verwacht[groep], g.verwacht[groep], 255})) << i;
      }
    }
  }
}

TEST(GrijsBeeld, GewogenGrijswaarde) {
  // (29 blue + 150 green + 77 red) >> 8, one pixel per colour; the others
  // spread the histogram: lo = 0, hi = 255 leaves the values unchanged.
  std::vector<Pixel> p = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 255}};
  for (int i = 0; i < 60; ++i) p.push_back({0, 0, 0, 255});
  for (int i = 0; i < 60; ++i) p.push_back({255, 255, 255, 255});
  auto q = pixels(grijs_beeld(maak(static_cast<std::uint32_t>(p.size()), 1, p)));
  EXPECT_EQ(q[0][0], 28);
  EXPECT_EQ(q[1][0], 149);
  EXPECT_EQ(q[2][0], 76);
  EXPECT_EQ(q[3][0], (29 * 10 + 150 * 20 + 77 * 30) >> 8);
}

// A phone's photo in poor light: a page of thin and thick strokes on a
// darker table, lit from one side, with grain. The copy for recognition has
// white paper and a white table wherever no stroke is near, and every stroke
// dark, thin ones too.
TEST(KorrelvrijBeeld, PapierEnTafelWitInktDonker) {
  Beeld pagina{std::vector<std::uint8_t>(800 * 1100 * 4, 255), 800, 1100};
  struct Streep {
    std::uint32_t x, y, b, h;
  };
  // A heading's stroke, a letter's, a thin line's, and one far right in the dim light.
  const Streep strepen[] = {{100, 100, 8, 60}, {100, 300, 3, 24}, {100, 500, 400, 2}, {700, 800, 3, 24}};
  for (const Streep& s : strepen)
    for (std::uint32_t y = s.y; y < s.y + s.h; ++y)
      for (std::uint32_t x = s.x; x < s.x + s.b; ++x)
        for (int k = 0; k < 3; ++k) pagina.pixels[(static_cast<std::size_t>(y) * 800 + x) * 4 + k] = 30;
  const std::uint32_t rand = 40;  // korrelige_foto's table: 5 % of the width
  const Beeld foto = korrelige_foto(pagina);
  const Beeld glad = korrelvrij_beeld(foto);
  ASSERT_EQ(glad.breedte, foto.breedte);
  ASSERT_EQ(glad.hoogte, foto.hoogte);
  auto grijs = [&](std::uint32_t x, std::uint32_t y) {
    return glad.pixels[(static_cast<std::size_t>(y) * glad.breedte + x) * 4];
  };
  auto bij_streep = [&](std::uint32_t x, std::uint32_t y) {
    for (const Streep& s : strepen)
      if (x + 40 >= s.x + rand && x < s.x + rand + s.b + 40 && y + 40 >= s.y + rand && y < s.y + rand + s.h + 40)
        return true;
    return false;
  };
  auto bij_rand = [&](std::uint32_t x, std::uint32_t y) {
    auto dichtbij = [](std::uint32_t a, std::uint32_t grens) { return a + 30 >= grens && a < grens + 30; };
    return dichtbij(x, rand) || dichtbij(x, rand + 800) || dichtbij(y, rand) || dichtbij(y, rand + 1100);
  };
  std::size_t vlekken = 0;
  for (std::uint32_t y = 0; y < glad.hoogte; ++y)
    for (std::uint32_t x = 0; x < glad.breedte; ++x)
      if (!bij_streep(x, y) && !bij_rand(x, y) && grijs(x, y) < 128) ++vlekken;
  EXPECT_EQ(vlekken, 0u);
  for (const Streep& s : strepen) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    EXPECT_LT(grijs(rand + s.x + s.b / 2, rand + s.y + s.h / 2), 64);
  }
  EXPECT_TRUE(korrelvrij_beeld(Beeld{}).pixels.empty());
}

TEST(MaakOndoorzichtig, MengtOpWit) {
  Beeld b = maak(4, 1, {{0, 0, 255, 255}, {0, 0, 255, 0}, {255, 0, 0, 128}, {30, 20, 10, 51}});
  maak_ondoorzichtig(b);
  EXPECT_EQ(pixels(b), (std::vector<Pixel>{{0, 0, 255, 255},
                                           {255, 255, 255, 255},
                                           {255, 127, 127, 255},
                                           {(30 * 51 + 255 * 204) / 255, (20 * 51 + 255 * 204) / 255,
                                            (10 * 51 + 255 * 204) / 255, 255}}));
}

TEST(Beeldmaat, GrensVanHonderdMiljoenBeeldpunten) {
  EXPECT_TRUE(beeldmaat_toegestaan(10000, 10000));
  EXPECT_TRUE(beeldmaat_toegestaan(0, 0));
  EXPECT_FALSE(beeldmaat_toegestaan(10000, 10001));
  EXPECT_FALSE(beeldmaat_toegestaan(100000, 100000));
  EXPECT_FALSE(beeldmaat_toegestaan(0x1'0000'0000ull, 1));
  // 65536 x 65536 x 4 is 0 in 32 bits.
  EXPECT_FALSE(beeldmaat_toegestaan(65536, 65536));
  EXPECT_FALSE(wit_beeld(100000, 100000).has_value());
  EXPECT_FALSE(wit_beeld(65536, 65536).has_value());
  auto wit = wit_beeld(3, 2);
  ASSERT_TRUE(wit);
  EXPECT_EQ(pixels(*wit), std::vector<Pixel>(6, WIT));
}

// The refusal of a picture reaches the user in the language of the program.
TEST(Beeldmaat, TeGrootInDeTaalVanDeGebruiker) {
  const bool was = taal_engels();
  const struct {
    bool engels;
    std::string een, samen;
  } gevallen[] = {
      {true, "The picture is too large: 100000 x 2 pixels (at most 100000000).",
       "The pictures in the file are too large together (at most 400000000 pixels)."},
      {false, "De afbeelding is te groot: 100000 x 2 beeldpunten (hoogstens 100000000).",
       "De afbeeldingen in het bestand zijn samen te groot (hoogstens 400000000 beeldpunten)."},
  };
  for (const auto& g : gevallen) {
    zet_taal_engels(g.engels);
    EXPECT_EQ(beeld_te_groot_tekst(100000, 2), g.een);
    EXPECT_EQ(beelden_samen_te_groot_tekst(), g.samen);
  }
  zet_taal_engels(was);
}

TEST(Beeldmaat, OngeldigeRecordsGevenLeegBeeld) {
  // Sizes that do not match the buffer, or pass the cap, never reach memory.
  std::vector<Beeld> ongeldig = {maak(100000, 100000, {}), maak(65536, 65536, {}), maak(3, 2, {WIT})};
  for (const Beeld& b : ongeldig) {
    EXPECT_FALSE(is_geldig_beeld(b));
    EXPECT_TRUE(draai_beeld(b, 0).pixels.empty());
    EXPECT_TRUE(draai_beeld(b, 1).pixels.empty());
    EXPECT_TRUE(draai_over_hoek(b, 3).pixels.empty());
    EXPECT_TRUE(verklein_beeld(b, 10).pixels.empty());
    EXPECT_TRUE(vergroot_beeld(b).pixels.empty());
    EXPECT_TRUE(grijs_beeld(b).pixels.empty());
    EXPECT_TRUE(richt_op(b, 6).pixels.empty());
  }
}

TEST(Beeldmaat, VergrotenVoorbijDeGrensGeeftLeegBeeld) {
  // 5001 x 5000 is allowed; twice that in each direction is not.
  Beeld groot = *wit_beeld(5001, 5000);
  Beeld uit = vergroot_beeld(groot);
  EXPECT_EQ(uit.breedte, 0u);
  EXPECT_TRUE(uit.pixels.empty());
}
