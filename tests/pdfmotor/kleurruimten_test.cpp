// Colour spaces: components to RGB through tint transforms, Lab, ICC-based
// spaces and palettes.
#include "pdfmotor/kleurruimten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pdfmotor/document.h"
#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/icc_bouwer.h"

using namespace pdfmotor_test;

namespace {

struct Geval {
  const char* naam;
  std::string ruimte;  // object 4
  std::vector<double> c;
  double r, g, b;
};

TEST(PdfmotorKleurruimten, NaarRgb) {
  const std::vector<Geval> gevallen = {
      // A spot colour: tint t is t times (0, 1, 1, 0) in CMYK: a print red at
      // full tint (device CMYK as the screen shows it, see below).
      {"separation", "[/Separation /Rood /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>]", {1}, 0.933, 0.114, 0.137},
      {"separation half", "[/Separation /Rood /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>]", {0.5}, 0.965, 0.592, 0.478},
      {"separation all", "[/Separation /All /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>]", {1}, 0, 0, 0},
      {"lab wit", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {100, 0, 0}, 1, 1, 1},
      {"lab zwart", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {0, 0, 0}, 0, 0, 0},
      {"lab grijs", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {53.39, 0, 0}, 0.5, 0.5, 0.5},
      {"lab rood", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {53.24, 80.09, 67.20}, 1, 0, 0},
      // A backwards /Range is ignored rather than clamping every a* and b* to one end.
      {"lab achterstevoren bereik", "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [100 -100 100 -100] >>]", {53.39, 0, 0}, 0.5, 0.5, 0.5},
      {"icc grijs", "[/ICCBased 5 0 R]", {0.25}, 0.25, 0.25, 0.25},
      {"indexed over lab", "[/Indexed [/Lab << /WhitePoint [0.9505 1 1.089] >>] 1 <000000FF8080>]", {1}, 1, 1, 1},
      {"indexed over cmyk", "[/Indexed /DeviceCMYK 1 <00000000FF000000>]", {1}, 0, 0.682, 0.937},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>", g.ruimte, stroom("", " /N 1")});
    pdfmotor::LaadFout fout{};
    auto doc = pdfmotor::laad_document(pdf, "", fout);
    ASSERT_NE(doc, nullptr);
    auto k = pdfmotor::lees_kleurruimte(*doc, doc->haal(4));
    auto c = pdfmotor::naar_rgb(k, g.c.data());
    EXPECT_NEAR(c.r, g.r, 0.01);
    EXPECT_NEAR(c.g, g.g, 0.01);
    EXPECT_NEAR(c.b, g.b, 0.01);
  }
}

// ICC-based spaces of curves and a matrix go through their profile to sRGB;
// sRGB's own profile, and profiles that cannot be read that way (damaged,
// or of tables), leave the colour as the alternate space gives it.
TEST(PdfmotorKleurruimten, IccProfielen) {
  std::string para = "para";  // sRGB's own curve
  be32(para, 0), be16(para, 3), be16(para, 0);
  for (double v : {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}) icc_vast(para, v);
  const std::string srgb = maak_icc("RGB ", {{"rXYZ", icc_xyz(srgb_primaires[0])}, {"gXYZ", icc_xyz(srgb_primaires[1])},
                                             {"bXYZ", icc_xyz(srgb_primaires[2])}, {"rTRC", para}, {"gTRC", para},
                                             {"bTRC", para}});
  const std::string adobe = icc_rgb(adobe_primaires, 2.2);
  std::string verkeerd = adobe;  // the first tag's offset far past the end
  verkeerd[132 + 4] = 0x7F;
  const std::string tabellen = maak_icc("RGB ", {{"A2B0", std::string(64, '\1')}});
  const std::string grijs = maak_icc("GRAY", {{"kTRC", icc_gamma(1.0)}});
  std::string zonder_xyz = adobe;  // no connection space named in the header
  zonder_xyz.replace(20, 4, std::string(4, '\0'));
  struct IccGeval {
    const char* naam;
    std::string profiel;
    int n;
    bool leesbaar;  // the profile is one to convert by
    std::vector<double> c;
    double r, g, b;
  };
  const std::vector<IccGeval> gevallen = {
      {"srgb zelf", srgb, 3, false, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
      {"adobe wit", adobe, 3, true, {1, 1, 1}, 1, 1, 1},
      {"adobe zwart", adobe, 3, true, {0, 0, 0}, 0, 0, 0},
      // 0.5 to the power 2.2 is 0.218 of the light, which sRGB writes as 0.503.
      {"adobe grijs", adobe, 3, true, {0.5, 0.5, 0.5}, 0.503, 0.503, 0.503},
      // Adobe's green lies outside sRGB's: clipped to the edge.
      {"adobe groen", adobe, 3, true, {0, 1, 0}, 0, 1, 0},
      {"grijs lineair", grijs, 1, true, {0.5}, 0.735, 0.735, 0.735},
      {"grijs bij rgb", grijs, 3, true, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
      {"beschadigd", verkeerd, 3, false, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
      {"afgekapt", adobe.substr(0, 200), 3, false, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
      {"tabellen", tabellen, 3, false, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
      {"zonder verbindingsruimte", zonder_xyz, 3, false, {0.2, 0.5, 0.8}, 0.2, 0.5, 0.8},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(pdfmotor::lees_icc(g.profiel) != nullptr, g.leesbaar);
    const std::string alternatief = g.n == 1 ? "/DeviceGray" : "/DeviceRGB";
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>", "[/ICCBased 5 0 R]",
                                stroom(g.profiel, " /N " + std::to_string(g.n) + " /Alternate " + alternatief)});
    pdfmotor::LaadFout fout{};
    auto doc = pdfmotor::laad_document(pdf, "", fout);
    ASSERT_NE(doc, nullptr);
    auto k = pdfmotor::lees_kleurruimte(*doc, doc->haal(4));
    EXPECT_EQ(k.n, g.n);
    auto c = pdfmotor::naar_rgb(k, g.c.data());
    EXPECT_NEAR(c.r, g.r, 0.01);
    EXPECT_NEAR(c.g, g.g, 0.01);
    EXPECT_NEAR(c.b, g.b, 0.01);
  }
}

// The same profile in two streams (one per picture, as some producers write
// it) is converted once: both spaces take that conversion. A stream with
// another profile gets its own.
TEST(PdfmotorKleurruimten, ZelfdeIccProfielEenmaalOmgezet) {
  const std::string adobe = icc_rgb(adobe_primaires, 2.2);
  const std::string ander = icc_rgb(adobe_primaires, 1.8);
  std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>", "[/ICCBased 7 0 R]",
                              "[/ICCBased 8 0 R]", "[/ICCBased 9 0 R]",
                              stroom(adobe, " /N 3 /Alternate /DeviceRGB"), stroom(adobe, " /N 3 /Alternate /DeviceRGB"),
                              stroom(ander, " /N 3 /Alternate /DeviceRGB")});
  pdfmotor::LaadFout fout{};
  auto doc = pdfmotor::laad_document(pdf, "", fout);
  ASSERT_NE(doc, nullptr);
  const auto a = pdfmotor::lees_kleurruimte(*doc, doc->haal(4));
  const auto b = pdfmotor::lees_kleurruimte(*doc, doc->haal(5));
  const auto c = pdfmotor::lees_kleurruimte(*doc, doc->haal(6));
  ASSERT_TRUE(a.icc && b.icc && c.icc);
  EXPECT_EQ(a.icc, b.icc);
  EXPECT_NE(a.icc, c.icc);
  const double grijs[] = {0.5, 0.5, 0.5};
  EXPECT_NEAR(pdfmotor::naar_rgb(a, grijs).r, 0.503, 0.01);
  EXPECT_NEAR(pdfmotor::naar_rgb(c, grijs).r, pdfmotor::naar_rgb(pdfmotor::lees_kleurruimte(*doc, doc->haal(6)), grijs).r, 1e-9);
  EXPECT_GT(pdfmotor::naar_rgb(c, grijs).r, pdfmotor::naar_rgb(a, grijs).r);  // a flatter curve is lighter
}

// The bytes of a colour of linear light are those of its colour rounded,
// for light within 0..1, on the table's steps and between them, and
// outside (clamped), for an RGB profile and a grey one.
TEST(PdfmotorKleurruimten, IccBytesAlsDeKleurAfgerond) {
  const auto rgb = pdfmotor::lees_icc(icc_rgb(adobe_primaires, 2.2));
  const auto grijs = pdfmotor::lees_icc(maak_icc("GRAY", {{"kTRC", icc_gamma(1.8)}}));
  ASSERT_TRUE(rgb && grijs && grijs->grijs);
  std::vector<double> waarden = {-1, -1e-300, 0, 1e-300, 0.0031308, 0.5, 1 - 1e-17, 1, 1.5, std::nan("")};
  for (int i = 0; i <= 4096 * 4; ++i) waarden.push_back(i / (4096.0 * 4));
  for (int i = 0; i < 4096; ++i) waarden.push_back(std::nextafter(i / 4096.0, 0.0));
  uint32_t s = 7;
  for (int i = 0; i < 20000; ++i) waarden.push_back(((s = s * 1103515245u + 12345u) >> 8) / 16777216.0 * 1.2 - 0.1);
  auto byte = [](double v) { return static_cast<int>(static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5)); };
  int verschillend = 0;
  for (size_t i = 0; i < waarden.size(); ++i) {
    const double lin[3] = {waarden[i], waarden[(i * 7 + 3) % waarden.size()], waarden[(i * 13 + 5) % waarden.size()]};
    for (const auto* p : {rgb.get(), grijs.get()}) {
      const pdfmotor::Kleur k = pdfmotor::icc_uit_lineair(*p, lin);
      uint8_t px[3] = {};
      pdfmotor::icc_uit_lineair_bytes(*p, lin, px);
      if ((px[0] != byte(k.r) || px[1] != byte(k.g) || px[2] != byte(k.b)) && ++verschillend <= 3)
        ADD_FAILURE() << lin[0] << " " << lin[1] << " " << lin[2] << ": " << int(px[0]) << " " << int(px[1]) << " "
                      << int(px[2]) << " for " << byte(k.r) << " " << byte(k.g) << " " << byte(k.b);
    }
  }
  EXPECT_EQ(verschillend, 0);
}

// Device CMYK as PDFium and print previews show it: full inks are print
// colours, not the corners of the RGB cube; between the table's steps the
// colour runs smoothly.
TEST(PdfmotorKleurruimten, CmykAlsOpHetScherm) {
  const struct {
    double c, m, y, k;
    int r, g, b;
  } gevallen[] = {
      {0, 0, 0, 0, 255, 255, 255}, {1, 0, 0, 0, 0, 174, 239}, {0, 1, 0, 0, 237, 0, 140},
      {0, 0, 1, 0, 255, 241, 0},   {0, 0, 0, 1, 35, 31, 32},  {0, 0, 0, 0.5, 147, 149, 152},
      // outside 0..1 as the nearest end
      {-1, 2, 0, 0, 237, 0, 140},
  };
  for (const auto& g : gevallen) {
    auto k = pdfmotor::cmyk_naar_rgb(g.c, g.m, g.y, g.k);
    EXPECT_NEAR(k.r * 255, g.r, 2) << g.c << " " << g.m << " " << g.y << " " << g.k;
    EXPECT_NEAR(k.g * 255, g.g, 2) << g.c << " " << g.m << " " << g.y << " " << g.k;
    EXPECT_NEAR(k.b * 255, g.b, 2) << g.c << " " << g.m << " " << g.y << " " << g.k;
  }
  // Halfway between two steps lies halfway between their colours.
  auto a = pdfmotor::cmyk_naar_rgb(0.25, 0, 0, 0), b = pdfmotor::cmyk_naar_rgb(0.375, 0, 0, 0);
  auto m = pdfmotor::cmyk_naar_rgb(0.3125, 0, 0, 0);
  EXPECT_NEAR(m.r, (a.r + b.r) / 2, 1e-9);
  EXPECT_NEAR(m.b, (a.b + b.b) / 2, 1e-9);
}

TEST(PdfmotorKleurruimten, DeviceNViaRekenmachineEnNone) {
  // Two inks into RGB: (a, b) gives (1 - a, 1 - b, 0.5).
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /ColorSpace << /Twee 4 0 R /Niets 6 0 R >> >> >>",
       "[/DeviceN [/A /B] /DeviceRGB 5 0 R]",
       stroom("{ exch 1 exch sub exch 1 exch sub 0.5 }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"),
       "[/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>]"});
  pdfmotor::LaadFout fout{};
  auto doc = pdfmotor::laad_document(pdf, "", fout);
  ASSERT_NE(doc, nullptr);
  auto hulpbronnen = doc->in(doc->haal(3), "Resources");
  auto k = pdfmotor::lees_kleurruimte(*doc, pdfmotor::maak_naam("Twee"), hulpbronnen);
  ASSERT_EQ(k.soort, pdfmotor::KleurRuimte::Tint);
  ASSERT_EQ(k.n, 2);
  double c[2] = {0.25, 0.5};
  auto rgb = pdfmotor::naar_rgb(k, c);
  EXPECT_NEAR(rgb.r, 0.75, 1e-6);
  EXPECT_NEAR(rgb.g, 0.5, 1e-6);
  EXPECT_NEAR(rgb.b, 0.5, 1e-6);
  EXPECT_FALSE(k.geen);
  EXPECT_TRUE(pdfmotor::lees_kleurruimte(*doc, pdfmotor::maak_naam("Niets"), hulpbronnen).geen);
}

}  // namespace
