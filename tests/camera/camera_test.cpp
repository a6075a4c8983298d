// The advice for a camera frame, on frames drawn here: a dark table with a
// sheet on it, lines of print, and the same page out of focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "camera/camera.h"
#include "kern/teksten.h"

namespace {

// A frame of grey levels (blue = green = red, so the grey value is exact).
struct Tekening {
  // Four bytes a pixel, row after row without padding, so breedte * hoogte * 4 must equal the
  // length of pixels.
  Beeld beeld;
  Tekening(std::uint32_t breedte, std::uint32_t hoogte, std::uint8_t achtergrond) {
    beeld.breedte = breedte;
    beeld.hoogte = hoogte;
    // The fill covers the fourth byte of each pixel too; zet later changes just the first three,
    // so that byte keeps the background's value.
    beeld.pixels.assign(static_cast<std::size_t>(breedte) * hoogte * 4, achtergrond);
  }
  void zet(std::uint32_t x, std::uint32_t y, std::uint8_t v) {
    // There is no bounds check here: x and y must lie inside the frame. The cast comes first, so
    // the product is worked out in size_t.
    std::uint8_t* p = &beeld.pixels[(static_cast<std::size_t>(y) * beeld.breedte + x) * 4];
    p[0] = p[1] = p[2] = v;
  }
  std::uint8_t grijs(std::uint32_t x, std::uint32_t y) const {
    // One byte is enough, because the fill and zet keep the first three bytes of a pixel equal.
    return beeld.pixels[(static_cast<std::size_t>(y) * beeld.breedte + x) * 4];
  }
  // The box [x0, x1) x [y0, y1).
  Tekening& vlak(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint8_t v) {
    // An empty or reversed box draws nothing. The drawing itself comes back, so calls can be
    // chained and later ones paint over earlier ones.
    for (std::uint32_t y = y0; y < y1; ++y)
      for (std::uint32_t x = x0; x < x1; ++x) zet(x, y, v);
    return *this;
  }
  // Lines of print: two rows of ink every six rows, broken into letters.
  Tekening& druk(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint8_t inkt) {
    // Counted from the box's own corner: with x0 = 80 and y0 = 50, ink falls on columns 80 and 81
    // but not 82, and on rows 50 and 51 but not 52 to 55.
    for (std::uint32_t y = y0; y < y1; ++y)
      for (std::uint32_t x = x0; x < x1; ++x)
        if ((y - y0) % 6 < 2 && (x - x0) % 3 != 2) zet(x, y, inkt);
    return *this;
  }
  // Out of focus: a 7 x 7 box blur, three times.
  Tekening& vervaag() {
    for (int keer = 0; keer < 3; ++keer) {
      // Each pass reads from a copy; reading from the picture being written would mix already
      // blurred pixels into their neighbours.
      Tekening oud = *this;
      const int w = static_cast<int>(beeld.breedte), h = static_cast<int>(beeld.hoogte);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Pixels outside the frame are left out of both sum and count, so edges do not darken: a
          // corner averages 4 x 4 = 16 pixels. The pixel itself is always counted, so n is never
          // 0.
          int som = 0, n = 0;
          for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
              if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
                som += oud.grijs(static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(y + dy));
                ++n;
              }
          zet(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint8_t>(som / n));
        }
    }
    return *this;
  }
  // Every pixel as a block of f x f pixels.
  Tekening vergroot(std::uint32_t f) const {
    // This gives a new drawing and leaves the old one alone. Whole division picks the source
    // pixel: with f = 2, columns 0 and 1 both come from column 0.
    Tekening groot(beeld.breedte * f, beeld.hoogte * f, 0);
    for (std::uint32_t y = 0; y < groot.beeld.hoogte; ++y)
      for (std::uint32_t x = 0; x < groot.beeld.breedte; ++x) groot.zet(x, y, grijs(x / f, y / f));
    return groot;
  }
};

// A printed page well inside a 320 x 240 frame on a grey table.
Tekening pagina(std::uint8_t tafel = 70) {
  // The sheet is 200 x 180 pixels and the print stays 20 pixels inside each of its edges, so a
  // blank margin surrounds it.
  Tekening t(320, 240, tafel);
  t.vlak(60, 30, 260, 210, 230).druk(80, 50, 240, 190, 10);
  return t;
}

}  // namespace

TEST(Camerabeeld, Advies) {
  using enum CameraAdvies;
  // 216 of the 240 rows are 45 and the other 24 are 44: 0.9 * 45 + 0.1 * 44 = 44.9. A mean rounded
  // to 45 before the comparison would fail this case.
  Tekening gemiddeld_44_9(320, 240, 44);
  gemiddeld_44_9.vlak(0, 0, 320, 216, 45);  // mean 44.9
  Tekening helft(320, 240, 0);
  helft.vlak(160, 0, 320, 240, 90);  // mean 45: on to the threshold
  // The two sheets differ by one column, 61 - 50 = 11 against 62 - 50 = 12, which pins the least
  // width that still counts as a sheet.
  Tekening smal(200, 200, 60), breder(200, 200, 60);
  smal.vlak(50, 5, 61, 195, 250);     // 11 samples wide
  breder.vlak(50, 5, 62, 195, 250);   // 12 samples wide
  // A sheet without print whose grey climbs from 180 at x = 60 to 229 at x = 259, one level every
  // four columns.
  Tekening vlek(320, 240, 70);
  for (std::uint32_t y = 40; y < 200; ++y)
    for (std::uint32_t x = 60; x < 260; ++x) vlek.zet(x, y, static_cast<std::uint8_t>(180 + (x - 60) / 4));
  // Cases sit on both sides of the limits. Where a sheet leaves the frame at a side and at the top
  // or bottom, the sideways advice wins; where it leaves at two opposite edges, the advice is
  // Dichtbij.
  struct Geval {
    const char* waarom;
    Beeld beeld;
    CameraAdvies verwacht;
  } gevallen[] = {
      {"sharp page in view", pagina().beeld, Goed},
      {"the same page at 640 x 480 (step 2)", pagina().vergroot(2).beeld, Goed},
      {"the same page at 1920 x 1440 (step 6)", pagina().vergroot(6).beeld, Goed},
      {"out of focus", pagina().vervaag().beeld, Wazig},
      {"threshold below 25: nothing is ink", pagina(10).beeld, Wazig},
      {"blank sheet", Tekening(320, 240, 70).vlak(60, 30, 260, 210, 230).beeld, GeenTekst},
      {"unevenly lit blank sheet", vlek.beeld, Wazig},
      {"uniform 44", Tekening(320, 240, 44).beeld, Donker},
      {"mean 44.9", gemiddeld_44_9.beeld, Donker},
      {"uniform 45", Tekening(320, 240, 45).beeld, GeenBrief},
      {"uniform white", Tekening(320, 240, 255).beeld, GeenBrief},
      {"mean exactly 45 goes on", helft.beeld, Dichtbij},
      {"sheet over the whole frame", Tekening(320, 240, 230).druk(0, 0, 320, 240, 10).beeld, Dichtbij},
      {"off the top", Tekening(320, 240, 20).vlak(100, 0, 220, 150, 200).beeld, Lager},
      {"off the bottom", Tekening(320, 240, 20).vlak(100, 90, 220, 240, 200).beeld, Hoger},
      {"off the left", Tekening(320, 240, 20).vlak(0, 50, 120, 190, 200).beeld, NaarLinks},
      {"off the right", Tekening(320, 240, 20).vlak(200, 50, 320, 190, 200).beeld, NaarRechts},
      {"off the left and the top", Tekening(320, 240, 20).vlak(0, 0, 120, 150, 200).beeld, NaarLinks},
      {"off the right and the bottom", Tekening(320, 240, 20).vlak(200, 90, 320, 240, 200).beeld, NaarRechts},
      {"off the left and the right", Tekening(320, 240, 20).vlak(0, 80, 320, 160, 200).beeld, Dichtbij},
      {"off the top and the bottom", Tekening(320, 240, 20).vlak(100, 0, 220, 240, 200).beeld, Dichtbij},
      {"too few bright samples", Tekening(320, 240, 70).vlak(100, 100, 130, 125, 230).beeld, GeenBrief},
      {"too little contrast", Tekening(320, 240, 100).vlak(60, 30, 260, 210, 149).beeld, GeenBrief},
      {"sheet 11 samples wide", smal.beeld, GeenBrief},
      {"sheet 12 samples wide", breder.beeld, GeenTekst},
      {"100 x 19", Tekening(100, 19, 200).beeld, GeenBrief},
      {"800 x 39 (19 rows at step 2)", Tekening(800, 39, 200).beeld, GeenBrief},
      {"0 x 0", Beeld{}, GeenBrief},
  };
  // Names are compared instead of enum values, so a failure prints readable advice next to the
  // reason of the case.
  for (const auto& g : gevallen)
    EXPECT_EQ(advies_naam(beoordeel_camerabeeld(g.beeld)), advies_naam(g.verwacht)) << g.waarom;
}

TEST(Camerabeeld, BufferDieNietBijDeMaatPastIsGeenBrief) {
  Beeld kort = pagina().beeld;
  // Width and height still say 320 x 240, which needs 307200 bytes, while 153600 are left. The
  // size must be checked against the buffer before a pixel is read.
  kort.pixels.resize(kort.pixels.size() / 2);
  EXPECT_EQ(beoordeel_camerabeeld(kort), CameraAdvies::GeenBrief);
  Beeld leeg{{}, 640, 480};
  EXPECT_EQ(beoordeel_camerabeeld(leeg), CameraAdvies::GeenBrief);
}

TEST(Camerabeeld, NamenEnTeksten) {
  // The language setting outlives the test, so it is switched off again below, before the last
  // check.
  zet_taal_engels(true);
  EXPECT_EQ(advies_naam(CameraAdvies::GeenBrief), "GeenBrief");
  EXPECT_EQ(advies_tekst(CameraAdvies::Lager), "Hold the letter a little lower.");
  EXPECT_EQ(advies_tekst(CameraAdvies::GeenTekst), "No text visible. Turn the letter over.");
  zet_taal_engels(false);
  EXPECT_EQ(advies_tekst(CameraAdvies::Goed), tekst("CameraGoed"));
}
