// The QR search's row changes and alignment search: the changes kept per
// row, and where a place falls among them, against a plain walk along the
// row, and the alignment pattern found
// from them against a plain search that splits each row of the window on
// its own, on pictures of random modules with alignment patterns in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "codes/qr_zoeker.h"

namespace {

// Random modules of a few pixels with some alignment patterns (5 x 5
// modules: dark ring, light ring, dark centre) drawn over them; dark pixels
// get values other than 1 too, as any non-zero value is dark.
Bitbeeld proefbeeld(std::uint32_t zaad, std::uint32_t breedte, std::uint32_t hoogte, int module) {
  std::mt19937 rng(zaad);
  Bitbeeld b;
  b.breedte = breedte, b.hoogte = hoogte;
  b.pixels.assign(std::size_t(breedte) * hoogte, 0);
  const std::uint8_t donker[] = {1, 255, 7};
  auto zet = [&](int x, int y, bool zwart) {
    if (x < 0 || y < 0 || x >= int(breedte) || y >= int(hoogte)) return;
    b.pixels[std::size_t(y) * breedte + std::size_t(x)] = zwart ? donker[rng() % 3] : 0;
  };
  for (int my = 0; my * module < int(hoogte); ++my)
    for (int mx = 0; mx * module < int(breedte); ++mx) {
      const bool zwart = rng() % 2 == 0;
      for (int y = 0; y < module; ++y)
        for (int x = 0; x < module; ++x) zet(mx * module + x, my * module + y, zwart);
    }
  for (int k = 0; k < 6; ++k) {
    const int ox = int(rng() % breedte) - 2 * module, oy = int(rng() % hoogte) - 2 * module;
    for (int y = 0; y < 5 * module; ++y)
      for (int x = 0; x < 5 * module; ++x) {
        const int ring = std::max(std::abs(x / module - 2), std::abs(y / module - 2));
        zet(ox + x, oy + y, ring != 1);
      }
  }
  return b;
}

// The search as a plain walk: each row of the window split into runs.
std::optional<Punt> uitlijning_los(const Bitbeeld& b, Punt verwacht, double module, double straal) {
  int x0 = std::max(0, int(verwacht.x - straal)), x1 = std::min(int(b.breedte) - 1, int(verwacht.x + straal));
  int y0 = std::max(0, int(verwacht.y - straal)), y1 = std::min(int(b.hoogte) - 1, int(verwacht.y + straal));
  if (x1 - x0 < 3 || y1 - y0 < 3) return std::nullopt;
  auto past = [&](int r) { return std::fabs(r - module) < 0.75 * module + 0.5; };
  std::optional<Punt> beste;
  double beste_afstand = 1e18;
  for (int y = y0; y <= y1; ++y) {
    std::vector<std::pair<int, int>> runs;
    bool kleur = b.zwart(x0, y);
    int start = x0;
    for (int x = x0 + 1; x <= x1 + 1; ++x) {
      const bool k = x <= x1 ? b.zwart(x, y) : !kleur;
      if (k != kleur) runs.push_back({start, x - start}), start = x, kleur = k;
    }
    for (std::size_t i = 2; i + 2 < runs.size(); ++i) {
      if ((i % 2 == 0) != b.zwart(x0, y)) continue;
      if (!past(runs[i].second) || !past(runs[i - 1].second) || !past(runs[i + 1].second)) continue;
      const int x = runs[i].first + runs[i].second / 2;
      if (!b.zwart(x, y)) continue;
      const int max = int(module * 3) + 2;
      int boven = 0, onder = 0;
      while (b.zwart(x, y - boven - 1) && boven < max) ++boven;
      while (b.zwart(x, y + onder + 1) && onder < max) ++onder;
      if (!past(boven + onder + 1)) continue;
      int lb = 0, lo = 0;
      while (!b.zwart(x, y - boven - 1 - lb) && lb < max && y - boven - 1 - lb >= 0) ++lb;
      while (!b.zwart(x, y + onder + 1 + lo) && lo < max && y + onder + 1 + lo < int(b.hoogte)) ++lo;
      if (!past(lb) || !past(lo) || !b.zwart(x, y - boven - 1 - lb) || !b.zwart(x, y + onder + 1 + lo)) continue;
      const Punt c{runs[i].first + runs[i].second / 2.0, y + 0.5 + (onder - boven) / 2.0};
      const double a = std::hypot(c.x - verwacht.x, c.y - verwacht.y);
      if (a < beste_afstand) beste_afstand = a, beste = c;
    }
  }
  return beste;
}

TEST(QrZoeker, RijOvergangenAlsLosseWandeling) {
  for (std::uint32_t breedte : {1u, 7u, 8u, 9u, 16u, 17u, 61u}) {
    const Bitbeeld b = proefbeeld(breedte, breedte, 12, 1 + int(breedte % 4));
    Bitrijen rijen = bitrijen_van(b);
    for (std::uint32_t y = 0; y < b.hoogte; ++y) {
      std::vector<std::uint32_t> los;
      for (std::uint32_t x = 1; x < b.breedte; ++x)
        if (b.zwart(int(x), int(y)) != b.zwart(int(x) - 1, int(y))) los.push_back(x);
      const auto gedeeld = rij_overgangen(rijen, y);
      EXPECT_EQ(std::vector<std::uint32_t>(gedeeld.begin(), gedeeld.end()), los) << breedte << " " << y;
      // Asked again, the same kept changes.
      EXPECT_EQ(rij_overgangen(rijen, y).data(), gedeeld.data());
      for (std::uint32_t x = 0; x < b.breedte; ++x) {
        std::size_t na = 0;
        while (na < los.size() && los[na] <= x) ++na;
        EXPECT_EQ(eerste_overgang_na(rijen, y, x), na) << breedte << " " << y << " " << x;
      }
    }
  }
}

TEST(QrZoeker, UitlijningAlsLosseRijen) {
  int gevonden = 0;
  for (std::uint32_t zaad = 1; zaad <= 6; ++zaad) {
    const int module = 2 + int(zaad % 4);
    const Bitbeeld b = proefbeeld(zaad, 150 + zaad * 13, 120 + zaad * 7, module);
    Bitrijen rijen = bitrijen_van(b);
    std::mt19937 rng(zaad * 77);
    for (int k = 0; k < 60; ++k) {
      // Windows inside, across the edges and wholly outside the picture.
      const Punt verwacht{double(int(rng() % 200) - 25) + 0.25 * (rng() % 4),
                          double(int(rng() % 170) - 25) + 0.25 * (rng() % 4)};
      const double straal = module * (k % 3 == 0 ? 10.0 : k % 3 == 1 ? 6.0 : 2.5);
      const auto los = uitlijning_los(b, verwacht, module, straal);
      const auto gedeeld = zoek_uitlijning(rijen, verwacht, module, straal);
      ASSERT_EQ(los.has_value(), gedeeld.has_value()) << zaad << " " << k;
      if (!los) continue;
      ++gevonden;
      EXPECT_EQ(los->x, gedeeld->x) << zaad << " " << k;
      EXPECT_EQ(los->y, gedeeld->y) << zaad << " " << k;
    }
  }
  // The pictures hold patterns enough for the comparison to mean something.
  EXPECT_GT(gevonden, 40);
}

// The search that keeps what a wider window held answers as the search of
// the window itself, whether it reads anew or from what it kept: windows
// near one place (the versions of one candidate), of another radius, at
// the picture's edges, and a module size of its own.
TEST(QrZoeker, UitlijningUitBewaardVenster) {
  int gevonden = 0, bewaard = 0;
  for (std::uint32_t zaad = 1; zaad <= 6; ++zaad) {
    const int module = 2 + int(zaad % 4);
    const Bitbeeld b = proefbeeld(zaad, 150 + zaad * 13, 120 + zaad * 7, module);
    Bitrijen rijen = bitrijen_van(b);
    Uitlijningen bekend;
    std::mt19937 rng(zaad * 91);
    Punt plek;
    for (int k = 0; k < 80; ++k) {
      // A new place now and then, else a step of at most a module from it.
      if (k % 8 == 0)
        plek = {double(int(rng() % 200) - 25) + 0.25 * (rng() % 4), double(int(rng() % 170) - 25) + 0.25 * (rng() % 4)};
      const Punt verwacht{plek.x + module * (int(rng() % 9) - 4) / 4.0, plek.y + module * (int(rng() % 9) - 4) / 4.0};
      const double straal = module * (k % 3 == 0 ? 10.0 : k % 3 == 1 ? 6.0 : 2.5);
      // A module size now and then that differs from the one kept.
      const double m = k % 11 == 5 ? module + 0.5 : module;
      // (The window cut at the picture's edges, as the search cuts it.)
      const bool gedekt = bekend.module == m && bekend.x0 <= std::max(0, int(verwacht.x - straal)) &&
                          bekend.x1 >= std::min(int(b.breedte) - 1, int(verwacht.x + straal)) &&
                          bekend.y0 <= std::max(0, int(verwacht.y - straal)) &&
                          bekend.y1 >= std::min(int(b.hoogte) - 1, int(verwacht.y + straal));
      bewaard += gedekt;
      const auto los = uitlijning_los(b, verwacht, m, straal);
      const auto uit_bewaard = zoek_uitlijning(rijen, bekend, verwacht, m, straal, k % 5 == 0 ? 0.0 : 5.0 * module + 2);
      ASSERT_EQ(los.has_value(), uit_bewaard.has_value()) << zaad << " " << k;
      if (!los) continue;
      ++gevonden;
      EXPECT_EQ(los->x, uit_bewaard->x) << zaad << " " << k;
      EXPECT_EQ(los->y, uit_bewaard->y) << zaad << " " << k;
    }
  }
  // Enough patterns, and enough answers taken from what was kept, for the
  // comparison to mean something.
  EXPECT_GT(gevonden, 40);
  EXPECT_GT(bewaard, 60);
}

// A map from three chance finders may put a point far outside the picture,
// or nowhere at all: such a point is light, never an overflow.
TEST(QrZoeker, PuntVerBuitenHetBeeldIsLicht) {
  Bitbeeld b;
  b.breedte = 4, b.hoogte = 3;
  b.pixels.assign(12, 1);
  const double ver = 1e300;
  for (Punt p : {Punt{ver, 1}, Punt{1, -ver}, Punt{-0.5, 1}, Punt{4.0, 1}, Punt{1, 3.0}, Punt{std::nan(""), 1},
                 Punt{1, -std::numeric_limits<double>::infinity()}})
    EXPECT_FALSE(zwart_bij(b, p)) << p.x << "," << p.y;
  EXPECT_TRUE(zwart_bij(b, {0, 0}));
  EXPECT_TRUE(zwart_bij(b, {3.99, 2.99}));
}

}  // namespace

// A finder pattern wherever its runs begin and end along the row (before,
// on and after the borders of eight pixels the row is walked in, at the
// row's start and against its end), its dark pixels of any non-zero value:
// found at its centre, with its module size.
TEST(QrZoeker, VinderOpElkePlekInDeRij) {
  const std::uint8_t donker[] = {1, 255, 7};
  for (int module = 1; module <= 3; ++module)
    for (int links = 0; links < 10; ++links)
      for (int rechts : {0, 1, 5, 9}) {
        const int zijde = 7 * module;
        Bitbeeld b;
        b.breedte = std::uint32_t(links + zijde + rechts), b.hoogte = std::uint32_t(zijde + 4);
        b.pixels.assign(std::size_t(b.breedte) * b.hoogte, 0);
        int n = 0;
        for (int y = 0; y < zijde; ++y)
          for (int x = 0; x < zijde; ++x) {
            const int ring = std::max(std::abs(x / module - 3), std::abs(y / module - 3));
            if (ring != 2) b.pixels[std::size_t(y + 2) * b.breedte + std::size_t(links + x)] = donker[n++ % 3];
          }
        const auto vinders = zoek_vinderpatronen(b, 1);
        const Punt midden{links + zijde / 2.0, 2 + zijde / 2.0};
        const bool gevonden = std::any_of(vinders.begin(), vinders.end(), [&](const Vinderpatroon& v) {
          return std::hypot(v.midden.x - midden.x, v.midden.y - midden.y) < 1 && std::fabs(v.module - module) < 0.5;
        });
        EXPECT_TRUE(gevonden) << module << " " << links << " " << rechts;
      }
}
