// The text layer: characters, generated spaces and line breaks, fonts,
// sizes, boxes and bounded text.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/verticaal_hulp.h"

using namespace pdfmotor_test;

namespace {

struct TekstGeval {
  const char* naam;
  const char* inhoud;
  const char* verwacht;
};

class Tekens : public ::testing::TestWithParam<TekstGeval> {};

TEST_P(Tekens, AlsPdfium) {
  FPDF_DOCUMENT d = open_mem(pagina_pdf(GetParam().inhoud));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(pagina_tekst(d, 0), GetParam().verwacht);
  FPDF_CloseDocument(d);
}

INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, Tekens,
    ::testing::Values(
        TekstGeval{"EenWoord", "BT /F1 12 Tf 10 10 Td (Hallo) Tj ET", "Hallo"},
        TekstGeval{"SpatieUitKerning", "BT /F1 12 Tf 10 10 Td [(Ja) -300 (Nee)] TJ ET", "Ja Nee"},
        TekstGeval{"KleineKerningGeenSpatie", "BT /F1 12 Tf 10 10 Td [(W) 80 (ater)] TJ ET", "Water"},
        TekstGeval{"EchteSpatieBlijftEen", "BT /F1 12 Tf 10 10 Td (a b) Tj ET", "a b"},
        TekstGeval{"NieuweRegel", "BT /F1 12 Tf 10 100 Td (Een) Tj 0 -14 Td (Twee) Tj ET", "Een\r\nTwee"},
        TekstGeval{"RegelsMetTStar", "BT /F1 12 Tf 14 TL 10 100 Td (a) Tj T* (b) ' ET", "a\r\nb"},
        TekstGeval{"AfzonderlijkeObjectenOpEenRegel", "BT /F1 12 Tf 10 10 Td (links) Tj ET BT /F1 12 Tf 100 10 Td (rechts) Tj ET",
                   "links rechts"},
        // Squeezed or widened letters (Tz) stay one word; a real gap stays a space.
        TekstGeval{"SmalleLettersEenWoord", "BT /F1 12 Tf 50 Tz 10 10 Td (woord1 tekst) Tj ET", "woord1 tekst"},
        TekstGeval{"BredeLettersEenWoord", "BT /F1 12 Tf 150 Tz 10 10 Td (woord1) Tj ET", "woord1"},
        TekstGeval{"SmalleLettersMetKerning", "BT /F1 12 Tf 50 Tz 10 10 Td [(Ja) -600 (Nee)] TJ ET", "Ja Nee"},
        TekstGeval{"WoordafstandTw", "BT /F1 12 Tf 5 Tw 10 10 Td (a b) Tj ET", "a b"},
        TekstGeval{"ZachtAfbreekstreepje", "BT /F1 12 Tf 10 10 Td (af\\255) Tj ET", "af\x02"},
        // A TJ number makes a space from half the font's space width on.
        TekstGeval{"KrappeKerningSpatie", "BT /F1 12 Tf 10 10 Td [(aa) -140 (bb)] TJ ET", "aa bb"},
        TekstGeval{"KrappeKerningGeenSpatie", "BT /F1 12 Tf 10 10 Td [(aa) -130 (bb)] TJ ET", "aabb"},
        // A word broken at the line end becomes one word with U+0002.
        TekstGeval{"AfgebrokenWoord", "BT /F1 12 Tf 10 100 Td (infor-) Tj 0 -14 Td (matie) Tj ET", "infor\x02matie"},
        // An operator drawn left of the one before it on the same line.
        TekstGeval{"TerugOpDeRegel", "BT /F1 12 Tf 10 100 Td (abcdef) Tj -20 0 Td (ghi) Tj ET", "ghi abcdef"},
        TekstGeval{"OnzichtbareTekstTelt", "BT 3 Tr /F1 12 Tf 10 10 Td (OCR) Tj ET", "OCR"},
        TekstGeval{"WinAnsiAccent", "BT /F1 12 Tf 10 10 Td (caf\\351) Tj ET", "caf\\u{233}"},
        // A Type 1 font without /Encoding uses StandardEncoding: 0xE9 is Oslash.
        TekstGeval{"StandaardCodering", "BT /F2 12 Tf 10 10 Td (\\351) Tj ET", "\\u{216}"}),
    [](const auto& info) { return std::string(info.param.naam); });

// Generated spaces and line breaks say so; the page's own characters do not.
TEST(PdfmotorTekst, GemaakteTekens) {
  FPDF_DOCUMENT d = open_mem(pagina_pdf("BT /F1 12 Tf 10 100 Td [(a) -300 (b )] TJ 0 -14 Td (c) Tj ET"));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  // The line's closing space is dropped.
  const char* tekens = "a b\r\nc";
  const int gemaakt[] = {0, 1, 0, 1, 1, 0};
  ASSERT_EQ(FPDFText_CountChars(t), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(FPDFText_GetUnicode(t, i), static_cast<unsigned>(tekens[i])) << i;
    EXPECT_EQ(FPDFText_IsGenerated(t, i), gemaakt[i]) << i;
  }
  EXPECT_EQ(FPDFText_IsGenerated(t, 6), -1);
  EXPECT_EQ(FPDFText_IsGenerated(nullptr, 0), -1);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekst, LettersFixture) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("letters.pdf"));
  ASSERT_NE(d, nullptr);
  // Identity-H with ToUnicode (also a two-character range), TJ kerning,
  // MacRoman with Differences and a soft hyphen. The page is turned, so its
  // lines come in the order they are shown.
  EXPECT_EQ(pagina_tekst(d, 0), "\\u{196}\\u{233}\r\nWord twee\r\nHi\r\n zacht\x02" "fiABC");
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  // /Rotate 90 turns the 400 x 800 page.
  EXPECT_FLOAT_EQ(FPDF_GetPageWidthF(p), 800.0f);
  EXPECT_FLOAT_EQ(FPDF_GetPageHeightF(p), 400.0f);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  // "H" of the composite font: width 600/1000 x 12, weight from StemV 140.
  const int h = 15;
  ASSERT_EQ(FPDFText_GetUnicode(t, h), static_cast<unsigned>('H'));
  FS_RECTF r;
  ASSERT_TRUE(FPDFText_GetLooseCharBox(t, h, &r));
  EXPECT_NEAR(r.left, 72, 0.01);
  EXPECT_NEAR(r.right, 72 + 7.2, 0.01);
  EXPECT_NEAR(r.bottom, 700 - 2.4, 0.01);
  EXPECT_NEAR(r.top, 700 + 9.6, 0.01);
  EXPECT_EQ(FPDFText_GetFontWeight(t, h), 700);
  char naam[64];
  int vlaggen = 0;
  EXPECT_EQ(FPDFText_GetFontInfo(t, h, naam, sizeof naam, &vlaggen), std::string("ABCDEF+Testletter-Bold").size() + 1);
  EXPECT_STREQ(naam, "ABCDEF+Testletter-Bold");
  EXPECT_EQ(vlaggen, 4);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// A Differences array names glyphs from each number on; names past code 255
// (a run that starts at the largest number there is among them) are left out
// and the codes after a new number are named again.
TEST(PdfmotorTekst, DifferencesBuitenBereik) {
  struct Geval {
    const char* verschillen;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {"[65 /Z /Y]", "ZY"},
      {"[2147483647 /a /b /c 65 /Z]", "ZB"},
      {"[-5 /a /b /c /d /e /Q 254 /x /y /z]", "AB"},
      {"[255 /x /y /z 66 /W]", "AW"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.verschillen);
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 "
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences " +
             std::string(g.verschillen) + " >> >> >> >> >>",
         stroom("BT /F1 12 Tf 10 100 Td (AB) Tj ET")});
    FPDF_DOCUMENT d = open_mem(pdf);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pagina_tekst(d, 0), g.tekst);
    FPDF_CloseDocument(d);
  }
}

// Boxes of the standard-font text compared with pdftotext -bbox on the same
// file (its words "Inleiding" and "verslag" at 14 points).
TEST(PdfmotorTekst, BoxenAlsPdftotext) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("tekst.pdf"));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  double hoogte = FPDF_GetPageHeight(p);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  // "Inleiding" is characters 0..8.
  double l, r, o, b, l2, r2, o2, b2;
  ASSERT_TRUE(FPDFText_GetCharBox(t, 0, &l, &r, &o, &b));
  ASSERT_TRUE(FPDFText_GetCharBox(t, 8, &l2, &r2, &o2, &b2));
  EXPECT_NEAR(l, 72.0, 0.01);
  EXPECT_NEAR(r2, 124.136, 0.01);
  EXPECT_NEAR(hoogte - b, 61.8378, 0.01);
  EXPECT_NEAR(hoogte - o, 74.7878, 0.01);
  // Size, scale and weight as the PDF reader reads them.
  EXPECT_DOUBLE_EQ(FPDFText_GetFontSize(t, 0), 14.0);
  FS_MATRIX m;
  ASSERT_TRUE(FPDFText_GetMatrix(t, 0, &m));
  EXPECT_FLOAT_EQ(m.d, 1.0f);
  EXPECT_EQ(FPDFText_GetFontWeight(t, 0), 400);
  // The bold line: Helvetica-Bold without a descriptor counts as bold.
  int n = FPDFText_CountChars(t);
  int vet = -1;
  for (int i = 0; i < n; ++i)
    if (FPDFText_GetUnicode(t, i) == 'V') vet = i;
  ASSERT_GE(vet, 0);
  EXPECT_GE(FPDFText_GetFontWeight(t, vet), 600);
  char naam[64];
  FPDFText_GetFontInfo(t, vet, naam, sizeof naam, nullptr);
  EXPECT_STREQ(naam, "Helvetica-Bold");
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekst, BegrensdeTekst) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("formulier.pdf"));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  // Left of the name field (x 150, y 740..760): "Naam:".
  int n = FPDFText_GetBoundedText(t, 0, 762, 149, 738, nullptr, 0);
  ASSERT_GT(n, 0);
  std::vector<unsigned short> buf(n + 1);
  EXPECT_EQ(FPDFText_GetBoundedText(t, 0, 762, 149, 738, buf.data(), n + 1), n);
  EXPECT_EQ(ascii(utf16_uit(buf)), "Naam:");
  // Right of the radio buttons: both words on one line.
  n = FPDFText_GetBoundedText(t, 89, 618, 400, 598, nullptr, 0);
  buf.assign(n + 1, 0);
  FPDFText_GetBoundedText(t, 89, 618, 400, 598, buf.data(), n + 1);
  EXPECT_EQ(ascii(utf16_uit(buf)), "Rood Groen Blauw");
  // Nothing there.
  EXPECT_EQ(FPDFText_GetBoundedText(t, 400, 100, 500, 50, nullptr, 0), 0);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekst, OngeldigeIndexen) {
  FPDF_DOCUMENT d = open_mem(pagina_pdf("BT /F1 12 Tf 10 10 Td (a) Tj ET"));
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  FS_RECTF r;
  double a, b, c, e;
  EXPECT_EQ(FPDFText_GetUnicode(t, 5), 0u);
  EXPECT_FALSE(FPDFText_GetLooseCharBox(t, -1, &r));
  EXPECT_FALSE(FPDFText_GetCharBox(t, 1, &a, &b, &c, &e));
  EXPECT_EQ(FPDFText_GetFontWeight(t, 3), -1);
  EXPECT_EQ(FPDFText_CountChars(nullptr), -1);
  EXPECT_EQ(FPDF_LoadPage(d, 1), nullptr);
  EXPECT_EQ(FPDF_LoadPage(d, -1), nullptr);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace

namespace {

// A composite font with an embedded CMap of one- and two-byte codes: the
// codes split by the codespace ranges, CIDs from the ranges give the widths,
// and ToUnicode gives the text.
TEST(PdfmotorTekst, IngebedeCMapMetGemengdeLengtes) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
      "2 begincidrange <20> <7F> 1 <8140> <817F> 200 endcidrange\n"
      "endcmap end end";
  std::string tu =
      "begincmap 2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
      "1 beginbfrange <41> <43> <0041> endbfrange\n"
      "1 beginbfchar <8141> <3042> endbfchar endcmap";
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
       stroom("BT /F1 10 Tf 10 10 Td <41814142> Tj ET"),
       "<< /Type /Font /Subtype /Type0 /BaseFont /Mix /Encoding 6 0 R /DescendantFonts [7 0 R] /ToUnicode 8 0 R >>",
       stroom(cmap), "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mix /DW 1000 /W [34 [500] 201 [2000]] >>",
       stroom(tu)});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(pagina_tekst(d, 0), "A\\u{12354}B");
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  // "A" is CID 34 (500), the two-byte code CID 201 (2000), so "B" starts at 10 + 5 + 20.
  double l, r, o, b;
  ASSERT_TRUE(FPDFText_GetCharBox(t, 2, &l, &r, &o, &b));
  EXPECT_NEAR(l, 35.0, 0.001);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace

// Vertical writing: each glyph's loose box is its square in the column,
// a font size wide around the pen and the vertical advance high (W2 for
// CID 1, DW2 and half the width for CID 2); columns read as lines.
TEST(PdfmotorTekst, VerticaalSchrift) {
  FPDF_DOCUMENT d = open_mem(verticaal_pdf("BT /V 12 Tf 200 150 Td <00010002> Tj -20 0 Td <0001> Tj ET",
                                           "/W2 [1 [-600 300 700]] /DW2 [700 -900]"));
  ASSERT_NE(d, nullptr);
  // The column at x 180 starts as high as the one at 200: PDFium gives it
  // first. The glyphs of the second stand apart across (their position
  // vectors differ), so the page's line direction decides: a space.
  EXPECT_EQ(pagina_tekst(d, 0), "A AB");
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  struct Cel {
    int index;
    float links, rechts, boven, onder;  // the square, which the loose box holds
  };
  for (const Cel& c : {Cel{0, 174, 186, 150, 142.8f}, Cel{2, 194, 206, 150, 142.8f}, Cel{3, 194, 206, 142.8f, 132}}) {
    SCOPED_TRACE(c.index);
    FS_RECTF r;
    ASSERT_TRUE(FPDFText_GetLooseCharBox(t, c.index, &r));
    EXPECT_FLOAT_EQ(r.left, c.links);
    EXPECT_FLOAT_EQ(r.right, c.rechts);
    EXPECT_GE(r.top + 1e-3f, c.boven);
    EXPECT_LE(r.bottom - 1e-3f, c.onder);
  }
  // The second glyph hangs below the first.
  double l0, r0, o0, b0, l1, r1, o1, b1;
  ASSERT_TRUE(FPDFText_GetCharBox(t, 2, &l0, &r0, &o0, &b0));
  ASSERT_TRUE(FPDFText_GetCharBox(t, 3, &l1, &r1, &o1, &b1));
  EXPECT_LT((o1 + b1) / 2, (o0 + b0) / 2 - 6);
  EXPECT_NEAR((l1 + r1) / 2, 200, 6);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}
