// Drawn pages beside PDFium's own (tests/orakels/pdfium_teken.mjs, in
// colour): at 100 dpi, the share of pixels whose channels differ from
// PDFium's by more than 16 of 255, where a pixel also counts as alike when
// one of PDFium's pixels around it is (anti-aliased edges fall a pixel
// either way). The fixtures of real producers (maak_tekenfixtures.py) and
// the first page of every corpus file are measured and printed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/icc_bouwer.h"
#include "tests/pdfmotor/ttf_bouwer.h"
#include "pdfmotor/lettervormen.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

constexpr int dpi = 100;

struct Rgb {
  int b = 0, h = 0;
  std::vector<uint8_t> px;  // r, g, b
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * b + x) * 3]; }
};

Rgb lees_ppm(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  Rgb g;
  std::string soort;
  int max = 0;
  in >> soort >> g.b >> g.h >> max;
  in.get();
  if (soort != "P6" || g.b <= 0 || g.h <= 0) return {};
  g.px.resize(static_cast<size_t>(g.b) * g.h * 3);
  in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
  return g;
}

Rgb teken_ons(FPDF_DOCUMENT d, int index) {
  Rgb g;
  FPDF_PAGE p = FPDF_LoadPage(d, index);
  if (!p) return g;
  g.b = static_cast<int>(std::ceil(FPDF_GetPageWidthF(p) * dpi / 72 - 1e-6));
  g.h = static_cast<int>(std::ceil(FPDF_GetPageHeightF(p) * dpi / 72 - 1e-6));
  FPDF_BITMAP bm = FPDFBitmap_Create(g.b, g.h, 0);
  FPDFBitmap_FillRect(bm, 0, 0, g.b, g.h, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, g.b, g.h, 0, FPDF_ANNOT);
  auto* buf = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bm));
  int stride = FPDFBitmap_GetStride(bm);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.b; ++x) {
      const uint8_t* q = buf + y * stride + 4 * x;
      g.px.insert(g.px.end(), {q[2], q[1], q[0]});
    }
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  return g;
}

// The share of our pixels that no PDFium pixel within one pixel matches
// within 16 on every channel.
double verschil(const Rgb& ons, const Rgb& ref) {
  if (ons.b != ref.b || ons.h != ref.h || ons.px.empty()) return 1;
  size_t anders = 0;
  for (int y = 0; y < ons.h; ++y)
    for (int x = 0; x < ons.b; ++x) {
      const uint8_t* a = ons.at(x, y);
      bool gelijk = false;
      for (int dy = -1; dy <= 1 && !gelijk; ++dy)
        for (int dx = -1; dx <= 1 && !gelijk; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= ref.b || yy >= ref.h) continue;
          const uint8_t* r = ref.at(xx, yy);
          gelijk = std::abs(a[0] - r[0]) <= 16 && std::abs(a[1] - r[1]) <= 16 && std::abs(a[2] - r[2]) <= 16;
        }
      anders += !gelijk;
    }
  return static_cast<double>(anders) / (static_cast<double>(ons.b) * ons.h);
}

std::string lees(const std::string& pad) {
  if (pad.size() > 3 && pad.substr(pad.size() - 3) == ".gz") {
    gzFile f = gzopen(pad.c_str(), "rb");
    if (!f) return {};
    std::string uit;
    char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) uit.append(buf, static_cast<size_t>(n));
    gzclose(f);
    return uit;
  }
  std::ifstream in(pad, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Per page (from 1) its share; empty when PDFium could not be run. With
// beelden, also every page ours and PDFium's.
std::vector<double> meet(const std::string& pdf_pad, const std::vector<int>& paginas,
                         std::vector<std::pair<Rgb, Rgb>>* beelden = nullptr) {
  fs::path map = fs::temp_directory_path() / ("quorvel-tekenorakel-" + std::to_string(::getpid()));
  fs::create_directories(map);
  std::string bytes = lees(pdf_pad);
  fs::path bestand = map / "invoer.pdf";
  std::ofstream(bestand, std::ios::binary) << bytes;
  std::string lijst;
  for (int p : paginas) lijst += " " + std::to_string(p);
  std::string opdracht = "PDFIUM_KLEUR=1 node '" + std::string(ORAKELS) + "/pdfium_teken.mjs' '" + bestand.string() + "' " +
                         std::to_string(dpi) + " '" + (map / "p").string() + "'" + lijst + " > /dev/null 2>&1";
  std::vector<double> uit;
  if (std::system(opdracht.c_str()) != 0) return uit;
  FPDF_DOCUMENT d = open_mem(bytes);
  // With TEKENORAKEL_BEWAAR set the pages stay behind in that folder, ours
  // beside PDFium's, for looking at.
  const char* bewaar = std::getenv("TEKENORAKEL_BEWAAR");
  for (int p : paginas) {
    Rgb ons = d ? teken_ons(d, p - 1) : Rgb{};
    Rgb ref = lees_ppm(map / ("p-" + std::to_string(p) + ".ppm"));
    uit.push_back(verschil(ons, ref));
    if (beelden) beelden->emplace_back(ons, ref);
    if (bewaar && !ons.px.empty()) {
      std::string stam = std::string(bewaar) + "/" + fs::path(pdf_pad).stem().string() + "-" + std::to_string(p);
      std::ofstream o(stam + ".ons.ppm", std::ios::binary);
      o << "P6\n" << ons.b << " " << ons.h << "\n255\n";
      o.write(reinterpret_cast<const char*>(ons.px.data()), static_cast<std::streamsize>(ons.px.size()));
      fs::copy_file(map / ("p-" + std::to_string(p) + ".ppm"), stam + ".pdfium.ppm", fs::copy_options::overwrite_existing);
    }
  }
  if (d) FPDF_CloseDocument(d);
  fs::remove_all(map);
  return uit;
}

// The goal is 1 % on every page. Each fixture is held to what the engine
// reaches now, so that drawing does not slip back: the rest is mostly
// glyph and stroke edges.
TEST(PdfmotorTekenenOrakel, FixturesBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::pair<const char*, double> fixtures[] = {{"cairo_verlopen.pdf", 0.01}, {"matplotlib_knip.pdf", 0.01},
                                                     {"reportlab_schaduw.pdf", 0.01}, {"gs_schaduw.pdf", 0.01},
                                                     {"lo_verlopen.pdf", 0.01},  {"cairo_maas.pdf", 0.01},
                                                     {"gs_maas.pdf", 0.01}, {"cairo_mengen.pdf", 0.01},
                                                     {"matplotlib_mengen.pdf", 0.01}, {"lo_doorzicht.pdf", 0.01},
                                                     // CMYK JPEG and JPEG 2000 images (maak_cmykbeelden.py):
                                                     // their samples through the device CMYK table
                                                     {"cmyk_beelden.pdf", 0.002},
                                                     // JPEG and JPEG 2000 images that carry a profile
                                                     // of their own, and JPEGs in ICCBased spaces
                                                     // (maak_iccbeelden.py)
                                                     {"icc_beelden.pdf", 0.002},
                                                     // pictures and stencils turned by 30 and 7
                                                     // degrees, reduced and enlarged, with and
                                                     // without /Interpolate (maak_gedraaid.py)
                                                     {"gedraaide_beelden.pdf", 0.001}};
  for (const auto& [naam, grens] : fixtures) {
    std::string pad = std::string(PDFMOTOR_FIXTURES) + "/tekenen/" + naam;
    auto delen = meet(pad, {1});
    ASSERT_EQ(delen.size(), 1u) << naam;
    std::printf("%-24s %6.2f %%\n", naam, delen[0] * 100);
    EXPECT_LE(delen[0], grens) << naam;
  }
}

// Device CMYK as PDFium shows it, not as 1 - ink: page 1 fills patches at
// five levels of each ink (between the steps of the engine's table), page 2
// a CMYK image, a spot colour and a DeviceN colour whose alternate is CMYK.
// Every edge lies on a whole pixel (7.2 points are 10 pixels at 100 dpi),
// so only the colours are measured.
TEST(PdfmotorTekenenOrakel, CmykBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  const double niveaus[] = {0, 0.3, 0.55, 0.8, 1};
  auto getal = [](double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", v);
    return std::string(t);
  };
  std::string vlakken;
  int i = 0;
  for (double c : niveaus)
    for (double m : niveaus)
      for (double y : niveaus)
        for (double k : niveaus) {
          vlakken += getal(c) + " " + getal(m) + " " + getal(y) + " " + getal(k) + " k " + getal(i % 25 * 7.2) + " " +
                     getal(i / 25 * 7.2) + " 7.2 7.2 re f\n";
          ++i;
        }
  std::string beeld;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      beeld += {static_cast<char>(x * 17), static_cast<char>(y * 17), static_cast<char>((x + y) * 8), static_cast<char>(x * y)};
  std::string tinten;
  for (int t = 0; t <= 10; ++t)
    tinten += "/Sp cs " + getal(t / 10.0) + " sc " + getal(t * 14.4) + " 129.6 14.4 28.8 re f /Dn cs " + getal(t / 10.0) +
              " " + getal(1 - t / 10.0) + " sc " + getal(t * 14.4) + " 165.6 14.4 28.8 re f\n";
  std::string inhoud2 = "q 115.2 0 0 115.2 7.2 7.2 cm /Im Do Q\n" + tinten;
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 180 180] /Contents 4 0 R >>", stroom(vlakken),
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 180 216] /Contents 6 0 R /Resources << /XObject << /Im 7 0 R >> "
       "/ColorSpace << /Sp [/Separation /Oranje /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
       "/C1 [0 0.6 1 0.1] /N 1 >>] /Dn [/DeviceN [/Blauw /Roze] /DeviceCMYK 8 0 R] >> >> >>",
       stroom(inhoud2),
       stroom(beeld, " /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceCMYK /BitsPerComponent 8"),
       stroom("{0.2 0}", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]")});
  fs::path pad = fs::temp_directory_path() / ("quorvel-cmyk-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << pdf;
  auto delen = meet(pad.string(), {1, 2});
  fs::remove(pad);
  ASSERT_EQ(delen.size(), 2u);
  for (size_t p = 0; p < delen.size(); ++p) {
    std::printf("cmyk pagina %zu %6.2f %%\n", p + 1, delen[p] * 100);
    EXPECT_LE(delen[p], 0.002) << "pagina " << p + 1;
  }
}

// Tiling patterns are put down as PDFium puts them: a cell of whole pixels
// (its device box rounded up, the contents stretched to it), repeated every
// cell width from the pattern's origin rounded when the cell's box is its
// step, else each copy at its own place rounded; a cell under 16 pixels is
// drawn at 8 by 8 and shrunk. Each page fills most of itself with one
// pattern whose cell holds a diamond and a triangle (paths, so that both
// renderers smooth their edges alike).
TEST(PdfmotorTekenenOrakel, TegelsBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  struct Geval {
    const char* naam;
    double xstap, ystap;
    const char* matrix;
    double bbox[4];
    const char* cm;
  };
  const Geval gevallen[] = {
      {"cel van 16,7 pixels", 12, 12, "1 0 0 1 0 0", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      {"oorsprong tussen pixels", 12, 12, "1 0 0 1 0.3 0.3", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      {"stap van hele pixels", 7.2, 7.2, "1 0 0 1 0 0", {0, 0, 7.2, 7.2}, "1 0 0 1 0 0"},
      {"stap groter dan de doos", 14, 13, "1 0 0 1 0.3 0.3", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      {"doos groter dan de stap", 12, 12, "1 0 0 1 0 0", {-2, -2, 14, 14}, "1 0 0 1 0 0"},
      {"gedraaid", 12, 12, "0.866 0.5 -0.5 0.866 0 0", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      {"kwartslag", 12, 12, "0 1 -1 0 5 5", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      {"gespiegeld", 12, 12, "-1 0 0 1 0 0", {0, 0, 12, 12}, "1 0 0 1 0 0"},
      // The pattern's matrix is against the page, not the current matrix.
      {"ander huidig matrix", 12, 12, "1 0 0 1 0 0", {0, 0, 12, 12}, "0.5 0 0 0.5 33.3 20.1"},
      {"cel onder 16 pixels", 1.5, 2.5, "1 0 0 1 0.2 0", {0, 0, 1.5, 2.5}, "1 0 0 1 0 0"},
  };
  for (const auto& g : gevallen) {
    const double x0 = g.bbox[0], y0 = g.bbox[1], w = g.bbox[2] - g.bbox[0], h = g.bbox[3] - g.bbox[1];
    char cel[512], dict[512], inhoud[256];
    std::snprintf(cel, sizeof cel,
                  "0 0 1 rg %g %g m %g %g l %g %g l %g %g l h f 1 0 0 rg %g %g m %g %g l %g %g l h f", x0 + w * 0.25,
                  y0 + h * 0.05, x0 + w * 0.45, y0 + h * 0.25, x0 + w * 0.25, y0 + h * 0.45, x0 + w * 0.05, y0 + h * 0.25,
                  x0 + w * 0.55, y0 + h * 0.55, x0 + w * 0.9, y0 + h * 0.6, x0 + w * 0.6, y0 + h * 0.9);
    std::snprintf(dict, sizeof dict,
                  " /PatternType 1 /PaintType 1 /TilingType 1 /BBox [%g %g %g %g] /XStep %g /YStep %g /Matrix [%s] "
                  "/Resources << >>",
                  g.bbox[0], g.bbox[1], g.bbox[2], g.bbox[3], g.xstap, g.ystap, g.matrix);
    std::snprintf(inhoud, sizeof inhoud, "q %s cm /Pattern cs /P1 scn 10 10 280 280 re f Q", g.cm);
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                                "/Resources << /Pattern << /P1 5 0 R >> >> >>",
                                stroom(inhoud), stroom(cel, dict)});
    fs::path pad = fs::temp_directory_path() / ("quorvel-tegels-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(pad, std::ios::binary) << pdf;
    auto delen = meet(pad.string(), {1});
    fs::remove(pad);
    ASSERT_EQ(delen.size(), 1u) << g.naam;
    std::printf("%-26s %6.2f %%\n", g.naam, delen[0] * 100);
    EXPECT_LE(delen[0], 0.002) << g.naam;
  }
}

// Colours in ICC-based spaces as PDFium shows them, through their profile:
// patches in an RGB space with Adobe RGB's primaries and a gamma of 1.8 and
// in a grey space of gamma 1.8, and an image in the RGB space. Every edge
// lies on a whole pixel, so only the colours are measured.
TEST(PdfmotorTekenenOrakel, IccKleurenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  auto getal = [](double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", v);
    return std::string(t);
  };
  std::string inhoud = "/Rgb cs\n";
  int i = 0;
  for (double r : {0.0, 0.3, 0.6, 1.0})
    for (double g : {0.0, 0.45, 1.0})
      for (double b : {0.0, 0.2, 0.7, 1.0}) {
        inhoud += getal(r) + " " + getal(g) + " " + getal(b) + " sc " + getal(i % 12 * 14.4) + " " + getal(i / 12 * 14.4) +
                  " 14.4 14.4 re f\n";
        ++i;
      }
  inhoud += "/Grijs cs\n";
  for (int t = 0; t <= 10; ++t) inhoud += getal(t / 10.0) + " sc " + getal(t * 14.4) + " 72 14.4 14.4 re f\n";
  inhoud += "q 86.4 0 0 86.4 7.2 100.8 cm /Im Do Q\n";
  std::string beeld;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      beeld += {static_cast<char>(x * 23), static_cast<char>(y * 23), static_cast<char>((x + y) * 11)};
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 180 194.4] /Contents 4 0 R /Resources << /XObject << /Im 7 0 R >> "
       "/ColorSpace << /Rgb [/ICCBased 5 0 R] /Grijs [/ICCBased 6 0 R] >> >> >>",
       stroom(inhoud), stroom(icc_rgb(adobe_primaires, 1.8), " /N 3 /Alternate /DeviceRGB"),
       stroom(maak_icc("GRAY", {{"kTRC", icc_gamma(1.8)}}), " /N 1 /Alternate /DeviceGray"),
       stroom(beeld, " /Type /XObject /Subtype /Image /Width 12 /Height 12 /ColorSpace [/ICCBased 5 0 R] "
                     "/BitsPerComponent 8")});
  fs::path pad = fs::temp_directory_path() / ("quorvel-icc-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << pdf;
  auto delen = meet(pad.string(), {1});
  fs::remove(pad);
  ASSERT_EQ(delen.size(), 1u);
  std::printf("icc %6.2f %%\n", delen[0] * 100);
  EXPECT_LE(delen[0], 0.002);
}

// Small filled text as PDFium shows it: each glyph's origin on the pixel
// grid (a third of a pixel across), smoothed across. An embedded TrueType
// program with a thin stem, a wide low bar and a square, in rows at several
// sizes with character spacing that puts every glyph at another fraction of
// a pixel; a row in colour; a turned row.
TEST(PdfmotorTekenenOrakel, KleineTekstBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  // Each glyph begins at its origin, as the font's metrics (left side 0) say.
  const std::string programma = maak_ttf({"", vierkant_glyph(0, 0, 120, 700), vierkant_glyph(0, 0, 900, 90),
                                          vierkant_glyph(0, 0, 500, 500)},
                                         {{{3, 0}, cmap4({{0xF041, 1}, {0xF042, 2}, {0xF043, 3}})}}, true);
  std::string breedtes;
  for (int i = 0; i < 3; ++i) breedtes += "1000 ";
  const std::string regel = "(ABCABCAACCBBABCAACB) Tj";
  std::string inhoud = "BT /F1 9 Tf 0.37 Tc 10 180 Td " + regel + " 0 -20 Td /F1 12 Tf 0.53 Tc " + regel +
                       " 0 -22 Td /F1 14.3 Tf 0.29 Tc " + regel + " 0 -24 Td /F1 17 Tf 0.61 Tc " + regel +
                       " 0.2 0.5 0.8 rg 0 -24 Td /F1 11 Tf 0.41 Tc " + regel +
                       " 0 g 0 -26 Td /F1 8 Tf 0.23 Tc " + regel + " ET"
                       " BT 0.966 0.259 -0.259 0.966 250 30 Tm /F1 12 Tf 0.5 Tc (ABCABCAB) Tj ET";
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 360 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
       stroom(inhoud),
       "<< /Type /Font /Subtype /TrueType /BaseFont /Proef /FirstChar 65 /LastChar 67 /Widths [" + breedtes +
           "] /FontDescriptor 6 0 R >>",
       "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
       "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
       stroom(programma)});
  fs::path pad = fs::temp_directory_path() / ("quorvel-kleinetekst-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << pdf;
  auto delen = meet(pad.string(), {1});
  fs::remove(pad);
  ASSERT_EQ(delen.size(), 1u);
  std::printf("kleine tekst %6.2f %%\n", delen[0] * 100);
  EXPECT_LE(delen[0], 0.002);
}

// Type 3 glyphs that are each one image mask, as bitmap fonts are written
// (a sixth of a device pixel per bitmap pixel, y flipped twice): blocks of
// whole and broken widths, lifted and shifted by parts of a pixel within the
// glyph, and put down at origins between pixels; and a striped glyph whose
// stripes must average to grey. PDFium puts each glyph's picture down whole
// at the pixel nearest its origin. Glyphs that fill a rectangle instead are
// drawn where they fall, their edges anti-aliased.
TEST(PdfmotorTekenenOrakel, Type3BeeldglyphsBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  struct Glyph {
    int b, h;       // bitmap pixels
    double schuif;  // the image's place in the glyph, both ways
    bool streep;    // every other column ink
    bool vlak;      // a filled rectangle, no image
  };
  const Glyph glyphs[] = {{60, 60, 0, false, false},  {57, 57, 0, false, false},   {59, 59, 1, false, false},
                          {63, 63, 1.8, false, false}, {65, 65, 3.6, false, false}, {61, 64, 3, false, false},
                          {62, 60, -1, false, false},  {60, 60, 0, true, false},    {60, 60, 0, false, true},
                          {57, 63, 1.8, false, true}};
  const double breuken[] = {0, 0.3, 0.45, 0.5, 0.6, 0.8};
  std::vector<std::string> objecten{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 80 152] /Contents 4 0 R "
                                    "/Resources << /Font << /T 5 0 R >> >> >>",
                                    "", ""};
  std::string inhoud = "BT /T 1 Tf 0 g\n", procs, namen, breedtes;
  for (size_t i = 0; i < std::size(glyphs); ++i) {
    const Glyph& g = glyphs[i];
    breedtes += "100 ";
    std::string rijen;
    for (int y = 0; y < g.h; ++y) {
      std::string rij(static_cast<size_t>((g.b + 7) / 8), '\0');
      for (int x = 0; x < g.b; ++x)
        if (g.streep && x % 2) rij[x / 8] = static_cast<char>(rij[x / 8] | (0x80 >> (x % 8)));
      rijen += rij;
    }
    char kop[160];
    std::snprintf(kop, sizeof kop, "100 0 0 0 %d %d d1\nq %d 0 0 %d %g %g cm\nBI /W %d /H %d /BPC 1 /IM true ID ", g.b,
                  g.h, g.b, g.h, g.schuif, g.schuif, g.b, g.h);
    char vlak[96];
    std::snprintf(vlak, sizeof vlak, "100 0 0 0 %d %d d1\n%g %g %d %d re f\n", g.b, g.h, g.schuif, g.schuif, g.b, g.h);
    objecten.push_back(stroom(g.vlak ? std::string(vlak) : kop + rijen + "\nEI Q\n"));
    procs += "/g" + std::to_string(i) + " " + std::to_string(objecten.size()) + " 0 R ";
    namen += " /g" + std::to_string(i);
    for (size_t k = 0; k < std::size(breuken); ++k) {
      // Device pixels of 0.72 point at 100 dpi.
      const double x = (3 + 13 * k + breuken[k]) * 0.72, y = 152 - (14 + 15 * i + breuken[k]) * 0.72;
      char tm[96];
      std::snprintf(tm, sizeof tm, "0.12 0 0 -0.12 %.4f %.4f Tm <%02zx> Tj\n", x, y, 65 + i);
      inhoud += tm;
    }
  }
  objecten[3] = stroom(inhoud + "ET");
  objecten[4] = "<< /Type /Font /Subtype /Type3 /FontBBox [0 -100 100 100] /FontMatrix [1 0 0 -1 0 0] /FirstChar 65 "
                "/LastChar " + std::to_string(64 + std::size(glyphs)) + " /Widths [" +
                breedtes + "] /Encoding << /Differences [65" + namen +
                "] >> /CharProcs << " + procs + ">> /Resources << >> >>";
  fs::path pad = fs::temp_directory_path() / ("quorvel-type3beeld-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << maak_pdf(objecten);
  std::vector<std::pair<Rgb, Rgb>> beelden;
  auto delen = meet(pad.string(), {1}, &beelden);
  fs::remove(pad);
  ASSERT_EQ(delen.size(), 1u);
  std::printf("type 3 beeldglyphs %6.2f %%\n", delen[0] * 100);
  EXPECT_LE(delen[0], 0.0);
  // Pixel for pixel too: a block a row too high still passes the measure's
  // one-pixel tolerance.
  const auto& [ons, ref] = beelden[0];
  ASSERT_EQ(ons.px.size(), ref.px.size());
  size_t anders = 0;
  for (size_t i = 0; i < ons.px.size(); ++i) anders += std::abs(ons.px[i] - ref.px[i]) > 16;
  EXPECT_EQ(anders, 0u);
}

// Small glyphs of an embedded TrueType program, simple (F1) and composite
// (F2, the same program by glyph index): rows of thin stems whose widths
// carry fractions of a thousandth, which PDFium drops before it places the
// next glyph; and rows of rings, whose curves must keep their area when
// they are only a few pixels across.
TEST(PdfmotorTekenenOrakel, KleineLettersBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string programma =
      maak_ttf({"", vierkant_glyph(0, 0, 110, 700), ring_glyph(300, 330, 300, 220), ring_glyph(250, 250, 250, 120)},
               {{{3, 0}, cmap4({{0xF041, 1}, {0xF042, 2}, {0xF043, 3}})}}, true);
  struct Geval {
    const char* naam;
    const char* breedtes;  // of A, B and C in F1; F2's /W and /DW follow them
    const char* w, *dw;
    std::string inhoud;
  };
  std::string stelen, ringen;
  std::string cids;  // CID 1, and CID 4, which has no glyph and the default width
  for (int i = 0; i < 12; ++i) cids += "\\000\\001\\000\\004";
  for (int i = 0; i < 6; ++i) {
    char t[160];
    std::snprintf(t, sizeof t, "BT /F%d %g Tf 10.3 %g Td (", 1 + i % 2, 6.5 + i * 1.3, 185.0 - i * 30);
    stelen += t + (i % 2 ? cids : std::string(44, 'A')) + ") Tj ET\n";
    std::snprintf(t, sizeof t, "BT /F1 %g Tf 0.37 Tc 10.3 %g Td (BCBCBCBCBCBCBCBCBCBCBCBC) Tj ET\n", 5.5 + i * 1.7,
                  185.0 - i * 30);
    ringen += t;
  }
  const Geval gevallen[] = {
      {"breedtes", "[300.9 500 500]", "[1 [300.9] 2 3 500]", "333.7", stelen},
      {"ringen", "[600 600 500]", "[1 3 600]", "1000", ringen},
  };
  for (const auto& g : gevallen) {
    std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 360 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
         "/F2 8 0 R >> >> >>",
         stroom(g.inhoud),
         "<< /Type /Font /Subtype /TrueType /BaseFont /Proef /FirstChar 65 /LastChar 67 /Widths " +
             std::string(g.breedtes) + " /FontDescriptor 6 0 R >>",
         "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
         "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
         stroom(programma),
         "<< /Type /Font /Subtype /Type0 /BaseFont /Proef /Encoding /Identity-H /DescendantFonts [9 0 R] >>",
         "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Proef /CIDSystemInfo << /Registry (Adobe) /Ordering "
         "(Identity) /Supplement 0 >> /FontDescriptor 6 0 R /CIDToGIDMap /Identity /W " +
             std::string(g.w) + " /DW " + g.dw + " >>"});
    fs::path pad = fs::temp_directory_path() / ("quorvel-kleineletters-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(pad, std::ios::binary) << pdf;
    auto delen = meet(pad.string(), {1});
    fs::remove(pad);
    ASSERT_EQ(delen.size(), 1u) << g.naam;
    std::printf("kleine letters, %-9s %6.2f %%\n", g.naam, delen[0] * 100);
    EXPECT_LE(delen[0], 0.002) << g.naam;
  }
}

// How dark PDFium shows a small glyph's pixel for the share of it the
// outline covers: darker than the share (about a power of 0.9 at half
// cover). Rectangles whose top edges cut a row of pixels at many fractions,
// in black, in colour and half transparent; measured per pixel without the
// one-pixel tolerance: the share of the channels of inked pixels that are
// more than 4 of 255 off.
TEST(PdfmotorTekenenOrakel, GlyphDekkingBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  std::vector<std::string> glyphs{""};
  std::map<uint32_t, uint16_t> codes;
  for (int i = 0; i < 16; ++i) {
    glyphs.push_back(vierkant_glyph(0, 0, 700, 300 + 37 * i));
    codes[0xF041 + i] = static_cast<uint16_t>(i + 1);
  }
  const std::string programma = maak_ttf(glyphs, {{{3, 0}, cmap4(codes)}}, true);
  std::string inhoud = "BT\n";
  double y = 180;
  for (const char* kleur : {"0 g", "0.2 0.5 0.8 rg", "/Half gs 0 g"})
    for (double grootte : {7.3, 9.1, 11.7}) {
      char t[160];
      std::snprintf(t, sizeof t, "%s /F1 %g Tf 1 0 0 1 10.2 %g Tm (ABCDEFGHIJKLMNOP) Tj\n", kleur, grootte, y);
      inhoud += t;
      y -= 19.3;
    }
  inhoud += "ET\n";
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 220 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
       "/ExtGState << /Half << /ca 0.6 >> >> >> >>",
       stroom(inhoud),
       "<< /Type /Font /Subtype /TrueType /BaseFont /Proef /FirstChar 65 /LastChar 80 /Widths [" +
           [] {
             std::string w;
             for (int i = 0; i < 16; ++i) w += "800 ";
             return w;
           }() +
           "] /FontDescriptor 6 0 R >>",
       "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
       "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
       stroom(programma)});
  fs::path pad = fs::temp_directory_path() / ("quorvel-glyphdekking-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << pdf;
  std::vector<std::pair<Rgb, Rgb>> beelden;
  auto delen = meet(pad.string(), {1}, &beelden);
  fs::remove(pad);
  ASSERT_EQ(beelden.size(), 1u);
  const auto& [ons, ref] = beelden[0];
  ASSERT_EQ(ons.px.size(), ref.px.size());
  size_t anders = 0, n = 0;
  for (size_t i = 0; i < ons.px.size(); i += 3) {
    if (ons.px[i] == 255 && ons.px[i + 1] == 255 && ons.px[i + 2] == 255 && ref.px[i] == 255 &&
        ref.px[i + 1] == 255 && ref.px[i + 2] == 255)
      continue;
    for (int k = 0; k < 3; ++k) anders += std::abs(ons.px[i + k] - ref.px[i + k]) > 4;
    n += 3;
  }
  ASSERT_GT(n, 0u);
  const double deel = static_cast<double>(anders) / static_cast<double>(n);
  std::printf("glyphdekking: %.2f %% van %zu inktwaarden meer dan 4 anders, %.2f %%\n", deel * 100, n, delen[0] * 100);
  EXPECT_LE(deel, 0.03);
  EXPECT_LE(delen[0], 0.002);
}

// One page of the given contents (and resources) beside PDFium's.
double meet_inhoud(const std::string& inhoud, const std::string& bronnen, const char* naam, int b = 300, int h = 200) {
  std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(b) + " " +
                                  std::to_string(h) + "] /Contents 4 0 R /Resources << " + bronnen + " >> >>",
                              stroom(inhoud)});
  fs::path pad = fs::temp_directory_path() / ("quorvel-" + std::string(naam) + "-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(pad, std::ios::binary) << pdf;
  auto delen = meet(pad.string(), {1});
  fs::remove(pad);
  return delen.size() == 1 ? delen[0] : 1;
}

// Filled rectangles along the device's axes cover whole pixels in PDFium:
// every pixel they touch, though no more than their length rounded up.
// Each case fills a row of rectangles of widths from a tenth of a pixel to a
// few pixels at fractions of a pixel, written in its own way; the last ones
// are filled paths that are no such rectangle and stay smoothed.
TEST(PdfmotorTekenenOrakel, RechthoekenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  struct Geval {
    const char* naam;
    const char* voor;    // before the rectangles
    const char* vorm;    // one rectangle from x y w h (%g four times)
    const char* na;      // after them
  };
  const Geval gevallen[] = {
      {"re f", "0 g", "%g %g %g %g re f", ""},
      {"kleur en doorzicht", "/Half gs 0.2 0.4 0.9 rg", "%g %g %g %g re f", ""},
      {"even-oneven", "0 g", "%g %g %g %g re f*", ""},
      {"vier lijnen", "0 g", "%1$g %2$g m %3$g %2$g l %3$g %4$g l %1$g %4$g l h f", ""},
      {"vijf punten", "0 g", "%1$g %2$g m %1$g %4$g l %3$g %4$g l %3$g %2$g l %1$g %2$g l h f", ""},
      {"kwartslag", "q 0 1 -1 0 300 -50 cm 0 g", "%g %g %g %g re f", "Q"},
      {"binnen een schuin knippad", "q 20 20 m 290 40 l 150 190 l h W n 0 g", "%g %g %g %g re f", "Q"},
      {"binnen een knipvak", "q 31.3 20.2 200.55 160.3 re W n 0 g", "%g %g %g %g re f", "Q"},
  };
  const double breedtes[] = {0.07, 0.2, 0.41, 0.66, 0.9, 1.13, 1.5, 2.33, 3.9};
  auto rij = [&](const Geval& g, double y, double hoogte) {
    std::string uit;
    double x = 20.17;
    for (double w : breedtes) {
      char t[256];
      // The %n$ forms take corners, the others an origin and a size.
      if (std::strstr(g.vorm, "$"))
        std::snprintf(t, sizeof t, g.vorm, x, y, x + w, y + hoogte);
      else
        std::snprintf(t, sizeof t, g.vorm, x, y, w, hoogte);
      uit += std::string(t) + "\n";
      x += w + 3.29;
    }
    return uit;
  };
  const std::string bronnen = "/ExtGState << /Half << /ca 0.6 >> >>";
  for (const auto& g : gevallen) {
    std::string inhoud = std::string(g.voor) + "\n";
    double y = 10.13;
    for (double hoogte : {0.05, 0.29, 0.6, 0.95, 1.7, 4.45, 11.1}) {
      inhoud += rij(g, y, hoogte);
      y += hoogte + 5.37;
      inhoud += rij(g, y, hoogte * 3);
      y += hoogte * 3 + 4.71;
    }
    inhoud += std::string(g.na) + "\n";
    const double deel = meet_inhoud(inhoud, bronnen, "rechthoeken");
    std::printf("%-26s %6.2f %%\n", g.naam, deel * 100);
    EXPECT_LE(deel, 0.001) << g.naam;
  }
  // No rectangle along the axes: smoothed as any path.
  const char* paden[] = {
      "0 g q 1 0 0.3 1 0 0 cm 20.3 20.2 80.4 60.7 re f Q",                // skewed
      "0 g 20.3 20.2 80.4 60.7 re 120.6 20.3 1.4 60.2 re f",             // two in one path
      "0.5 g 0 G 0.7 w 20.3 20.2 80.4 60.7 re B",                        // filled and stroked
      "0 g 20.3 20.2 m 100.7 20.2 l 100.7 80.9 l 20.3 80.9 l 20.3 20.2 l 100.7 20.2 l f",  // past its corners
  };
  for (const char* inhoud : paden) {
    const double deel = meet_inhoud(inhoud, "", "geen-rechthoek");
    std::printf("%-26s %6.2f %%\n", inhoud, deel * 100);
    EXPECT_LE(deel, 0.001) << inhoud;
  }
}

// A closed rectangle thinner than a pixel, stroked: PDFium widens the
// stroke's band until its edges reach whole pixels. Rows of such rectangles
// a fraction of a pixel apart, written as re, as a closed path filled and
// stroked, as open paths of three sides, and across (a tall narrow one);
// strokes thinner than a pixel.
TEST(PdfmotorTekenenOrakel, DunneRechthoekRandenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  struct Geval {
    const char* naam;
    const char* vorm;  // one rectangle from x y w h (%g four times)
  };
  const Geval gevallen[] = {
      {"re S", "%g %g %g %g re S"},
      {"gesloten, gevuld en gestreken", "%1$g %2$g m %3$g %2$g l %3$g %4$g l %1$g %4$g l b"},
      // Open, three sides: the band ends at the missing side.
      {"open, links geen zijde", "%1$g %2$g m %3$g %2$g l %3$g %4$g l %1$g %4$g l S"},
      {"open, boven geen zijde", "%1$g %4$g m %1$g %2$g l %3$g %2$g l %3$g %4$g l S"},
  };
  for (const auto& g : gevallen)
    for (double dikte : {0.0, 0.4, 0.65}) {
      char t[256];
      std::snprintf(t, sizeof t, "0 g 0.8 0.5 0 RG %g w\n", dikte);
      std::string inhoud = t;
      for (int i = 0; i < 8; ++i)
        for (double hoogte : {0.25, 0.6}) {
          const double y = 10 + 10 * i + i * 0.13 + (hoogte > 0.5 ? 90 : 0), x = 10.4 + i * 0.11;
          auto schrijf = [&](double rx, double ry, double rb, double rh) {
            if (std::strstr(g.vorm, "$"))
              std::snprintf(t, sizeof t, g.vorm, rx, ry, rx + rb, ry + rh);
            else
              std::snprintf(t, sizeof t, g.vorm, rx, ry, rb, rh);
            inhoud += std::string(t) + "\n";
          };
          schrijf(x, y, 120, hoogte);                        // along
          schrijf(160 + 15 * i + i * 0.13, y, hoogte, 7.3);  // across
        }
      const double deel = meet_inhoud(inhoud, "", "dunnerechthoeken");
      std::printf("%-30s %3.1f %6.2f %%\n", g.naam, dikte, deel * 100);
      EXPECT_LE(deel, 0.001) << g.naam << " " << dikte;
    }
}

// Path edges smoothed as PDFium smooths them, by the exact share of each
// pixel inside: edges a little off the horizontal and off the vertical
// (where sampling a few rows a pixel shows in steps), a large disc, a
// shape whose two parts overlap (nonzero and even-odd), and the same edges
// as a clip.
TEST(PdfmotorTekenenOrakel, PadRandenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  constexpr double k = 0.5523;  // a quarter circle's control points, as a share of the radius
  // A disc of radius r around (cx, cy) from four Béziers.
  auto cirkel = [&](double cx, double cy, double r) {
    const double c = k * r;
    char t[512];
    std::snprintf(t, sizeof t,
                  "%g %g m %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g %g c h ", cx + r,
                  cy, cx + r, cy + c, cx + c, cy + r, cx, cy + r, cx - c, cy + r, cx - r, cy + c, cx - r, cy, cx - r,
                  cy - c, cx - c, cy - r, cx, cy - r, cx + c, cy - r, cx + r, cy - c, cx + r, cy);
    return std::string(t);
  };
  const std::string wiggen =
      "10.3 10.2 m 290.1 13.9 l 289.7 40.4 l 10.6 37.1 l h "  // nearly level top and bottom
      "12.2 50.3 m 15.7 190.6 l 40.1 189.8 l 37.4 50.9 l h ";  // nearly upright sides
  const std::string inhoud[] = {
      "0 g " + wiggen + "f 0.1 0.5 0.9 rg " + cirkel(170, 110, 61.3) + "f",
      "0 g " + cirkel(120, 100, 50.2) + cirkel(180, 100, 50.2) + "f",
      "0 g " + cirkel(120, 100, 50.2) + cirkel(180, 100, 50.2) + "f*",
      "q " + wiggen + cirkel(170, 110, 61.3) + "W n 0 g 0 0 300 200 re f Q",
  };
  for (const auto& i : inhoud) {
    const double deel = meet_inhoud(i, "", "padranden");
    std::printf("%-26.26s %6.2f %%\n", i.c_str(), deel * 100);
    EXPECT_LE(deel, 0.001) << i;
  }
}

// Strokes as PDFium draws them: line ends butt, round and square (lines of
// no length as dots), corners mitred (and bevelled past the mitre limit),
// round and bevelled, and dashes with their phase, dashes of no length,
// dashes round a closed path, and the same set from a graphics state. On a
// page scaled more one way than the other (or skewed), lines are wider
// across the way it is scaled more, hairlines too (a fan of them, as graph
// drawings put their edges).
TEST(PdfmotorTekenenOrakel, LijnStijlenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  const std::string lijnen = "20.3 150.2 m 140.6 150.2 l S 20.3 120.7 m 140.6 131.1 l S 170.2 110.4 m 230.5 170.3 l S ";
  const std::string hoeken = "20.4 20.3 m 60.2 80.6 l 100.7 20.3 l S 120.3 20.3 m 160.2 40.6 l 200.7 20.3 l S "
                             "215.2 20.5 m 285.6 28.1 l 215.2 35.5 l S ";
  // Points: m l, m h, m l h, three points in one place, and a line so
  // short that closing it leaves two points.
  const std::string punten = "250.3 160.2 m 250.3 160.2 l S 270.6 160.2 m h S 250.3 130.4 m 250.3 130.4 l 250.3 130.4 l S "
                             "270.6 130.4 m 270.6 130.4 l h S 250.3 100.7 m 250.30001 100.7 l h S ";
  std::string waaier;
  for (int i = 1; i < 10; ++i) {
    char t[96];
    std::snprintf(t, sizeof t, "100.3 290.2 m %.2f %.2f l ", 100.3 + 90 * std::cos(i * std::numbers::pi / 10),
                  285.2 - 280 * std::sin(i * std::numbers::pi / 10));
    waaier += t;
  }
  waaier += "S ";
  struct Geval {
    const char* naam;
    std::string inhoud;
    const char* bronnen;
    double grens;
  };
  const Geval gevallen[] = {
      {"stomp", "0.2 0.3 0.8 RG 12 w 0 J " + lijnen + punten, "", 0.0005},
      {"rond", "0.2 0.3 0.8 RG 12 w 1 J " + lijnen + punten, "", 0.0005},
      // A point only closed (m h) gets no square from PDFium, though m l h does.
      {"vierkant", "0.2 0.3 0.8 RG 12 w 2 J " + lijnen + punten, "", 0.0005},
      // Points drawn a pixel long along the user space's x axis, turned.
      {"punten gedraaid", "0.2 0.3 0.8 RG 0 1 -1 0 300 0 cm 12 w 2 J " + punten + "1 J 10 0 cm " + punten, "", 0.0005},
      {"verstek", "0 G 9 w 0 j " + hoeken, "", 0.0005},
      {"verstek voorbij de grens", "0 G 9 w 0 j 1.5 M " + hoeken, "", 0.0005},
      {"ronde hoeken", "0 G 9 w 1 j " + hoeken, "", 0.0005},
      {"afgeschuind", "0 G 9 w 2 j " + hoeken, "", 0.0005},
      {"streep met fase", "0 G 2 w [6 3] 0 d " + lijnen + "[6 3 1 3] 4.5 d " + hoeken, "", 0.0005},
      // Dashes of no length as dots, also in pairs, with a phase, scaled.
      {"stippen", "0 G 4 w 1 J [0 8] 0 d " + lijnen, "", 0.0015},
      {"stippen in paren", "0 G 4 w 2 J [0 8 0 4] 3 d " + lijnen, "", 0.0005},
      // Scaled down and round corners, the dots still fall a little apart
      // from PDFium's.
      {"stippen verkleind", "0 G 4 w 1 J 0.5 0 0 0.5 0 0 cm [0 6] 0 d " + hoeken, "", 0.0025},
      {"gestreepte rechthoek", "0 G 1.5 w [10 4] 2 d 30.5 30.5 200 100 re S 2 J 60 60 120 40 re S", "", 0.0005},
      {"uit de grafische staat", "0 G /S gs " + lijnen + hoeken,
       "/ExtGState << /S << /LW 6 /LC 1 /LJ 2 /D [[9 5] 0] >> >>", 0.001},
      // Before the pen followed the page's scales: 1.45, 0.72, 1.08, 1.13 and 0.85 %.
      {"haarlijnen ongelijk geschaald", "0 G 1.479 0 0 0.6761 0 0 cm 0.05 w " + waaier, "", 0.0005},
      {"hoeken platgedrukt", "0.2 0.3 0.8 RG 1 0 0 0.35 0 0 cm 10 w 0 j " + hoeken, "", 0.0005},
      {"ronde einden uitgerekt", "0.2 0.3 0.8 RG 1.6 0 0 0.5 0 0 cm 5 w 1 J 1 j " + lijnen, "", 0.0005},
      {"scheef", "0 G 1 0 0.5 1 -20 0 cm 4 w 2 J 0 j " + lijnen + hoeken, "", 0.0005},
      {"streep ongelijk geschaald", "0 G 1.5 0 0 0.5 0 0 cm 2 w [6 3] 0 d 0.6 0 0 1 0 0 cm " + lijnen + hoeken, "", 0.0005},
  };
  for (const auto& g : gevallen) {
    const double deel = meet_inhoud(g.inhoud, g.bronnen, "lijnstijlen");
    std::printf("%-26s %6.2f %%\n", g.naam, deel * 100);
    EXPECT_LE(deel, g.grens) << g.naam;
  }
}

// A font that is not embedded and is none of the standard fonts (nor the
// Windows names taken for them) is drawn with a substitute whose glyphs
// PDFium stretches or narrows across to the font's own widths when it is
// sans-serif; the standard fonts' substitutes and serif ones keep their
// shapes. The rest is the substitute's shapes, which are not PDFium's. Each case sets a line in one font
// whose widths are all narrow, and one whose widths are all wide.
TEST(PdfmotorTekenenOrakel, VervangerBreedtesBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  auto letter = [](const char* naam, int breedte, int vlaggen) {
    std::string w;
    for (int i = 0; i < 95; ++i) w += std::to_string(breedte) + " ";
    return std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + naam + " /FirstChar 32 /LastChar 126 /Widths [" + w +
           "] /FontDescriptor << /Type /FontDescriptor /FontName /" + naam + " /Flags " + std::to_string(vlaggen) +
           " /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >> >>";
  };
  struct Geval {
    const char* naam;
    int vlaggen;
    double grens;
  };
  const Geval gevallen[] = {
      {"ArialNarrow-Bold", 32, 0.036},  // narrowed and widened (4.9 % before)
      {"FooSans", 32, 0.031},           // (4.4 % before)
      {"Times", 32, 0.032},             // not a standard name (4.0 % before)
      {"Times", 34, 0.028},             // serif: kept as it is
      {"Arial", 32, 0.013},             // taken for Helvetica: kept as it is
      {"TimesNewRomanPSMT", 34, 0.006},  // (1.4 % in Liberation)
  };
  for (const auto& g : gevallen) {
    const std::string bronnen = "/Font << /S " + letter(g.naam, 300, g.vlaggen) + " /B " + letter(g.naam, 1100, g.vlaggen) + " >>";
    const std::string inhoud = "BT /S 14 Tf 10.3 150.2 Td (Hamburgefonstiv 0123) Tj ET BT /B 14 Tf 10.3 110.7 Td "
                               "(Hamburgefonstiv) Tj ET BT /S 40 Tf 10.3 40.2 Td (Hamburgefonstiv) Tj ET";
    const double deel = meet_inhoud(inhoud, bronnen, "vervangerbreedtes");
    std::printf("%-20s %6.2f %%\n", g.naam, deel * 100);
    EXPECT_LE(deel, g.grens) << g.naam;
  }
}

// The fourteen standard fonts, not embedded, are drawn with substitutes
// whose shapes are close to PDFium's own: each of Courier, Helvetica and
// Times in its four styles, a line at body size and one large, placed by the
// fonts' standard widths (no /Widths), in a Type 1 font dictionary as
// producers write them.
TEST(PdfmotorTekenenOrakel, StandaardLettersBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  struct Geval {
    const char* naam;
    double grens;
  };
  // In Liberation, before TeX Gyre: 4.6, 4.8, 4.5, 4.7; 2.2, 2.6, 3.9, 4.3; 2.2, 2.2, 2.3, 2.7 %.
  // Helvetica-Oblique keeps Liberation, closer on real pages.
  const Geval gevallen[] = {
      {"Courier", 0.028},   {"Courier-Bold", 0.028},   {"Courier-Oblique", 0.032},   {"Courier-BoldOblique", 0.037},
      {"Helvetica", 0.024}, {"Helvetica-Bold", 0.024}, {"Helvetica-Oblique", 0.042}, {"Helvetica-BoldOblique", 0.039},
      {"Times-Roman", 0.006}, {"Times-Bold", 0.006},   {"Times-Italic", 0.004},      {"Times-BoldItalic", 0.005},
  };
  for (const auto& g : gevallen) {
    const std::string bronnen = std::string("/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /") + g.naam +
                                " /Encoding /WinAnsiEncoding >> >>";
    const std::string inhoud =
        "BT /F 10 Tf 10.3 170.2 Td (The quick brown fox jumps over 13 lazy dogs.) Tj 0 -14 Td "
        "(Pack my box with five dozen liquor jugs!) Tj 0 -14 Td (\(Quorvel\) reads; \223forms\224 & 42%) Tj ET "
        "BT /F 24 Tf 10.3 90.7 Td (Hamburgefonstiv) Tj 0 -30 Td (QWERTY xyz 0789) Tj ET "
        "BT /F 7 Tf 10.6 20.4 Td (Small print: 1,234.56 kg @ $7.89/day) Tj ET";
    const double deel = meet_inhoud(inhoud, bronnen, "standaardletters");
    std::printf("%-22s %6.2f %%\n", g.naam, deel * 100);
    EXPECT_LE(deel, g.grens) << g.naam;
  }
}

// Images placed along the device's axes as PDFium places them: stretched
// over every pixel their box touches, enlarged a little with smoothing,
// enlarged more without it (unless they ask for it), reduced by area, and
// mirrored, on both axes and one. A grey image of sharp steps and an RGB
// image with a hard-edged checker, so that a sample a pixel off shows.
TEST(PdfmotorTekenenOrakel, BeeldenBijPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  std::string grijs, kleur;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) grijs += static_cast<char>(((x * 37 + y * 71) % 5) * 60 + ((x / 4 + y / 3) % 2) * 15);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x) {
      const bool vak = (x + y) % 2 != 0;
      kleur += {static_cast<char>(vak ? 230 : 20), static_cast<char>(x * 18), static_cast<char>(vak ? 40 : 200)};
    }
  struct Geval {
    const char* naam;
    const char* plaats;  // cm before the image is drawn
  };
  const Geval gevallen[] = {
      {"vergroot, glad", "61.37 0 0 45.71 10.43 11.62 cm"},
      {"vergroot, scherp", "171.3 0 0 130.6 10.55 11.3 cm"},
      {"verkleind", "13.37 0 0 9.71 10.2 10.6 cm"},
      {"gespiegeld", "-61.37 0 0 -45.71 200.43 171.62 cm"},
      {"op zijn kop", "61.37 0 0 -45.71 100.43 171.62 cm"},
      {"net onder een pixel", "0.6 0 0 40.3 30.3 20.5 cm"},
  };
  for (const auto& g : gevallen) {
    // The grey image, the colour one beside it and the smoothed one above it.
    const std::string inhoud = std::string("q ") + g.plaats + " /Grijs Do Q q " + g.plaats + " 1 0 0 1 1.5 0 cm /Kleur Do Q q " +
                               g.plaats + " 1 0 0 1 0 1.2 cm /Glad Do Q";
    std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 350] /Contents 4 0 R /Resources << /XObject << /Grijs 5 0 R "
         "/Kleur 6 0 R /Glad 7 0 R >> >> >>",
         stroom(inhoud),
         stroom(grijs, " /Type /XObject /Subtype /Image /Width 32 /Height 24 /ColorSpace /DeviceGray /BitsPerComponent 8"),
         stroom(kleur, " /Type /XObject /Subtype /Image /Width 14 /Height 10 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
         stroom(kleur, " /Type /XObject /Subtype /Image /Width 14 /Height 10 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                       "/Interpolate true")});
    fs::path pad = fs::temp_directory_path() / ("quorvel-beelden-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(pad, std::ios::binary) << pdf;
    auto delen = meet(pad.string(), {1});
    fs::remove(pad);
    ASSERT_EQ(delen.size(), 1u);
    std::printf("%-22s %6.2f %%\n", g.naam, delen[0] * 100);
    EXPECT_LE(delen[0], 0.0005) << g.naam;
  }
}

// The first page of every third corpus file (tests/pdfmotor/korpus.tsv,
// installed by scripts/setup.sh), a sample that keeps the test short (the
// whole corpus: bench/pdfmotor_teken_bench.py --korpus --pdfium): printed per producer, and held to what the pages
// reach now (the worst near 1 %: text in fonts that are not embedded, whose
// substitutes are close to PDFium's own but not the same, and thin strokes).
TEST(PdfmotorTekenenOrakel, KorpusEerstePaginas) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  std::ifstream in(PDFMOTOR_KORPUS);
  std::string regel;
  std::getline(in, regel);
  int gemeten = 0, regelnummer = 0;
  double som = 0;
  while (std::getline(in, regel)) {
    if (regelnummer++ % 3 != 0) continue;
    std::vector<std::string> velden;
    std::istringstream r(regel);
    for (std::string v; std::getline(r, v, '\t');) velden.push_back(v);
    if (velden.size() != 4) continue;
    std::string pad = fs::path(velden[1]).is_relative() ? std::string(QUORVEL_BRONMAP) + "/" + velden[1] : velden[1];
    if (!fs::exists(pad)) continue;
    auto delen = meet(pad, {1});
    if (delen.size() != 1) continue;
    ++gemeten;
    som += delen[0];
    std::printf("%-14s %6.2f %%  %s\n", velden[2].c_str(), delen[0] * 100, velden[1].c_str());
    EXPECT_LE(delen[0], 0.015) << pad;
  }
  if (gemeten == 0) GTEST_SKIP() << "geen korpus";
  std::printf("gemiddeld %.2f %% over %d paginas\n", som / gemeten * 100, gemeten);
}

}  // namespace
