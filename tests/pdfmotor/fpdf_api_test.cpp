// Document facts: metadata, tags, language, bookmarks, structure tree and
// page object types.
#include <gtest/gtest.h>

#include <functional>

#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

std::string tekst(std::function<unsigned long(void*, unsigned long)> f) {
  unsigned long n = f(nullptr, 0);
  if (n < 3) return {};
  std::vector<unsigned short> buf(n / 2 + 1);
  f(buf.data(), n);
  return ascii(utf16_uit(buf));
}

TEST(PdfmotorFeiten, GetagdDocument) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("getagd.pdf"));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(FPDFCatalog_IsTagged(d));
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_GetMetaText(d, "Title", b, n); }), "Jaarverslag");
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_GetMetaText(d, "Author", b, n); }), "Q");
  EXPECT_EQ(FPDF_GetMetaText(d, "Subject", nullptr, 0), 2u);
  EXPECT_EQ(tekst([&](void* b, unsigned long n) {
              return FPDFCatalog_GetLanguage(d, static_cast<FPDF_WCHAR*>(b), n);
            }),
            "nl-NL");
  EXPECT_NE(FPDFBookmark_GetFirstChild(d, nullptr), nullptr);

  // The page names no elements of its own in a parent tree, so its tree has
  // the root's one slot and nothing in it, as PDFium answers.
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_STRUCTTREE boom = FPDF_StructTree_GetForPage(p);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(FPDF_StructTree_CountChildren(boom), 1);
  EXPECT_EQ(FPDF_StructTree_GetChildAtIndex(boom, 0), nullptr);
  FPDF_StructTree_Close(boom);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// The same tree with a parent tree that lists the page's elements: every
// /K entry is a slot (marked content too, which answers null), a heading
// renamed in the role map is mapped back, and the header cell sits two
// levels below the table.
TEST(PdfmotorFeiten, StructuurboomVanDePagina) {
  const std::string pdf = maak_pdf({
      "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /StructTreeRoot 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /StructParents 0 >>",
      stroom("/H1 <</MCID 0>> BDC EMC /P <</MCID 1>> BDC EMC"),
      "<< /Type /StructTreeRoot /K [6 0 R] /RoleMap << /Kop3 /H3 >> /ParentTree << /Nums [0 [7 0 R 8 0 R 9 0 R 12 0 R "
      "13 0 R 11 0 R]] >> >>",
      "<< /Type /StructElem /S /Document /P 5 0 R /K [7 0 R 8 0 R 9 0 R 10 0 R] >>",
      "<< /Type /StructElem /S /H1 /P 6 0 R /Pg 3 0 R /K 0 >>",
      "<< /Type /StructElem /S /P /P 6 0 R /Pg 3 0 R /K [1 11 0 R] >>",
      "<< /Type /StructElem /S /Figure /P 6 0 R /Pg 3 0 R /ActualText (Logo) >>",
      "<< /Type /StructElem /S /Table /P 6 0 R /Pg 3 0 R /K 12 0 R >>",
      "<< /Type /StructElem /S /Kop3 /P 8 0 R /Pg 3 0 R /Alt (Sub) >>",
      "<< /Type /StructElem /S /TR /P 10 0 R /Pg 3 0 R /K [13 0 R 14 0 R] >>",
      "<< /Type /StructElem /S /TH /P 12 0 R /Pg 3 0 R >>",
      "<< /Type /StructElem /S /TD /P 12 0 R /Pg 3 0 R >>",
  });
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_STRUCTTREE boom = FPDF_StructTree_GetForPage(p);
  ASSERT_NE(boom, nullptr);
  ASSERT_EQ(FPDF_StructTree_CountChildren(boom), 1);
  FPDF_STRUCTELEMENT doc = FPDF_StructTree_GetChildAtIndex(boom, 0);
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetType(doc, b, n); }), "Document");
  ASSERT_EQ(FPDF_StructElement_CountChildren(doc), 4);
  std::vector<std::string> types;
  for (int i = 0; i < 4; ++i) {
    auto k = FPDF_StructElement_GetChildAtIndex(doc, i);
    types.push_back(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetType(k, b, n); }));
  }
  EXPECT_EQ(types, (std::vector<std::string>{"H1", "P", "Figure", "Table"}));
  auto figuur = FPDF_StructElement_GetChildAtIndex(doc, 2);
  EXPECT_EQ(FPDF_StructElement_GetAltText(figuur, nullptr, 0), 0u);
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetActualText(figuur, b, n); }), "Logo");
  // The paragraph's marked content is a slot without an element; then the
  // H3 (renamed Kop3) with its alternate text.
  auto alinea = FPDF_StructElement_GetChildAtIndex(doc, 1);
  ASSERT_EQ(FPDF_StructElement_CountChildren(alinea), 2);
  EXPECT_EQ(FPDF_StructElement_GetChildAtIndex(alinea, 0), nullptr);
  auto h3 = FPDF_StructElement_GetChildAtIndex(alinea, 1);
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetType(h3, b, n); }), "H3");
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetAltText(h3, b, n); }), "Sub");
  // The table's header cell two levels down.
  auto tabel = FPDF_StructElement_GetChildAtIndex(doc, 3);
  auto rij = FPDF_StructElement_GetChildAtIndex(tabel, 0);
  auto th = FPDF_StructElement_GetChildAtIndex(rij, 0);
  EXPECT_EQ(tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetType(th, b, n); }), "TH");
  EXPECT_EQ(FPDF_StructElement_GetChildAtIndex(rij, 5), nullptr);
  // The TD is not in the page's parent tree: its slot answers null.
  EXPECT_EQ(FPDF_StructElement_GetChildAtIndex(rij, 1), nullptr);
  FPDF_StructTree_Close(boom);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorFeiten, OngetagdDocument) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("letters.pdf"));
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(FPDFCatalog_IsTagged(d));
  EXPECT_EQ(FPDFCatalog_GetLanguage(d, nullptr, 0), 2u);
  EXPECT_EQ(FPDFBookmark_GetFirstChild(d, nullptr), nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  EXPECT_EQ(FPDF_StructTree_GetForPage(p), nullptr);
  // Five text objects, an image and a path.
  std::vector<int> types;
  for (int i = 0; i < FPDFPage_CountObjects(p); ++i) types.push_back(FPDFPageObj_GetType(FPDFPage_GetObject(p, i)));
  EXPECT_EQ(types, (std::vector<int>{FPDF_PAGEOBJ_TEXT, FPDF_PAGEOBJ_TEXT, FPDF_PAGEOBJ_TEXT, FPDF_PAGEOBJ_TEXT,
                                     FPDF_PAGEOBJ_IMAGE, FPDF_PAGEOBJ_PATH}));
  EXPECT_EQ(FPDFPage_GetObject(p, 99), nullptr);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// A path's segments as the object list holds them: in page space (through
// the matrix and within forms), a curve one segment at its end point, the
// close mark on the segment it closes; other objects and indices out of
// range have none.
TEST(PdfmotorFeiten, PadDelenInPaginaruimte) {
  struct Deel {
    int soort;
    float x, y;
    bool sluit;
    bool operator==(const Deel& o) const { return soort == o.soort && x == o.x && y == o.y && sluit == o.sluit; }
  };
  const std::string vorm = stroom("0 0 m 5 0 l 5 5 l h f", " /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 100 100]");
  const std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /XObject << /V 5 0 R >> "
       ">> >>",
       stroom("2 0 0 2 10 20 cm 1 1 4 3 re f 0 0 m 1 2 3 4 5 6 c S 1 0 0 1 0 0 cm 7 7 m 9 7 l h 8 8 m S "
              "/V Do"),
       vorm});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  ASSERT_NE(p, nullptr);
  auto delen = [](FPDF_PAGEOBJECT o) {
    std::vector<Deel> uit;
    for (int i = 0; i < FPDFPath_CountSegments(o); ++i) {
      FPDF_PATHSEGMENT s = FPDFPath_GetPathSegment(o, i);
      Deel d{FPDFPathSegment_GetType(s), -1, -1, FPDFPathSegment_GetClose(s) != 0};
      EXPECT_TRUE(FPDFPathSegment_GetPoint(s, &d.x, &d.y));
      uit.push_back(d);
    }
    EXPECT_EQ(FPDFPath_GetPathSegment(o, -1), nullptr);
    EXPECT_EQ(FPDFPath_GetPathSegment(o, static_cast<int>(uit.size())), nullptr);
    return uit;
  };
  const int M = FPDF_SEGMENT_MOVETO, L = FPDF_SEGMENT_LINETO, B = FPDF_SEGMENT_BEZIERTO;
  ASSERT_EQ(FPDFPage_CountObjects(p), 4);
  // A rectangle, doubled and moved by the matrix.
  EXPECT_EQ(delen(FPDFPage_GetObject(p, 0)),
            (std::vector<Deel>{{M, 12, 22, false}, {L, 20, 22, false}, {L, 20, 28, false}, {L, 12, 28, true}}));
  EXPECT_EQ(delen(FPDFPage_GetObject(p, 1)), (std::vector<Deel>{{M, 10, 20, false}, {B, 20, 32, false}}));
  // A closed line, then a figure of a move alone.
  EXPECT_EQ(delen(FPDFPage_GetObject(p, 2)),
            (std::vector<Deel>{{M, 24, 34, false}, {L, 28, 34, true}, {M, 26, 36, false}}));
  // Within a form: its matrix on top of the page's.
  FPDF_PAGEOBJECT vormobject = FPDFPage_GetObject(p, 3);
  ASSERT_EQ(FPDFFormObj_CountObjects(vormobject), 1);
  // The form itself has no segments.
  EXPECT_EQ(FPDFPath_CountSegments(vormobject), -1);
  EXPECT_EQ(FPDFPath_GetPathSegment(vormobject, 0), nullptr);
  EXPECT_EQ(delen(FPDFFormObj_GetObject(vormobject, 0)),
            (std::vector<Deel>{{M, 210, 220, false}, {L, 220, 220, false}, {L, 220, 230, true}}));
  // A segment that is not there.
  float x = 0, y = 0;
  EXPECT_FALSE(FPDFPathSegment_GetPoint(nullptr, &x, &y));
  EXPECT_EQ(FPDFPathSegment_GetType(nullptr), FPDF_SEGMENT_UNKNOWN);
  EXPECT_FALSE(FPDFPathSegment_GetClose(nullptr));
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorFeiten, WidgetsTellen) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("formulier.pdf"));
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  int widgets = 0;
  for (int i = 0; i < FPDFPage_GetAnnotCount(p); ++i) {
    FPDF_ANNOTATION a = FPDFPage_GetAnnot(p, i);
    if (a && FPDFAnnot_GetSubtype(a) == FPDF_ANNOT_WIDGET) ++widgets;
    FPDFPage_CloseAnnot(a);
  }
  EXPECT_EQ(widgets, 8);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace
