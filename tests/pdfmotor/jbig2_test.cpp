// JBIG2 decoding: the committed streams (made by maak_jbig2.py) decode to
// the very bitmaps Debian's jbig2dec made of them; damaged and hostile
// streams end in bounded time, those asking too much work (made by
// maak_jbig2_zwaar.py) refused by their budget; the engine draws a JBIG2
// image and leaves out a refused one.
#include "pdfmotor/jbig2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pdfmotor/beelden_decoderen.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

struct Pbm {
  int b = 0, h = 0;
  std::string rijen;
};

Pbm lees_pbm(const std::string& data) {
  Pbm p;
  size_t a = data.find('\n'), c = data.find('\n', a + 1);
  if (data.rfind("P4", 0) != 0 || a == std::string::npos || c == std::string::npos) return p;
  if (std::sscanf(data.c_str() + a + 1, "%d %d", &p.b, &p.h) != 2) return p;
  p.rijen = data.substr(c + 1);
  return p;
}

std::string jb2(const std::string& naam) { return lees_fixture("jbig2/" + naam); }

TEST(PdfmotorJbig2, GelijkAanJbig2dec) {
  const char* namen[] = {"generiek_t0", "generiek_t0_tp", "generiek_t1", "generiek_t1_tp", "generiek_t2",
                         "generiek_t2_tp", "generiek_t3", "generiek_t3_tp", "generiek_at", "generiek_at_ver",
                         "generiek_t1_at", "generiek_mmr", "combinatie", "strepen", "verfijning", "verfijning_tp",
                         "tekst_arith", "tekst_verfijnd", "tekst_huffman", "halftoon", "halftoon_mmr"};
  for (const char* naam : namen) {
    SCOPED_TRACE(naam);
    Pbm ref = lees_pbm(jb2(std::string(naam) + ".pbm"));
    ASSERT_GT(ref.b, 0);
    std::string globalen = jb2(std::string(naam) + ".glob.jb2");
    auto p = pdfmotor::jbig2_decodeer(jb2(std::string(naam) + ".jb2"), globalen);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->breedte, ref.b);
    EXPECT_EQ(p->hoogte, ref.h);
    EXPECT_TRUE(p->rijen == ref.rijen);
  }
}

TEST(PdfmotorJbig2, BeschadigdeStroomBlijftBinnenZijnGrenzen) {
  // Every cut of a stream, and every byte of its segment headers changed,
  // decodes to something or nothing, quickly.
  std::string st = jb2("tekst_huffman.jb2");
  std::string globalen = jb2("tekst_arith.glob.jb2");
  ASSERT_FALSE(st.empty());
  auto begin = std::chrono::steady_clock::now();
  for (size_t n = 0; n < st.size(); n += 7) pdfmotor::jbig2_decodeer(st.substr(0, n), globalen);
  for (size_t i = 0; i < st.size(); i += 3)
    for (int v : {0x00, 0x7F, 0xFF}) {
      std::string kapot = st;
      kapot[i] = static_cast<char>(v);
      pdfmotor::jbig2_decodeer(kapot);
    }
  // A bound for runaway work, loose enough for a loaded test machine.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
}

TEST(PdfmotorJbig2, ReusachtigeMatenWordenGeweigerd) {
  auto segment = [](uint8_t soort, const std::string& data, uint32_t nummer) {
    std::string s = {static_cast<char>(nummer >> 24), static_cast<char>(nummer >> 16), static_cast<char>(nummer >> 8),
                     static_cast<char>(nummer), static_cast<char>(soort), 0, 1};
    uint32_t n = static_cast<uint32_t>(data.size());
    s += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
    return s + data;
  };
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  // A page of 100000 by 100000 pixels, and a region as large on a small page.
  std::string groot = segment(48, be32(100000) + be32(100000) + be32(0) + be32(0) + std::string(3, '\0'), 0);
  EXPECT_FALSE(pdfmotor::jbig2_decodeer(groot));
  std::string klein = segment(48, be32(100) + be32(100) + be32(0) + be32(0) + std::string(3, '\0'), 0);
  std::string regio = segment(38, be32(100000) + be32(100000) + be32(0) + be32(0) + std::string(1, '\0') +
                                      std::string(1, '\0') + std::string(8, '\0') + std::string(64, '\x55'), 1);
  auto p = pdfmotor::jbig2_decodeer(klein + regio);
  ASSERT_TRUE(p);  // the page stands; the region is refused
  EXPECT_EQ(p->breedte, 100);
  EXPECT_EQ(p->rijen, std::string(13 * 100, '\0'));
}

// Each hostile stream asks for far more work than its few bytes may cost (a
// grid walked for every one of 2^31 rows, 36 million cells, 16 grey-scale
// planes, pixels found one by one); it is refused whole by the work it
// would take, counted before it is done, never by a clock.
TEST(PdfmotorJbig2, ZwareStroomWordtOpZijnWerkGeweigerd) {
  for (const char* naam : {"zwaar_rooster_leeg", "zwaar_rooster_groot", "zwaar_vlakken", "zwaar_generiek"}) {
    SCOPED_TRACE(naam);
    const std::string st = jb2(std::string(naam) + ".jb2");
    ASSERT_FALSE(st.empty());
    uint64_t werk = 0;
    auto p = pdfmotor::jbig2_decodeer(st, {}, 0, &werk);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error(), pdfmotor::Jbig2Fout::te_veel_werk);
    // Within what a stream of its length may cost.
    EXPECT_LE(werk, 48'000'000u + 4096u * st.size());
  }
  // A damaged stream is no refusal: it keeps what it drew, or gives nothing.
  auto p = pdfmotor::jbig2_decodeer(std::string("\0\0\0\0\x30\0\1\0\0\0\3abc", 14));
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), pdfmotor::Jbig2Fout::onleesbaar);
}

// In the engine every JBIG2 picture has a budget, and the pictures of one
// page share one: a picture past what is left of its page's is not decoded,
// the next page's budget is whole again, and a picture refused on its own
// account is not decoded a second time.
TEST(PdfmotorJbig2, BudgetPerBeeldEnPerPagina) {
  pdfmotor::Document doc;
  const std::string echt = jb2("halftoon.jb2"), zwaar = jb2("zwaar_vlakken.jb2");
  auto decodeer = [&](const std::string& st) { return pdfmotor::pas_filter_toe("JBIG2Decode", st, nullptr, &doc); };
  ASSERT_TRUE(decodeer(echt));
  const uint64_t echt_werk = doc.jbig2_werk;
  EXPECT_GT(echt_werk, 0u);

  doc.jbig2_werk = pdfmotor::max_jbig2_werk_pagina - echt_werk / 2;
  EXPECT_FALSE(decodeer(echt));
  EXPECT_TRUE(doc.jbig2_geweigerd.empty());  // refused for its page, not for itself
  pdfmotor::Obj volgende;
  pdfmotor::wissel_van_pagina(doc, &volgende);
  EXPECT_TRUE(decodeer(echt));

  const uint64_t voor = doc.jbig2_werk;
  EXPECT_FALSE(decodeer(zwaar));
  const uint64_t zwaar_werk = doc.jbig2_werk - voor;
  EXPECT_GT(zwaar_werk, 0u);
  EXPECT_EQ(doc.jbig2_geweigerd.size(), 1u);
  EXPECT_FALSE(decodeer(zwaar));
  EXPECT_EQ(doc.jbig2_werk, voor + zwaar_werk);  // not tried again
}

// A page with the real halftone picture and three hostile ones over its
// right half draws the real one alone: the page is jbig2dec's bitmap.
TEST(PdfmotorJbig2, GeweigerdBeeldValtWegDeRestStaat) {
  Pbm ref = lees_pbm(jb2("halftoon.pbm"));
  Beeld b = teken(jb2("zwaar.pdf"));
  ASSERT_EQ(b.b, ref.b);
  ASSERT_EQ(b.h, ref.h);
  const size_t rb = (static_cast<size_t>(ref.b) + 7) / 8;
  long gelijk = 0;
  for (int y = 0; y < ref.h; ++y)
    for (int x = 0; x < ref.b; ++x)
      gelijk += ((static_cast<unsigned char>(ref.rijen[y * rb + x / 8]) >> (7 - x % 8)) & 1) == b.inkt(x, y);
  EXPECT_EQ(gelijk, static_cast<long>(ref.b) * ref.h);
}

TEST(PdfmotorJbig2, DeMotorTekentHetBeeld) {
  // Each PDF shows its stream at one pixel per point: where jbig2dec has
  // black, the page is inked (or white, where /Decode [1 0] inverts).
  for (auto [naam, omgekeerd] : {std::pair{"generiek_t0", false}, std::pair{"generiek_mmr", true},
                                 std::pair{"tekst_arith", false}, std::pair{"tekst_huffman", false},
                                 std::pair{"halftoon", false}}) {
    SCOPED_TRACE(naam);
    Pbm ref = lees_pbm(jb2(std::string(naam) + ".pbm"));
    Beeld b = teken(jb2(std::string(naam) + ".pdf"));
    ASSERT_EQ(b.b, ref.b);
    ASSERT_EQ(b.h, ref.h);
    size_t rb = (static_cast<size_t>(ref.b) + 7) / 8;
    long gelijk = 0, zwart = 0;
    for (int y = 0; y < ref.h; ++y)
      for (int x = 0; x < ref.b; ++x) {
        bool z = (static_cast<unsigned char>(ref.rijen[y * rb + x / 8]) >> (7 - x % 8)) & 1;
        zwart += z;
        gelijk += (z != omgekeerd) == b.inkt(x, y);
      }
    EXPECT_GT(zwart, 100);
    EXPECT_EQ(gelijk, static_cast<long>(ref.b) * ref.h);
  }
}

}  // namespace
