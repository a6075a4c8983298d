// The row walk the two bull's-eye searches (Aztec and MaxiCode) share: a
// row's runs against the thresholds of its blocks, and the candidates each
// search finds in one walk for both the same as in a walk of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "codes/aztec_zoeker.h"
#include "codes/binariseren.h"
#include "codes/maxicode_zoeker.h"
#include "codes/roos.h"
#include "tests/codes/codebeelden.h"

namespace {

// A row split pixel by pixel, the plain way.
Rijruns roos_runs_pixelsgewijs(const Grijsbeeld& g, const Drempelkaart& d, int y) {
  Rijruns r;
  r.y = y;
  bool kleur = false;
  for (std::uint32_t x = 0; x < g.breedte; ++x) {
    const bool k = g.op(x, std::uint32_t(y)) < d.bij(x, std::uint32_t(y));
    if (x == 0 || k != kleur) {
      if (x == 0) r.eerste_donker = k;
      r.runs.push_back(0);
      r.begin.push_back(int(x));
      kleur = k;
    }
    ++r.runs.back();
  }
  return r;
}

// A picture of one grey value with thresholds of its own per block.
struct RoosRij {
  Grijsbeeld g;
  Drempelkaart d;
};

RoosRij roos_rij(std::vector<std::uint8_t> pixels, std::vector<std::uint8_t> drempels) {
  RoosRij r;
  r.g.breedte = std::uint32_t(pixels.size());
  r.g.hoogte = 1;
  r.g.pixels = std::move(pixels);
  r.d.kolommen = std::uint32_t(drempels.size());
  r.d.rijen = 1;
  r.d.waarden = std::move(drempels);
  return r;
}

void roos_vergelijk_rij(const Grijsbeeld& g, const Drempelkaart& d, int y, const std::string& wat) {
  const Drempelbeeld b{g, d};
  Rijruns snel;
  snel.runs = {7, 7};  // what a row before left behind
  snel.begin = {0, 7};
  rij_in_runs(b, y, snel);
  const Rijruns traag = roos_runs_pixelsgewijs(g, d, y);
  EXPECT_EQ(snel.y, y) << wat;
  EXPECT_EQ(snel.eerste_donker, traag.eerste_donker) << wat;
  EXPECT_EQ(snel.runs, traag.runs) << wat;
  EXPECT_EQ(snel.begin, traag.begin) << wat;
}

}  // namespace

TEST(Roos, RijInRunsGelijkAanPixelsgewijs) {
  struct Geval {
    const char* wat;
    RoosRij rij;
  } gevallen[] = {
      {"one pixel, dark", roos_rij({10}, {128})},
      {"one pixel, light", roos_rij({200}, {128})},
      {"all dark over blocks", roos_rij(std::vector<std::uint8_t>(19, 0), {50, 50, 50})},
      {"every pixel its own run", roos_rij({0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0}, {128, 128})},
      // One grey value against thresholds that change per block: runs of
      // exactly one block, the last one short.
      {"the thresholds make the runs", roos_rij(std::vector<std::uint8_t>(27, 100), {90, 110, 90, 110})},
      {"equal to the threshold is light", roos_rij({128, 127, 128, 129, 127}, {128})},
  };
  for (const auto& c : gevallen) roos_vergelijk_rij(c.rij.g, c.rij.d, 0, c.wat);
  // Rows of photographs, against their own thresholds.
  for (const char* naam : {"foto_aztec.jpg", "foto_maxi.jpg"}) {
    const Grijsbeeld g = grijs_codebeeld(naam);
    const Binair bin = binariseer(g);
    for (std::uint32_t y = 0; y < g.hoogte; y += 37) roos_vergelijk_rij(g, bin.drempels, int(y), naam);
  }
}

// The walk for both searches finds for each the candidates its own walk
// finds, in the same order, also where one search has all it wants long
// before the other (a page of small bull's-eyes).
TEST(Roos, EenWalkVoorBeideZoekers) {
  Grijsbeeld vol;
  vol.breedte = 640;
  vol.hoogte = 480;
  vol.pixels.assign(std::size_t(vol.breedte) * vol.hoogte, 255);
  // Targets of square rings two pixels wide: dark, light, dark, light, dark.
  for (std::uint32_t y = 0; y < vol.hoogte; ++y)
    for (std::uint32_t x = 0; x < vol.breedte; ++x) {
      const int u = int(x % 24) - 11, v = int(y % 24) - 11;
      const int ring = std::max(std::abs(u), std::abs(v)) / 2;
      if (ring <= 4 && ring % 2 == 0) vol.pixels[std::size_t(y) * vol.breedte + x] = 0;
    }
  struct Geval {
    std::string wat;
    Grijsbeeld beeld;
  } gevallen[] = {
      {"aztec_vol.png", grijs_codebeeld("aztec_vol.png")},
      {"foto_aztec.jpg", grijs_codebeeld("foto_aztec.jpg")},
      {"foto_maxi.jpg", grijs_codebeeld("foto_maxi.jpg")},
      {"maxi_modus2.png", grijs_codebeeld("maxi_modus2.png")},
      {"a page of targets", vol},
  };
  bool een_vol = false;
  for (const auto& c : gevallen)
    for (bool harder : {false, true}) {
      const Binair bin = binariseer(c.beeld);
      const Drempelbeeld b{c.beeld, bin.drempels};
      std::vector<AztecKandidaat> aztec, aztec_los;
      std::vector<MaxicodeKandidaat> maxi, maxi_los;
      rozen_per_rij(
          b, harder, [&](const Rijruns& r) { return aztec_kandidaten_in_rij(b, r, aztec); },
          [&](const Rijruns& r) { return maxicode_kandidaten_in_rij(b, r, maxi); });
      rozen_per_rij(b, harder, [&](const Rijruns& r) { return aztec_kandidaten_in_rij(b, r, aztec_los); });
      rozen_per_rij(b, harder, [&](const Rijruns& r) { return maxicode_kandidaten_in_rij(b, r, maxi_los); });
      const std::string wat = c.wat + (harder ? ", harder" : "");
      EXPECT_FALSE(aztec.empty()) << wat;
      ASSERT_EQ(aztec.size(), aztec_los.size()) << wat;
      for (std::size_t i = 0; i < aztec.size(); ++i) {
        EXPECT_EQ(aztec[i].midden.x, aztec_los[i].midden.x) << wat;
        EXPECT_EQ(aztec[i].midden.y, aztec_los[i].midden.y) << wat;
        EXPECT_EQ(aztec[i].module, aztec_los[i].module) << wat;
      }
      ASSERT_EQ(maxi.size(), maxi_los.size()) << wat;
      for (std::size_t i = 0; i < maxi.size(); ++i) {
        EXPECT_EQ(maxi[i].midden.x, maxi_los[i].midden.x) << wat;
        EXPECT_EQ(maxi[i].midden.y, maxi_los[i].midden.y) << wat;
        EXPECT_EQ(maxi[i].ring, maxi_los[i].ring) << wat;
      }
      if (aztec.size() >= 400 || maxi.size() >= 300) een_vol = true;
    }
  EXPECT_TRUE(een_vol);
}

namespace {

// A ray walked point by point the plain way, every point's colour looked
// up afresh.
std::vector<double> straal_pixelsgewijs(const Drempelbeeld& b, Punt m, double dx, double dy, double r0, double max,
                                        int tot, bool kleur, bool midden_binnen) {
  std::vector<double> uit;
  for (double r = r0; r < max && int(uit.size()) < tot; r += 0.25) {
    const double px = m.x + r * dx, py = m.y + r * dy;
    const bool binnen = px >= 0 && py >= 0 && b.binnen(int(px), int(py));
    const bool d = binnen && b.donker(int(px), int(py));
    if (d != kleur) {
      uit.push_back(r - 0.125);
      kleur = d;
    }
    if (!binnen && midden_binnen) break;
  }
  return uit;
}

}  // namespace

// The changes along a ray, each pixel's colour looked up once, against the
// plain walk, and the same from the colours the binarisation worked out: rays across a photograph's rings in every direction, rays that
// leave the picture, start left of or above it (between -1 and 0, where a
// cast rounds towards the picture) or stop at the number asked for.
TEST(Roos, StraalOvergangenAlsLossePunten) {
  const Grijsbeeld g = grijs_codebeeld("foto_aztec.jpg");
  const Binair bin = binariseer(g);
  const Drempelbeeld b{g, bin.drempels};
  std::vector<std::uint8_t> kleuren = bin.beeld.pixels;
  for (std::size_t i = 0; i < kleuren.size(); i += 3) kleuren[i] *= 2;
  const Drempelbeeld gemarkeerd{g, bin.drempels, kleuren.data()};
  for (int y = -1; y <= int(g.hoogte); ++y)
    for (int x = -1; x <= int(g.breedte); ++x) ASSERT_EQ(gemarkeerd.donker(x, y), b.donker(x, y)) << x << " " << y;
  const double w = g.breedte, h = g.hoogte;
  struct Geval {
    const char* wat;
    Punt m;
    double r0, max;
    int tot;
    bool kleur;
  } gevallen[] = {
      {"middle, six changes", {w / 2, h / 2}, 0.5, 60, 6, true},
      {"middle, light start, many changes", {w / 2 + 0.3, h / 2 - 0.7}, 0, 400, 1000, false},
      {"near the left edge, out of it", {3.2, h / 2}, 0, 80, 1000, false},
      {"from left of the picture", {-0.6, h / 3}, 0, 80, 1000, false},
      {"from above the picture", {w / 3, -0.4}, 0.25, 80, 1000, true},
      {"from far outside", {-50, -50}, 0, 400, 1000, false},
      {"none asked", {w / 2, h / 2}, 0, 60, 0, false},
  };
  for (const auto& c : gevallen)
    for (int s = 0; s < 48; ++s) {
      const double hoek = 2 * 3.14159265358979323846 * (s + 0.5) / 48, dx = std::cos(hoek), dy = std::sin(hoek);
      const bool binnen = c.m.x >= 0 && c.m.y >= 0 && b.binnen(int(c.m.x), int(c.m.y));
      std::vector<double> snel(std::size_t(std::max(c.tot, 0)) + 1, -1.0);
      const int n = straal_overgangen(b, c.m, dx, dy, c.r0, c.max, c.tot, c.kleur, binnen, snel.data());
      snel.resize(std::size_t(n));
      EXPECT_EQ(snel, straal_pixelsgewijs(b, c.m, dx, dy, c.r0, c.max, c.tot, c.kleur, binnen)) << c.wat << " " << s;
      // The same with the colours the binarisation worked out (dark pixels
      // marked otherwise than 1 too, as the Data Matrix search leaves them).
      std::vector<double> met_kleuren(snel.size() + 1, -1.0);
      const int k = straal_overgangen(gemarkeerd, c.m, dx, dy, c.r0, c.max, c.tot, c.kleur, binnen, met_kleuren.data());
      met_kleuren.resize(std::size_t(k));
      EXPECT_EQ(met_kleuren, snel) << c.wat << " " << s;
    }
}
