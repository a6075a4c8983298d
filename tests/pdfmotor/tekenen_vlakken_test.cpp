// Drawing beyond flat colour: clipping paths, shadings, patterns and colour
// spaces with tint transforms, each checked at points of a small page.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "pdfmotor/lettervormen.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

// A circle of radius r around (cx, cy) as a content path.
std::string cirkel(double cx, double cy, double r) {
  const double k = 0.5523 * r;
  char s[512];
  std::snprintf(s, sizeof s,
                "%g %g m %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g %g c h ",
                cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy,
                cx - r, cy - k, cx - k, cy - r, cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
  return s;
}

const std::string rood_naar_blauw = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

TEST(PdfmotorTekenenVlakken, OpPuntenVanDePagina) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string beeld = stroom(std::string(12, '\0'), " /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8");
  const std::vector<Proefpagina> gevallen = {
      {"knippen naar een cirkel", cirkel(100, 100, 50) + "W n 1 0 0 rg 0 0 200 200 re f", "", {},
       {{100, 100, 255, 0, 0}, {60, 60, 255, 255, 255}, {145, 100, 255, 0, 0}, {5, 5, 255, 255, 255}}},
      {"even-oneven gat", "20 20 160 160 re 60 60 80 80 re W* n 0 0 1 rg 0 0 200 200 re f", "", {},
       {{40, 40, 0, 0, 255}, {100, 100, 255, 255, 255}, {10, 10, 255, 255, 255}}},
      {"nonzero zonder gat", "20 20 160 160 re 60 60 80 80 re W n 0 0 1 rg 0 0 200 200 re f", "", {},
       {{40, 40, 0, 0, 255}, {100, 100, 0, 0, 255}}},
      {"geneste knippen snijden", "q " + cirkel(80, 100, 50) + "W n " + cirkel(120, 100, 50) + "W n 0 g 0 0 200 200 re f Q",
       "", {}, {{100, 100, 0, 0, 0}, {40, 100, 255, 255, 255}, {160, 100, 255, 255, 255}}},
      {"Q herstelt de knip", "q " + cirkel(100, 100, 20) + "W n Q 0 g 0 0 200 200 re f", "", {}, {{5, 5, 0, 0, 0}}},
      {"beeld in een cirkel", "q " + cirkel(100, 100, 50) + "W n 200 0 0 200 0 0 cm /Im Do Q", "/XObject << /Im 5 0 R >>",
       {beeld}, {{100, 100, 0, 0, 0}, {10, 10, 255, 255, 255}, {190, 190, 255, 255, 255}}},
      {"lijn in een knip", "0 0 100 200 re W n 0 0 1 RG 20 w 0 100 m 200 100 l S", "", {},
       {{50, 100, 0, 0, 255}, {150, 100, 255, 255, 255}}},
      {"tekst als knip", "BT 7 Tr /F1 150 Tf 10 40 Td (O) Tj ET 1 0 0 rg 0 0 200 200 re f", "", {},
       {{20, 95, 255, 0, 0}, {60, 95, 255, 255, 255}, {190, 190, 255, 255, 255}}},
      // No text shown in a clipping mode leaves the clip as it was.
      {"knipmodus zonder tekst", "BT 7 Tr ET 1 0 0 rg 0 0 200 200 re f", "", {}, {{100, 100, 255, 0, 0}}},
      {"axiaal met sh", "q 0 0 200 100 re W n /Sh sh Q", "/Shading << /Sh 5 0 R >>",
       {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 0 150 0] /Function " + rood_naar_blauw + " /Extend [true false] >>"},
       {{10, 50, 255, 0, 0}, {100, 50, 128, 0, 128}, {149, 50, 0, 0, 255}, {180, 50, 255, 255, 255}, {100, 150, 255, 255, 255}}},
      {"radiaal met sh", "/Sh sh", "/Shading << /Sh 5 0 R >>",
       {"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 100 0 100 100 80] /Function " + rood_naar_blauw + " /Extend [false false] >>"},
       {{100, 100, 255, 0, 0}, {140, 100, 128, 0, 128}, {100, 178, 0, 0, 255}, {10, 10, 255, 255, 255}}},
      {"schaduwpatroon", "/Pattern cs /P scn 50 50 100 100 re f", "/Pattern << /P 5 0 R >>",
       {"<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function " +
        rood_naar_blauw + " /Extend [true true] >> >>"},
       {{55, 100, 184, 0, 71}, {145, 100, 71, 0, 184}, {10, 100, 255, 255, 255}}},
      {"schaduw met achtergrond", "/Pattern cs /P scn 0 0 200 200 re f", "/Pattern << /P 5 0 R >>",
       {"<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Background [0 1 0] /Coords [50 0 150 0] /Function " +
        rood_naar_blauw + " >> >>"},
       {{10, 100, 0, 255, 0}, {100, 100, 128, 0, 128}}},
      {"gekleurde tegels", "/Pattern cs /P scn 0 0 200 200 re f", "/Pattern << /P 5 0 R >>",
       {stroom("1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f",
               " /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Resources << >>")},
       {{5, 5, 255, 0, 0}, {15, 15, 0, 0, 255}, {15, 5, 255, 255, 255}, {105, 105, 255, 0, 0}, {195, 175, 0, 0, 255}}},
      {"ongekleurde tegels", "/CsP cs 0 1 0 /P scn 0 0 200 200 re f", "/Pattern << /P 5 0 R >> /ColorSpace << /CsP [/Pattern /DeviceRGB] >>",
       {stroom("1 0 0 rg 0 0 10 20 re f", " /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Matrix [2 0 0 2 0 0]")},
       {{10, 10, 0, 255, 0}, {30, 10, 255, 255, 255}, {90, 190, 0, 255, 0}}},
      {"separation via tint", "/Steun cs 1 scn 0 0 200 200 re f", "/ColorSpace << /Steun [/Separation /Steun /DeviceCMYK " + std::string("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 1 0] /N 1 >>] >>"),
       {}, {{100, 100, 0, 165, 79}}},  // cyan and yellow ink: a print green
      {"separation none tekent niet", "/Niets cs 1 scn 0 0 200 200 re f", "/ColorSpace << /Niets [/Separation /None /DeviceGray " + std::string("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >>"),
       {}, {{100, 100, 255, 255, 255}}},
      {"zacht masker", "/M gs 1 0 0 rg 0 0 200 200 re f /Geen gs 0 0 1 rg 0 0 20 20 re f",
       "/ExtGState << /M << /SMask << /S /Luminosity /G 5 0 R >> >> /Geen << /SMask /None >> >>",
       {stroom("1 g 0 0 100 200 re f", " /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceRGB >>")},
       {{50, 100, 255, 0, 0}, {150, 100, 255, 255, 255}, {10, 10, 0, 0, 255}}},
      {"zacht masker met achtergrond", "/M gs 1 0 0 rg 0 0 200 200 re f",
       "/ExtGState << /M << /SMask << /S /Luminosity /BC [1] /G 5 0 R >> >> >>",
       {stroom("0 g 0 0 100 200 re f", " /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceGray >>")},
       {{50, 100, 255, 255, 255}, {150, 100, 255, 0, 0}}},
      {"zacht masker alpha met overdracht", "/M gs 0 0 1 rg 0 0 200 200 re f",
       "/ExtGState << /M << /SMask << /S /Alpha /G 5 0 R /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >> >> >>",
       {stroom("0 0 100 200 re f", " /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>")},
       {{50, 100, 255, 255, 255}, {150, 100, 0, 0, 255}}},
      {"lab", "/L cs 53.24 80.09 67.2 sc 0 0 200 200 re f", "/ColorSpace << /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] >>", {},
       {{100, 100, 255, 0, 0}}},
  };
  for (const auto& g : gevallen) verwacht_punten(g, 40);
}

// A tiling cell stretched far beyond the page along one axis (and holding
// itself, copies over its step): only the stretch under the page is drawn,
// at the page's resolution, so its stripes across stay sharp and it takes
// no more than a moment. It used to be drawn whole into a bitmap one pixel
// wide and millions high, nine times over at three depths, in a minute.
TEST(PdfmotorTekenenVlakken, ReuzencelAlleenOnderDePagina) {
  const std::string reus = "1" + std::string(30, '0');  // PDF writes no exponents
  for (const std::string& matrix : {"1 0 0 " + reus + " 0 0", reus + " 0 0 1 0 0"}) {
    SCOPED_TRACE(matrix);
    const bool liggend = matrix.rfind(reus, 0) == 0;
    Proefpagina g{"reuzencel", "/Pattern cs /P scn 0 0 200 200 re f", "/Pattern << /P 5 0 R >>",
                  {stroom(liggend ? "1 0 0 rg 0 0 20 10 re f /Pattern cs /P scn 0 10 5 10 re f"
                                  : "1 0 0 rg 0 0 10 20 re f /Pattern cs /P scn 10 0 10 5 re f",
                          std::string(" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [-5 -5 25 25] /XStep 20 /YStep 20 "
                                      "/Resources << /Pattern << /P 5 0 R >> >> /Matrix [") + matrix + "]")},
                  {}};
    for (int a : {5, 25, 105, 185}) {
      const int b = a + 10;
      if (liggend)
        g.punten.insert(g.punten.end(), {{100, a, 255, 0, 0}, {100, b, 255, 255, 255}});
      else
        g.punten.insert(g.punten.end(), {{a, 100, 255, 0, 0}, {b, 100, 255, 255, 255}});
    }
    const auto begin = std::chrono::steady_clock::now();
    verwacht_punten(g, 40);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 5.0);
  }
}

// A dashed line running far beyond the page shows the same dashes on the
// page as the same line ending just past it, straight, slanted and through a
// pen scaled more one way than the other, and takes no longer: the dashes
// off the page are passed over instead of drawn. They used to be made and
// stroked up to a bound of 200,000, which took seconds and half a gigabyte.
TEST(PdfmotorTekenenVlakken, StreepVerBuitenDePaginaAlsAfgekapt) {
  const std::string reus = "1" + std::string(12, '0');  // a hundred billion dashes
  struct Geval {
    const char* naam;
    std::string begin, ver, kort;
  } gevallen[] = {
      {"recht", "0 G 3 w [6 4] 2 d 10 100 m ", reus + " 100 l S", "260 100 l S"},
      {"schuin", "0 G 2 w [5 3 1 3] 1 d 10 10 m ", reus + " " + reus + " l S", "300 300 l S"},
      {"pen", "0 G 1 0 0 0.25 0 0 cm 2 w [9 5] 0 d 5 400 m ", reus + " 400 l S", "300 400 l S"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const auto begin = std::chrono::steady_clock::now();
    const Beeld ver = teken(pdf_van({"", g.begin + g.ver, "", {}, {}}));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 5.0);
    const Beeld afgekapt = teken(pdf_van({"", g.begin + g.kort, "", {}, {}}));
    ASSERT_FALSE(ver.bgra.empty());
    EXPECT_EQ(ver.bgra, afgekapt.bgra);
  }
  // Coming from far off the page, the dots still lie along the line where
  // it is on the page, as many as their spacing gives.
  const auto begin = std::chrono::steady_clock::now();
  const Beeld stippen = teken(pdf_van({"", "0 G 3 w 1 J [0 7] 0 d -" + reus + " 50 m 190 50 l S", "", {}, {}}));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 5.0);
  ASSERT_FALSE(stippen.bgra.empty());
  int inkt = 0, randen = 0;
  bool vorige = false;
  for (int x = 10; x < 180; ++x) {
    const bool nu = stippen.bgra[(150 * static_cast<std::size_t>(stippen.b) + x) * 4] < 128;
    inkt += nu;
    randen += nu != vorige;
    vorige = nu;
  }
  EXPECT_GT(inkt, 170 / 4);
  EXPECT_LT(inkt, 170 * 3 / 5);
  EXPECT_GE(randen, 2 * (170 / 7) - 2);
}

// A clip's edge is anti-aliased like a fill's: a circle clip and the same
// circle filled give the same pixels.
TEST(PdfmotorTekenenVlakken, KnipRandZachtAlsVulling) {
  Proefpagina knip{"", cirkel(100, 100, 63.3) + "W n 0 g 0 0 200 200 re f", "", {}, {}};
  Proefpagina vul{"", "0 g " + cirkel(100, 100, 63.3) + "f", "", {}, {}};
  Beeld a = teken(pdf_van(knip)), b = teken(pdf_van(vul));
  ASSERT_EQ(a.bgra.size(), b.bgra.size());
  int grijs = 0, verschil = 0;
  for (size_t i = 0; i < a.bgra.size(); i += 4) {
    grijs += a.bgra[i] > 10 && a.bgra[i] < 245;
    verschil = std::max(verschil, std::abs(a.bgra[i] - b.bgra[i]));
  }
  EXPECT_GT(grijs, 100);  // the edge has in-between pixels
  EXPECT_LE(verschil, 2);
}

}  // namespace
