// JBIG2 images drawn beside real PDFium (WebAssembly under node, from
// tests/orakels): at 72 dpi the pages agree in at least 99 of every 100
// pixels that either inks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

TEST(PdfmotorJbig2Orakel, InktGelijkAanPdfium) {
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node ontbreekt";
  fs::path map = fs::temp_directory_path() / ("quorvel-jbig2-" + std::to_string(::getpid()));
  fs::create_directories(map);
  for (const char* naam : {"generiek_t0", "generiek_mmr", "tekst_arith", "tekst_huffman", "halftoon"}) {
    SCOPED_TRACE(naam);
    std::string pdf = std::string(PDFMOTOR_FIXTURES) + "/jbig2/" + naam + ".pdf";
    fs::path voorvoegsel = map / naam;
    std::string opdracht = "node '" + std::string(ORAKELS) + "/pdfium_teken.mjs' '" + pdf + "' 72 '" +
                           voorvoegsel.string() + "' 1 > /dev/null 2>&1";
    ASSERT_EQ(std::system(opdracht.c_str()), 0);
    Grijs ref = lees_pgm(voorvoegsel.string() + "-1.pgm");
    Beeld ons = teken(lees_fixture(std::string("jbig2/") + naam + ".pdf"));
    ASSERT_EQ(ref.b, ons.b);
    ASSERT_EQ(ref.h, ons.h);
    long inkt = 0, gelijk = 0;
    for (int y = 0; y < ref.h; ++y)
      for (int x = 0; x < ref.b; ++x) {
        bool r = ref.px[static_cast<size_t>(y) * ref.b + x] < 128, o = ons.inkt(x, y);
        if (!r && !o) continue;
        ++inkt;
        gelijk += r == o;
      }
    ASSERT_GT(inkt, 100);
    EXPECT_GE(static_cast<double>(gelijk) / inkt, 0.99) << gelijk << " van " << inkt;
  }
  fs::remove_all(map);
}

}  // namespace
