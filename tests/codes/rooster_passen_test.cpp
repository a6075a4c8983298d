// A map set right against the modules whose colour is known: from a map
// that drifts (shifted, too large, one corner off), the corners come back
// to within a fraction of a module of where the symbol lies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "codes/binariseren.h"
#include "codes/rooster_passen.h"

namespace {

constexpr int ZIJDE = 25;  // modules a side
constexpr double MODULE = 4.0;

bool patroon(int x, int y) { return (x * 7 + y * 3 + (x * y) % 4) % 5 < 2; }

// The symbol drawn through a perspective map with four samples a pixel,
// in low contrast on a light page with a margin; the module-to-picture map
// it used.
struct Getekend {
  Grijsbeeld g;
  Perspectief kaart;
};

Getekend teken() {
  const std::array<Punt, 4> van{Punt{0, 0}, Punt{ZIJDE, 0}, Punt{ZIJDE, ZIJDE}, Punt{0, ZIJDE}};
  const std::array<Punt, 4> naar{Punt{30.3, 22.7}, Punt{30.3 + ZIJDE * MODULE, 26.1},
                                 Punt{27.9 + ZIJDE * MODULE * 1.02, 24.4 + ZIJDE * MODULE},
                                 Punt{33.2, 20.5 + ZIJDE * MODULE * 0.98}};
  Getekend t;
  t.kaart = *perspectief_tussen(std::span<const Punt, 4>(van), std::span<const Punt, 4>(naar));
  const auto terug = *perspectief_tussen(std::span<const Punt, 4>(naar), std::span<const Punt, 4>(van));
  t.g.breedte = t.g.hoogte = 170;
  t.g.pixels.assign(std::size_t(t.g.breedte) * t.g.hoogte, 235);
  for (std::uint32_t y = 0; y < t.g.hoogte; ++y)
    for (std::uint32_t x = 0; x < t.g.breedte; ++x) {
      int donker = 0;
      for (double dy : {0.25, 0.75})
        for (double dx : {0.25, 0.75}) {
          const Punt m = terug.naar(x + dx, y + dy);
          if (m.x >= 0 && m.y >= 0 && m.x < ZIJDE && m.y < ZIJDE && patroon(int(m.x), int(m.y))) ++donker;
        }
      t.g.pixels[std::size_t(y) * t.g.breedte + x] = std::uint8_t(180 - donker * 20);
    }
  // Blurred a little, as a lens does: a module is darkest at its centre.
  Grijsbeeld scherp = t.g;
  for (std::uint32_t y = 1; y + 1 < t.g.hoogte; ++y)
    for (std::uint32_t x = 1; x + 1 < t.g.breedte; ++x) {
      int som = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) som += scherp.op(x + std::uint32_t(dx), y + std::uint32_t(dy));
      t.g.pixels[std::size_t(y) * t.g.breedte + x] = std::uint8_t(som / 9);
    }
  return t;
}

std::vector<BekendeModule> alle_modules() {
  std::vector<BekendeModule> uit;
  for (int y = 0; y < ZIJDE; ++y)
    for (int x = 0; x < ZIJDE; ++x) uit.push_back({x + 0.5, y + 0.5, patroon(x, y)});
  return uit;
}

}  // namespace

TEST(RoosterPassen, VerlopenKaartKomtTerug) {
  const Getekend t = teken();
  const Binair b = binariseer(t.g);
  const auto bekend = alle_modules();
  const std::array<Punt, 4> hoeken{Punt{0, 0}, Punt{ZIJDE, 0}, Punt{ZIJDE, ZIJDE}, Punt{0, ZIJDE}};
  // Each corner's error in modules.
  struct Geval {
    const char* naam;
    std::array<Punt, 4> fout;
  };
  const Geval gevallen[] = {
      {"verschoven", {Punt{0.4, -0.3}, Punt{0.4, -0.3}, Punt{0.4, -0.3}, Punt{0.4, -0.3}}},
      {"te groot", {Punt{-0.45, -0.45}, Punt{0.45, -0.45}, Punt{0.45, 0.45}, Punt{-0.45, 0.45}}},
      {"een hoek", {Punt{0, 0}, Punt{0, 0}, Punt{0.5, 0.4}, Punt{0, 0}}},
  };
  const double goed = roosterscore(t.g, b.drempels, t.kaart, bekend);
  for (const auto& geval : gevallen) {
    std::array<Punt, 4> naar;
    for (std::size_t i = 0; i < 4; ++i) {
      const Punt p = t.kaart.naar(hoeken[i].x, hoeken[i].y);
      naar[i] = {p.x + geval.fout[i].x * MODULE, p.y + geval.fout[i].y * MODULE};
    }
    const auto begin = *perspectief_tussen(std::span<const Punt, 4>(hoeken), std::span<const Punt, 4>(naar));
    EXPECT_LT(roosterscore(t.g, b.drempels, begin, bekend), goed) << geval.naam;
    const auto gepast = rooster_passen(t.g, b.drempels, begin, hoeken, MODULE, bekend);
    ASSERT_TRUE(gepast) << geval.naam;
    for (std::size_t i = 0; i < 4; ++i) {
      const Punt p = gepast->naar(hoeken[i].x, hoeken[i].y), q = t.kaart.naar(hoeken[i].x, hoeken[i].y);
      EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 0.2 * MODULE) << geval.naam << " hoek " << i;
    }
  }
}

// Kept a parallelogram, the fourth corner follows the other three.
TEST(RoosterPassen, AffienBlijftParallellogram) {
  const Getekend t = teken();
  const Binair b = binariseer(t.g);
  const auto bekend = alle_modules();
  const std::array<Punt, 4> hoeken{Punt{0, 0}, Punt{ZIJDE, 0}, Punt{ZIJDE, ZIJDE}, Punt{0, ZIJDE}};
  const auto gepast = rooster_passen(t.g, b.drempels, t.kaart, hoeken, MODULE, bekend, true);
  ASSERT_TRUE(gepast);
  const Punt a = gepast->naar(0, 0), c = gepast->naar(ZIJDE, 0), d = gepast->naar(ZIJDE, ZIJDE), e = gepast->naar(0, ZIJDE);
  EXPECT_NEAR(d.x, c.x + e.x - a.x, 1e-6);
  EXPECT_NEAR(d.y, c.y + e.y - a.y, 1e-6);
}

// Nothing known, or no thresholds: no map.
TEST(RoosterPassen, ZonderGegevensGeenKaart) {
  const Getekend t = teken();
  const std::array<Punt, 4> hoeken{Punt{0, 0}, Punt{ZIJDE, 0}, Punt{ZIJDE, ZIJDE}, Punt{0, ZIJDE}};
  EXPECT_FALSE(rooster_passen(t.g, binariseer(t.g).drempels, t.kaart, hoeken, MODULE, {}));
  EXPECT_FALSE(rooster_passen(t.g, Drempelkaart{}, t.kaart, hoeken, MODULE, alle_modules()));
}
