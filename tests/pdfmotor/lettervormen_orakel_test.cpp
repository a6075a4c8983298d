// Drawn text beside pdftoppm (poppler): at 100 dpi, the share of poppler's
// ink pixels that the engine also inks, within one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdfmotor/lettervormen.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

// Renders page 1 to one grey byte per pixel, row by row from the top. A document that does not
// open gives a default Grijs.
Grijs teken_eerste_pagina(const std::string& pdf) {
  Grijs g;
  FPDF_DOCUMENT d = open_mem(pdf);
  if (!d) return g;
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  // Points are 1/72 inch, so 595 points become 826.4 and round up to 827 pixels; the test demands
  // exactly poppler's size.
  g.b = static_cast<int>(std::ceil(FPDF_GetPageWidth(p) * 100 / 72));
  g.h = static_cast<int>(std::ceil(FPDF_GetPageHeight(p) * 100 / 72));
  FPDF_BITMAP bm = FPDFBitmap_Create(g.b, g.h, 1);
  // Opaque white first, so that whatever the page leaves unpainted counts as paper.
  FPDFBitmap_FillRect(bm, 0, 0, g.b, g.h, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, g.b, g.h, 0, 0);
  auto* buf = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bm));
  int stride = FPDFBitmap_GetStride(bm);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.b; ++x) {
      // Rows lie stride bytes apart, four bytes to a pixel; the fourth, alpha, stays out of the
      // average.
      const uint8_t* q = buf + y * stride + 4 * x;
      g.px.push_back(static_cast<uint8_t>((q[0] + q[1] + q[2]) / 3));
    }
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return g;
}

TEST(PdfmotorLettervormenOrakel, InktWaarPopplerInktHeeft) {
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm ontbreekt";
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  // The process id keeps simultaneous runs out of each other's folder.
  fs::path map = fs::temp_directory_path() / ("quorvel-lettervormen-" + std::to_string(::getpid()));
  fs::create_directories(map);
  const std::string bestanden[] = {std::string(PDFMOTOR_FIXTURES) + "/brief_standaard.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_ingebed.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_type1.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_type1c.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_cff_cid.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_opentype.pdf",
                                   std::string(PDFMOTOR_FIXTURES) + "/brief_opentype_cid.pdf",
                                   std::string(CONTROLE_FIXTURES) + "/lo_verslag.pdf"};
  for (const auto& pdf : bestanden) {
    fs::path uit = map / "poppler";
    // With -singlefile no page number is added to the name, so the result is poppler.pgm,
    // overwritten for each document.
    ASSERT_EQ(std::system(("pdftoppm -r 100 -gray -f 1 -l 1 -singlefile '" + pdf + "' '" + uit.string() + "'").c_str()), 0);
    Grijs ref = lees_pgm(uit.string() + ".pgm");
    std::ifstream in(pdf, std::ios::binary);
    Grijs ons = teken_eerste_pagina(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_GT(ref.b, 0) << pdf;
    ASSERT_EQ(ons.b, ref.b) << pdf;
    ASSERT_EQ(ons.h, ref.h) << pdf;
    // Counted in both directions: gedekt is the part of poppler's inkt with engine ink nearby, los
    // the part of the engine's eigen ink with none of poppler's nearby. Coverage alone would let
    // an all-black page pass.
    long inkt = 0, gedekt = 0, eigen = 0, los = 0;
    for (int y = 0; y < ref.h; ++y)
      for (int x = 0; x < ref.b; ++x) {
        // Looks at the 3 by 3 block around the pixel, which forgives differences in edge
        // smoothing. Along the borders it asks inkt for coordinates one pixel outside the image.
        auto in_buurt = [&](const Grijs& g) {
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (g.inkt(x + dx, y + dy)) return true;
          return false;
        };
        if (ref.inkt(x, y)) {
          ++inkt;
          gedekt += in_buurt(ons);
        }
        if (ons.inkt(x, y)) {
          ++eigen;
          los += !in_buurt(ref);
        }
      }
    // Keeps a nearly blank reference from deciding the result, and the first divisor above zero.
    // With 2000 ink pixels, at least 1900 must be covered.
    ASSERT_GT(inkt, 1000) << pdf;
    EXPECT_GE(static_cast<double>(gedekt) / inkt, 0.95) << pdf;
    EXPECT_LE(static_cast<double>(los) / eigen, 0.05) << pdf;  // and no ink of its own elsewhere
  }
  fs::remove_all(map);
}

}  // namespace
