// JBIG2 images drawn beside real PDFium (WebAssembly under node, from
// tests/orakels): at 72 dpi the pages agree in at least 99 of every 100
// pixels that either inks. Streams put together here are decoded beside
// Debian's jbig2dec, bit for bit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "pdfmotor/jbig2.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

std::string jb2_be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A segment of page 1 without referred segments.
std::string jb2_segment(uint32_t nummer, uint8_t soort, const std::string& data) {
  return jb2_be32(nummer) + std::string{static_cast<char>(soort), 0, 1} +
         jb2_be32(static_cast<uint32_t>(data.size())) + data;
}

// The data of the first segment of `soort` in a stream whose segments refer to none.
std::string jb2_segmentdata(const std::string& stroom, uint8_t soort) {
  size_t p = 0;
  while (p + 11 <= stroom.size()) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n = n << 8 | static_cast<unsigned char>(stroom[p + 7 + i]);
    if (static_cast<unsigned char>(stroom[p + 4]) == soort) return stroom.substr(p + 11, n);
    p += 11 + n;
  }
  return {};
}

// jbig2dec's page of an embedded stream, as PBM rows; nullopt when it has none.
std::optional<pdfmotor::Jbig2Pagina> jbig2dec(const std::string& stroom) {
  fs::path map = fs::temp_directory_path() / ("quorvel-jbig2dec-" + std::to_string(::getpid()));
  fs::create_directories(map);
  std::ofstream(map / "in.jb2", std::ios::binary) << stroom;
  std::string opdracht = "jbig2dec -q -e -t pbm -o '" + (map / "uit.pbm").string() + "' '" +
                         (map / "in.jb2").string() + "' > /dev/null 2>&1";
  const int rc = std::system(opdracht.c_str());
  std::ifstream in(map / "uit.pbm", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  fs::remove_all(map);
  const std::string pbm = ss.str();
  pdfmotor::Jbig2Pagina p;
  size_t a = pbm.find('\n'), c = pbm.find('\n', a + 1);
  if (rc != 0 || pbm.rfind("P4", 0) != 0 || a == std::string::npos || c == std::string::npos ||
      std::sscanf(pbm.c_str() + a + 1, "%d %d", &p.breedte, &p.hoogte) != 2)
    return std::nullopt;
  p.rijen = pbm.substr(c + 1);
  return p;
}

// The rows with the bits past the width cleared (jbig2dec leaves them as
// the page's default pixel).
std::string jb2_zonder_opvulling(const pdfmotor::Jbig2Pagina& p) {
  std::string r = p.rijen;
  const size_t rb = (static_cast<size_t>(p.breedte) + 7) / 8;
  if (p.breedte % 8 != 0)
    for (size_t i = rb - 1; i < r.size(); i += rb) r[i] = static_cast<char>(r[i] & (0xFF00 >> (p.breedte % 8)));
  return r;
}

bool jbig2dec_er() { return std::system("jbig2dec --version > /dev/null 2>&1") == 0; }

TEST(PdfmotorJbig2Orakel, CombinatiesOpElkeBitplekGelijkAanJbig2dec) {
  if (!jbig2dec_er()) GTEST_SKIP() << "jbig2dec ontbreekt";
  // A generic region (200 by 96) drawn twice on a page whose width is no
  // multiple of eight: at a shifted place, then with each operator at
  // places off the byte grid, partly past the page's right and bottom
  // edges, over white and over black default pixels.
  const std::string regio = jb2_segmentdata(lees_fixture("jbig2/generiek_t0.jb2"), 38);
  ASSERT_GT(regio.size(), 18u);
  auto geplaatst = [&](uint32_t x, uint32_t y, int op) {
    std::string r = regio;
    r.replace(8, 8, jb2_be32(x) + jb2_be32(y));
    r[16] = static_cast<char>(op);
    return r;
  };
  for (int standaard : {0, 1})
    for (int op = 0; op <= 4; ++op)
      for (uint32_t x : {0u, 5u, 13u}) {
        SCOPED_TRACE(testing::Message() << "standaard " << standaard << " op " << op << " x " << x);
        // Flags: the default pixel, and regions may use their own operator.
        const char vlaggen = static_cast<char>(standaard << 2 | 0x40);
        std::string stroom = jb2_segment(0, 48, jb2_be32(211) + jb2_be32(110) + jb2_be32(0) + jb2_be32(0) +
                                                     std::string(1, vlaggen) + std::string(2, '\0')) +
                             jb2_segment(1, 38, geplaatst(3, 2, 0)) + jb2_segment(2, 38, geplaatst(x, 17, op)) +
                             jb2_segment(3, 49, "");
        auto ref = jbig2dec(stroom);
        ASSERT_TRUE(ref);
        auto ons = pdfmotor::jbig2_decodeer(stroom);
        ASSERT_TRUE(ons);
        EXPECT_EQ(ons->breedte, ref->breedte);
        EXPECT_EQ(ons->hoogte, ref->hoogte);
        EXPECT_TRUE(jb2_zonder_opvulling(*ons) == jb2_zonder_opvulling(*ref));
      }
}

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
