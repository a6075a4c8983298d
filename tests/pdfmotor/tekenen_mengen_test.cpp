// Blend modes and transparency groups: the mixing formulas at chosen
// colours, and small pages whose pixels show how drawings were put together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pdfmotor/mengen.h"
#include "pdfmotor/lettervormen.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
using pdfmotor::Kleur;
using pdfmotor::Mengwijze;

namespace {

TEST(PdfmotorMengen, FormulesPerWijze) {
  struct Geval {
    const char* naam;
    Kleur onder, boven, verwacht;
  };
  const Geval gevallen[] = {
      {"Normal", {0.2, 0.4, 0.6}, {0.9, 0.1, 0.5}, {0.9, 0.1, 0.5}},
      {"Compatible", {0.2, 0.4, 0.6}, {0.9, 0.1, 0.5}, {0.9, 0.1, 0.5}},
      {"Multiply", {0.5, 1, 0}, {0.5, 0.5, 1}, {0.25, 0.5, 0}},
      {"Screen", {0.5, 1, 0}, {0.5, 0.5, 1}, {0.75, 1, 1}},
      {"Overlay", {0.25, 0.75, 0.5}, {0.5, 0.5, 0.2}, {0.25, 0.75, 0.2}},
      {"Darken", {0.2, 0.8, 0.5}, {0.6, 0.4, 0.5}, {0.2, 0.4, 0.5}},
      {"Lighten", {0.2, 0.8, 0.5}, {0.6, 0.4, 0.5}, {0.6, 0.8, 0.5}},
      {"ColorDodge", {0, 0.25, 0.5}, {0.5, 0.5, 1}, {0, 0.5, 1}},
      {"ColorBurn", {1, 0.75, 0.5}, {0.5, 0.5, 0}, {1, 0.5, 0}},
      {"HardLight", {0.5, 0.5, 0.2}, {0.25, 0.75, 0.5}, {0.25, 0.75, 0.2}},
      {"SoftLight", {0.25, 0.5, 1}, {0.5, 0.25, 1}, {0.25, 0.375, 1}},
      {"SoftLight", {0.16, 0.64, 0.5}, {1, 1, 0.5}, {0.3983, 0.8, 0.5}},
      {"Difference", {1, 0.2, 0.5}, {0.25, 0.7, 0.5}, {0.75, 0.5, 0}},
      {"Exclusion", {1, 0.5, 0}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}},
      // Luminosity of grey 0.5 over red: red lifted to that brightness, then
      // pulled back into range along the grey axis.
      {"Luminosity", {1, 0, 0}, {0.5, 0.5, 0.5}, {1, 0.2857, 0.2857}},
      {"Color", {0.5, 0.5, 0.5}, {1, 0, 0}, {1, 0.2857, 0.2857}},
      // Hue of pure green into a grey keeps the grey: it has no saturation.
      {"Hue", {0.5, 0.5, 0.5}, {0, 1, 0}, {0.5, 0.5, 0.5}},
      {"Saturation", {1, 0, 0}, {0.5, 0.5, 0.5}, {0.3, 0.3, 0.3}},
      {"Saturation", {0.8, 0.4, 0.4}, {1, 0, 0}, {1, 0.3143, 0.3143}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Mengwijze w{};
    ASSERT_TRUE(pdfmotor::mengwijze_van_naam(g.naam, w));
    Kleur k = pdfmotor::meng_kleur(w, g.onder, g.boven);
    EXPECT_NEAR(k.r, g.verwacht.r, 1e-3);
    EXPECT_NEAR(k.g, g.verwacht.g, 1e-3);
    EXPECT_NEAR(k.b, g.verwacht.b, 1e-3);
  }
  Mengwijze w{};
  EXPECT_FALSE(pdfmotor::mengwijze_van_naam("Subtract", w));
}

struct Punt {
  int x, y;     // page space, y up
  int r, g, b;  // expected, within 6
};

struct Pagina {
  const char* naam;
  std::string inhoud;
  std::string hulpbronnen;
  std::vector<std::string> objecten;  // objects 5, 6, ... after the content
  std::vector<Punt> punten;
};

std::string pdf_van(const Pagina& g) {
  std::vector<std::string> obj = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << " +
                                      g.hulpbronnen + " >> >>",
                                  stroom(g.inhoud)};
  obj.insert(obj.end(), g.objecten.begin(), g.objecten.end());
  return maak_pdf(obj);
}

// A form object over the page with the given group flags.
std::string groep(const std::string& inhoud, const std::string& vlaggen, const std::string& hulpbronnen = "") {
  return stroom(inhoud, " /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency " + vlaggen +
                            " >> /Resources << " + hulpbronnen + " >>");
}

const std::string toestanden =
    "/ExtGState << /Mul << /BM /Multiply >> /Scr << /BM /Screen >> /Dif << /BM /Difference >> /Half << /ca 0.5 /CA 0.5 >> "
    "/Rij << /BM [/Onbekend /Darken /Multiply] >> /Lum << /BM /Luminosity >> /Gewoon << /BM /Normal /ca 1 >> "
    "/LijnHalf << /CA 0.5 >> >>";

TEST(PdfmotorTekenenMengen, OpPuntenVanDePagina) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string geel_beeld =
      stroom(std::string("\xff\xff\x00", 3), " /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8");
  const std::string vormen = "/XObject << /G 5 0 R >> " + toestanden;
  const std::vector<Pagina> gevallen = {
      {"vermenigvuldigen", "0 1 1 rg 0 0 200 200 re f /Mul gs 1 1 0 rg 50 50 100 100 re f", toestanden, {},
       {{100, 100, 0, 255, 0}, {20, 20, 0, 255, 255}}},
      {"scherm", "0.5 g 0 0 200 200 re f /Scr gs 0.5 g 50 50 100 100 re f", toestanden, {}, {{100, 100, 191, 191, 191}}},
      {"verschil", "1 0 0 rg 0 0 200 200 re f /Dif gs 1 1 0 rg 50 50 100 100 re f", toestanden, {},
       {{100, 100, 0, 255, 0}, {20, 20, 255, 0, 0}}},
      {"eerste bekende naam", "0.2 0.8 0.5 rg 0 0 200 200 re f /Rij gs 0.6 0.4 0.5 rg 50 50 100 100 re f", toestanden, {},
       {{100, 100, 51, 102, 128}}},
      {"helderheid", "1 0 0 rg 0 0 200 200 re f /Lum gs 0.5 g 50 50 100 100 re f", toestanden, {},
       {{100, 100, 255, 73, 73}}},
      // The page mixes over nothing: the bitmap's white does not take part.
      {"verschil over de lege pagina", "/Dif gs 0 1 0 rg 0 0 200 200 re f", toestanden, {}, {{100, 100, 0, 255, 0}}},
      {"normaal zet terug", "0 1 1 rg 0 0 200 200 re f /Mul gs /Gewoon gs 1 1 0 rg 50 50 100 100 re f", toestanden, {},
       {{100, 100, 255, 255, 0}}},
      {"lijn vermenigvuldigd", "0 1 1 rg 0 0 200 200 re f /Mul gs 1 1 0 RG 20 w 0 100 m 200 100 l S", toestanden, {},
       {{100, 100, 0, 255, 0}, {100, 150, 0, 255, 255}}},
      {"beeld vermenigvuldigd", "0 1 1 rg 0 0 200 200 re f /Mul gs 100 0 0 200 0 0 cm /B Do", "/XObject << /B 5 0 R >> " + toestanden,
       {geel_beeld}, {{50, 100, 0, 255, 0}, {150, 100, 0, 255, 255}}},
      // A path filled and stroked with transparency is one drawing: under
      // the stroke the fill does not show.
      {"vullen en lijn samen", "1 0 0 rg 0 0 1 RG 20 w /Half gs 50 50 100 100 re B", toestanden, {},
       {{100, 100, 255, 128, 128}, {100, 145, 128, 128, 255}, {100, 155, 128, 128, 255}, {10, 10, 255, 255, 255}}},
      {"vullen en lijn samen met ondoorzichtige vulling", "0.5 g 0 0 200 200 re f 1 0 0 rg 0 0 1 RG 20 w /LijnHalf gs 50 50 100 100 re B",
       toestanden, {}, {{100, 100, 255, 0, 0}, {100, 145, 64, 64, 191}}},
      // Two opaque squares in an isolated group at half opacity: where they
      // overlap only the upper one shows, half over the page.
      {"geisoleerde groep half", "/Half gs /G Do", vormen,
       {groep("1 0 0 rg 20 20 100 100 re f 0 0 1 rg 80 80 100 100 re f", "/I true")},
       {{100, 100, 128, 128, 255}, {50, 50, 255, 128, 128}, {150, 150, 128, 128, 255}, {190, 10, 255, 255, 255}}},
      // The same group without its own canvas would let the red through.
      {"groep vermenigvuldigd als geheel", "1 1 0 rg 0 0 200 200 re f /Mul gs /G Do", vormen,
       {groep("0 1 1 rg 0 0 100 200 re f", "/I true")}, {{50, 100, 0, 255, 0}, {150, 100, 255, 255, 0}}},
      // A blend mode inside a group that is not isolated mixes with the page;
      // inside an isolated one it mixes with nothing.
      {"menging in open groep", "1 1 0 rg 0 0 200 200 re f /G Do", vormen,
       {groep("/Mul gs 0 1 1 rg 0 0 100 200 re f", "", toestanden)}, {{50, 100, 0, 255, 0}}},
      {"menging in geisoleerde groep", "1 1 0 rg 0 0 200 200 re f /G Do", vormen,
       {groep("/Mul gs 0 1 1 rg 0 0 100 200 re f", "/I true", toestanden)}, {{50, 100, 0, 255, 255}, {150, 100, 255, 255, 0}}},
      // An open group put down with Multiply changes only where it drew: the
      // page under the rest of its box stays as it was.
      {"open groep vermenigvuldigd", "0.5 g 0 0 200 200 re f /Mul gs /G Do", vormen,
       {groep("1 0 0 rg 0 0 100 200 re f", "")}, {{50, 100, 128, 0, 0}, {150, 100, 128, 128, 128}}},
      {"open groep half", "1 1 0 rg 0 0 200 200 re f /Half gs /G Do", vormen,
       {groep("0 0 1 rg 0 0 100 200 re f", "")}, {{50, 100, 128, 128, 128}, {150, 100, 255, 255, 0}}},
      // Knockout: the second half-opaque square covers the first instead of
      // mixing with it, so where they overlap it lies over the page alone.
      {"uitsparende groep", "/G Do", vormen,
       {groep("/Half gs 1 0 0 rg 20 20 100 100 re f 0 0 1 rg 80 80 100 100 re f", "/K true", toestanden)},
       {{100, 100, 128, 128, 255}, {50, 50, 255, 128, 128}, {150, 150, 128, 128, 255}}},
      {"uitsparend en geisoleerd", "0 1 0 rg 0 0 200 200 re f /G Do", vormen,
       {groep("/Half gs 1 0 0 rg 20 20 100 100 re f 0 0 1 rg 80 80 100 100 re f", "/K true /I true", toestanden)},
       {{100, 100, 0, 128, 128}, {50, 50, 128, 128, 0}, {10, 10, 0, 255, 0}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Beeld b = teken(pdf_van(g));
    ASSERT_EQ(b.h, 200);
    for (const auto& p : g.punten) {
      const uint8_t* px = b.px(p.x, b.h - 1 - p.y);
      EXPECT_NEAR(px[2], p.r, 6) << p.x << "," << p.y;
      EXPECT_NEAR(px[1], p.g, 6) << p.x << "," << p.y;
      EXPECT_NEAR(px[0], p.b, 6) << p.x << "," << p.y;
    }
  }
}

// Groups within groups, each with a blend mode so none can be drawn
// straight onto the page: past the depth allowed the innermost drawings
// still arrive, and the page is drawn in reasonable time.
TEST(PdfmotorTekenenMengen, DiepGenesteGroepen) {
  const int diepte = 14;
  std::vector<std::string> objecten;
  for (int i = 0; i < diepte; ++i) {
    const std::string volgende = i + 1 < diepte ? "/Mul gs /G Do" : "/Mul gs 0 0 1 rg 50 50 100 100 re f";
    objecten.push_back(groep(volgende, "/I true",
                             "/XObject << /G " + std::to_string(6 + i) + " 0 R >> " + toestanden));
  }
  Pagina p{"", "1 1 0 rg 0 0 200 200 re f /Mul gs /G Do", "/XObject << /G 5 0 R >> " + toestanden, objecten, {}};
  Beeld b = teken(pdf_van(p));
  ASSERT_EQ(b.h, 200);
  const uint8_t* midden = b.px(100, 100);
  EXPECT_LT(midden[2], 40);  // blue over yellow, multiplied: black
  EXPECT_LT(midden[0], 40);
  EXPECT_GT(b.px(10, 10)[2], 215);  // the page's yellow around it
}

// A JPEG image's soft mask is applied as any image's: LibreOffice writes
// its transparency gradients as a JPEG with a grey mask whose Decode is
// [1 0] (sample 0 opaque).
TEST(PdfmotorTekenenMengen, JpegMetZachtMasker) {
  const std::string hex =
    "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706"
    "080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb004301030404050405"
    "09050509140d0b0d141414141414141414141414141414141414141414141414141414141414141414141414141414141414"
    "1414141414141414ffc00011080008000803012200021101031101ffc4001500010100000000000000000000000000000009"
    "ffc40014100100000000000000000000000000000000ffc4001501010100000000000000000000000000000609ffc4001411"
    "0100000000000000000000000000000000ffda000c03010002110311003f009ee02a983bffd9";
  std::string jpeg;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) jpeg.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  const std::string beeld = stroom(jpeg, " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                                         "/BitsPerComponent 8 /Filter /DCTDecode /SMask 6 0 R");
  const std::string masker = stroom(std::string("\x00\xff", 2), " /Type /XObject /Subtype /Image /Width 2 /Height 1 "
                                                                 "/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]");
  Pagina p{"", "200 0 0 200 0 0 cm /B Do", "/XObject << /B 5 0 R >>", {beeld, masker}, {}};
  Beeld b = teken(pdf_van(p));
  ASSERT_EQ(b.h, 200);
  const uint8_t* links = b.px(50, 100);
  const uint8_t* rechts = b.px(150, 100);
  EXPECT_LT(links[2], 30);  // blue
  EXPECT_GT(links[0], 220);
  EXPECT_GT(rechts[2], 225);  // the page's white through the mask
  EXPECT_GT(rechts[1], 225);
}

}  // namespace
