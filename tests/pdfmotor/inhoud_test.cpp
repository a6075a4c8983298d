// Reading a page's contents: where glyphs are drawn.
#include <gtest/gtest.h>

#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/verticaal_hulp.h"

using namespace pdfmotor_test;

namespace {

// In vertical writing the glyphs hang from the pen by their position vector
// (half the width across, 880 thousandths down) and go down the column:
// glyph 1 (100..700 by -100..800) at size 20 from the pen at (100, 150),
// then glyph 2 (200..600 by 0..500) 20 lower.
TEST(PdfmotorInhoud, VerticaalSchriftInDeKolom) {
  Beeld b = teken(verticaal_pdf("BT /V 20 Tf 100 150 Td <00010002> Tj ET", ""));
  ASSERT_EQ(b.h, 200);
  auto inkt = [&](int x, int y) { return b.inkt(x, b.h - 1 - y); };
  EXPECT_TRUE(inkt(98, 140));   // first glyph: x 92..104, y 130.4..148.4
  EXPECT_TRUE(inkt(98, 116));   // second glyph: x 94..102, y 112.4..122.4
  EXPECT_FALSE(inkt(98, 126));  // between them
  EXPECT_FALSE(inkt(110, 158)); // where the first would stand along a line
  EXPECT_EQ(b.inkt_in(120, 0, 300, 200), 0);
}

}  // namespace
