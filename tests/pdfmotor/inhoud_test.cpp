// Reading a page's contents: where glyphs are drawn.
#include <gtest/gtest.h>

#include "pdfmotor/document.h"
#include "pdfmotor/inhoud.h"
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

// The operands in each pair are written differently but mean the same: the
// interpreter gives the same characters, where they stand, and the same
// strokes with their widths and dashes.
TEST(PdfmotorInhoud, OperandenGelezenZoalsBedoeld) {
  struct Geval {
    const char* naam;
    std::string inhoud, gelijk_aan;
  };
  const std::string lijn = " 0 0 m 90 0 l S";
  std::string veel = "9 8";
  for (int i = 0; i < 9999; ++i) veel += " 1";
  const Geval gevallen[] = {
      {"TJ zonder spaties", "BT /F1 10 Tf [(A)-500<42>(C)] TJ ET", "BT /F1 10 Tf [(A) -500 (B) (C)] TJ ET"},
      {"TJ met verwijzing en rij", "BT /F1 10 Tf [(A) 3 0 R [1] (B)] TJ ET", "BT /F1 10 Tf [(A) (B)] TJ ET"},
      {"haakjes in strings", "BT /F1 10 Tf [(a\\(b\\)) (c(d)e)] TJ ET", "BT /F1 10 Tf [(a\\(b\\))(c\\(d\\)e)] TJ ET"},
      {"hex oneven", "BT /F1 10 Tf <41 4> Tj ET", "BT /F1 10 Tf (A@) Tj ET"},
      {"getallen", "--5 +.5 5. 1.2.3 - 0 cm BT /F1 10 Tf (A) Tj ET", "5 0.5 5 1.2 0 0 cm BT /F1 10 Tf (A) Tj ET"},
      {"commentaar", "BT /F1 10 % tien\n Tf 20 %\r 30 Td (A) Tj ET", "BT /F1 10 Tf 20 30 Td (A) Tj ET"},
      {"verwijzing als operand", "5 w 1 0 R 2 w" + lijn, "0 w" + lijn},
      {"naam met #", "/G#31 gs" + lijn, "7 w" + lijn},
      {"streep oneven", "[3]0 d" + lijn, "[3 3] 0 d" + lijn},
      {"streep met string", "[1 1] 0 d [(x)] 0 d" + lijn, "[] 0 d" + lijn},
      {"streep met verwijzing", "[1 1] 0 d [3 1 0 R] 0 d" + lijn, "[] 0 d" + lijn},
      {"streep met commentaar", "[ 2 % twee\n 1 ] 0.5 d" + lijn, "[2 1] 0.5 d" + lijn},
      {"te veel operanden", veel + " w" + lijn, "8 w" + lijn},
      {"true leegt de operanden", "5 w 4 true w" + lijn, "0 w" + lijn},
  };
  auto lees = [](const std::string& inhoud) {
    pdfmotor::LaadFout fout{};
    auto doc = pdfmotor::laad_document(pagina_pdf(inhoud, "/ExtGState << /G1 << /LW 7 >> >>"), "", fout);
    EXPECT_TRUE(doc && !doc->paginas.empty());
    return doc && !doc->paginas.empty() ? pdfmotor::lees_pagina(*doc, doc->paginas[0]) : pdfmotor::Inhoud{};
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const auto a = lees(g.inhoud), b = lees(g.gelijk_aan);
    EXPECT_FALSE(b.tekens.empty() && b.tekeningen.empty());
    ASSERT_EQ(a.tekens.size(), b.tekens.size());
    for (size_t i = 0; i < a.tekens.size(); ++i) {
      EXPECT_EQ(a.tekens[i].unicode, b.tekens[i].unicode);
      EXPECT_DOUBLE_EQ(a.tekens[i].x, b.tekens[i].x);
      EXPECT_DOUBLE_EQ(a.tekens[i].y, b.tekens[i].y);
      EXPECT_DOUBLE_EQ(a.tekens[i].matrix.a, b.tekens[i].matrix.a);
      EXPECT_DOUBLE_EQ(a.tekens[i].matrix.d, b.tekens[i].matrix.d);
      EXPECT_DOUBLE_EQ(a.tekens[i].kerning, b.tekens[i].kerning);
    }
    ASSERT_EQ(a.tekeningen.size(), b.tekeningen.size());
    for (size_t i = 0; i < a.tekeningen.size(); ++i) {
      EXPECT_DOUBLE_EQ(a.tekeningen[i].lijndikte, b.tekeningen[i].lijndikte);
      EXPECT_EQ(a.tekeningen[i].streep, b.tekeningen[i].streep);
      EXPECT_DOUBLE_EQ(a.tekeningen[i].streep_fase, b.tekeningen[i].streep_fase);
    }
  }
}

}  // namespace
