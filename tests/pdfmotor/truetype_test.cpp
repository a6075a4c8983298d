// TrueType programs: character maps, simple and composite outlines, and
// damaged or hostile programs that must give a missing glyph, never a crash.
#include "pdfmotor/truetype.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"
#include "tests/pdfmotor/omtrek_hulp.h"
#include "tests/pdfmotor/ttf_bouwer.h"

using namespace pdfmotor;
using namespace pdfmotor_test;

namespace {

int contouren(const std::vector<PadDeel>& pad) {
  int n = 0;
  for (const auto& d : pad) n += d.soort == PadDeel::Naar;
  return n;
}

std::string lees_bestand(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PdfmotorTrueType, KaartEnOmtrekken) {
  std::string font = maak_ttf({"", vierkant_glyph(100, 0, 500, 700), samengestelde_glyph({{1, {0, 0}}, {1, {600, 50}}})},
                              {{{3, 1}, cmap4({{'A', 1}, {'B', 2}})}});
  auto t = TrueType::lees(font);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->aantal_glyphs(), 3u);
  EXPECT_EQ(t->eenheden(), 1000);
  EXPECT_TRUE(t->heeft_cmap(3, 1));
  EXPECT_FALSE(t->heeft_cmap(3, 0));
  EXPECT_EQ(t->glyph_voor(3, 1, 'A'), 1u);
  EXPECT_EQ(t->glyph_voor(3, 1, 'B'), 2u);
  EXPECT_EQ(t->glyph_voor(3, 1, 'C'), 0u);
  EXPECT_EQ(t->glyph_voor(3, 0, 'A'), 0u);

  std::vector<PadDeel> pad;
  ASSERT_TRUE(t->omtrek(1, pad));
  EXPECT_EQ(contouren(pad), 1);
  Rechthoek r = pdfmotor::pad_doos(pad);
  EXPECT_EQ(r.links, 100);
  EXPECT_EQ(r.rechts, 500);
  EXPECT_EQ(r.onder, 0);
  EXPECT_EQ(r.boven, 700);
  // The composite places its second square 600 units on and 50 up.
  ASSERT_TRUE(t->omtrek(2, pad));
  EXPECT_EQ(contouren(pad), 2);
  r = pdfmotor::pad_doos(pad);
  EXPECT_EQ(r.rechts, 1100);
  EXPECT_EQ(r.boven, 750);
  // Glyph 0 has no outline; glyph 3 does not exist.
  EXPECT_TRUE(t->omtrek(0, pad));
  EXPECT_TRUE(pad.empty());
  EXPECT_FALSE(t->omtrek(3, pad));
}

// A composite of a square at the origin and a second square placed by
// matching the glyph's point 'ouder' with the component's point 'kind'.
std::string punten_glyph(uint16_t ouder, uint16_t kind) {
  std::string g;
  be16(g, 0xFFFF);
  for (int i = 0; i < 4; ++i) be16(g, 0);
  be16(g, 1 | 2 | 0x20), be16(g, 1), be16(g, 0), be16(g, 0);
  be16(g, 1), be16(g, 1), be16(g, ouder), be16(g, kind);
  return g;
}

TEST(PdfmotorTrueType, SamengesteldDoorPunten) {
  // The square's points: 0 (100,0), 1 (500,0), 2 (500,700), 3 (100,700).
  struct Geval {
    uint16_t ouder, kind;
    bool goed;
    double rechts, boven;
  };
  const Geval gevallen[] = {
      {2, 0, true, 900, 1400},  // the second square starts at the first one's top right
      {1, 3, true, 900, 700},   // its top left on the first one's bottom right
      {3, 3, true, 500, 700},   // the same point: it lies on the first
      {4, 0, false, 0, 0},      // the glyph has no point 4 yet
      {0, 9, false, 0, 0},      // the component has no point 9
  };
  for (const auto& g : gevallen) {
    std::string font = maak_ttf({"", vierkant_glyph(100, 0, 500, 700), punten_glyph(g.ouder, g.kind)}, {});
    auto t = TrueType::lees(font);
    ASSERT_TRUE(t);
    std::vector<PadDeel> pad;
    EXPECT_EQ(t->omtrek(2, pad), g.goed) << g.ouder << "," << g.kind;
    if (!g.goed) continue;
    EXPECT_EQ(contouren(pad), 2);
    Rechthoek r = pdfmotor::pad_doos(pad);
    EXPECT_EQ(r.links, 100);
    EXPECT_EQ(r.rechts, g.rechts) << g.ouder << "," << g.kind;
    EXPECT_EQ(r.boven, g.boven) << g.ouder << "," << g.kind;
  }
}

TEST(PdfmotorTrueType, VijandigeSamenstellingen) {
  // Glyph 1: a square. Glyph 2 refers to itself; glyph 3 to a glyph that
  // does not exist; glyphs 4.. nest ever deeper, each holding the one before
  // it 200 times: 200^8 squares if nothing stopped it.
  std::vector<std::string> glyphs = {"", vierkant_glyph(0, 0, 10, 10), samengestelde_glyph({{2, {0, 0}}}),
                                     samengestelde_glyph({{1, {0, 0}}, {999, {0, 0}}})};
  for (int niveau = 0; niveau < 8; ++niveau) {
    std::vector<std::pair<uint16_t, std::pair<int, int>>> delen(
        200, {static_cast<uint16_t>(niveau == 0 ? 1 : glyphs.size() - 1), {1, 1}});
    glyphs.push_back(samengestelde_glyph(delen));
  }
  auto t = TrueType::lees(maak_ttf(glyphs, {}));
  ASSERT_TRUE(t);
  std::vector<PadDeel> pad;
  auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(t->omtrek(2, pad));
  EXPECT_TRUE(pad.empty());
  EXPECT_FALSE(t->omtrek(3, pad));
  EXPECT_TRUE(t->omtrek(4, pad));  // 200 squares
  EXPECT_EQ(contouren(pad), 200);
  EXPECT_FALSE(t->omtrek(static_cast<uint32_t>(glyphs.size() - 1), pad));
  // A bound for runaway work, loose enough for a loaded test machine.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
}

TEST(PdfmotorTrueType, AfgebrokenEnVerminkt) {
  std::string font = maak_ttf({"", vierkant_glyph(100, 0, 500, 700), samengestelde_glyph({{1, {0, 0}}, {1, {600, 0}}})},
                              {{{3, 1}, cmap4({{'A', 1}, {'B', 2}})}, {{1, 0}, std::string("\0\0\1\6\0\0", 6)}});
  // Every shorter piece of the program, and the program with one byte
  // changed at a time: the reader and the outlines stay within the bytes.
  std::vector<PadDeel> pad;
  for (size_t n = 0; n < font.size(); ++n) {
    auto t = TrueType::lees(font.substr(0, n));
    if (!t) continue;
    for (uint32_t g = 0; g < 4; ++g) t->omtrek(g, pad);
    t->glyph_voor(3, 1, 'A');
    t->glyph_voor(1, 0, 'A');
  }
  for (size_t i = 0; i < font.size(); ++i)
    for (unsigned char waarde : {0x00, 0x7F, 0xFF}) {
      std::string kapot = font;
      kapot[i] = static_cast<char>(waarde);
      auto t = TrueType::lees(kapot);
      if (!t) continue;
      for (uint32_t g = 0; g < 4; ++g) t->omtrek(g, pad);
      for (uint32_t c : {0x41u, 0x42u, 0xFFFFu, 0x10FFFFu}) t->glyph_voor(3, 1, c);
      t->glyph_voor(1, 0, 255);
    }
  EXPECT_FALSE(TrueType::lees(""));
  EXPECT_FALSE(TrueType::lees("ttcf\0\0\0\0\0\0\0\1\xFF\xFF\xFF\xFF"));
}

TEST(PdfmotorTrueType, EchteLetter) {
  auto t = TrueType::lees(lees_bestand(std::string(PDFMOTOR_LETTERTYPEN) + "/LiberationSans-Regular.ttf"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->eenheden(), 2048);
  uint32_t a = t->glyph_voor(3, 1, 'A'), a_acuut = t->glyph_voor(3, 1, 0xC1);
  ASSERT_NE(a, 0u);
  ASSERT_NE(a_acuut, 0u);
  // The post table names the glyphs.
  EXPECT_EQ(t->glyph_voor_naam("A"), a);
  EXPECT_EQ(t->glyph_voor_naam("Aacute"), a_acuut);
  EXPECT_EQ(t->glyph_voor_naam("geen-glyph-zo"), 0u);
  std::vector<PadDeel> pa, pb;
  ASSERT_TRUE(t->omtrek(a, pa));
  ASSERT_TRUE(t->omtrek(a_acuut, pb));
  // The accented capital is the capital with an accent above it.
  EXPECT_EQ(contouren(pb), contouren(pa) + 1);
  EXPECT_GT(pdfmotor::pad_doos(pb).boven, pdfmotor::pad_doos(pa).boven + 200);
  EXPECT_NEAR(pdfmotor::pad_doos(pb).links, pdfmotor::pad_doos(pa).links, 1);
}

}  // namespace
