// PDF pages with JPEG 2000 images drawn by the engine beside PDFium's own
// drawing of them (tests/orakels/pdfium_teken.mjs): the ink of each, within
// one pixel, is found in the other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

namespace fs = std::filesystem;
using namespace pdfmotor_test;

namespace {

// The share of a's ink that b inks within one pixel.
double gedekt(const Grijs& a, const Grijs& b, long& inkt) {
  long raak = 0;
  inkt = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.b; ++x) {
      if (!a.inkt(x, y)) continue;
      ++inkt;
      bool gevonden = false;
      for (int dy = -1; dy <= 1 && !gevonden; ++dy)
        for (int dx = -1; dx <= 1 && !gevonden; ++dx) gevonden = b.inkt(x + dx, y + dy);
      raak += gevonden;
    }
  return inkt ? static_cast<double>(raak) / inkt : 1.0;
}

TEST(PdfmotorJpxOrakel, InktAlsPdfium) {
  for (const char* naam : {"brief.pdf", "kleur.pdf"}) {
    SCOPED_TRACE(naam);
    fs::path pdf = fs::path(PDFMOTOR_FIXTURES) / "jpx" / naam;
    fs::path map = fs::temp_directory_path() / ("jpx_orakel_" + std::to_string(::getpid()));
    fs::create_directories(map);
    std::string voorvoegsel = (map / "p").string();
    auto [tekst, status] = uitvoer_en_status("node " + citeer(std::string(ORAKELS) + "/pdfium_teken.mjs") + " " +
                                            citeer(pdf.string()) + " 72 " + citeer(voorvoegsel) + " 1 2>&1");
    ASSERT_EQ(status, 0) << tekst;
    Grijs ref = lees_pgm(voorvoegsel + "-1.pgm");
    fs::remove_all(map);
    ASSERT_GT(ref.b, 0);
    Beeld ons_kleur = teken(lees_bestand(pdf).value_or(""));
    // PDFium rounds the page size up, the helper down: the part both cover.
    ASSERT_LE(std::abs(ons_kleur.b - ref.b), 1);
    ASSERT_LE(std::abs(ons_kleur.h - ref.h), 1);
    Grijs ons;
    ons.b = std::min(ons_kleur.b, ref.b);
    ons.h = std::min(ons_kleur.h, ref.h);
    for (int y = 0; y < ons.h; ++y)
      for (int x = 0; x < ons.b; ++x) {
        const uint8_t* p = ons_kleur.px(x, y);
        // The same weights as the oracle's grey.
        ons.px.push_back(static_cast<uint8_t>((p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000));
      }
    Grijs r = ref;
    r.b = ons.b;
    r.h = ons.h;
    r.px.clear();
    for (int y = 0; y < ons.h; ++y)
      r.px.insert(r.px.end(), ref.px.begin() + static_cast<long>(y) * ref.b,
                  ref.px.begin() + static_cast<long>(y) * ref.b + ons.b);
    ref = r;
    long inkt_ref = 0, inkt_ons = 0;
    double van_ref = gedekt(ref, ons, inkt_ref), van_ons = gedekt(ons, ref, inkt_ons);
    EXPECT_GT(inkt_ref, 200);
    EXPECT_GE(van_ref, 0.99) << inkt_ref << " ink pixels of PDFium's";
    EXPECT_GE(van_ons, 0.99) << inkt_ons << " ink pixels of ours";
  }
}

}  // namespace
