// Subsets of the shipped fonts: what a subset keeps, characters a font
// lacks, the choice between the shipped fonts and the visual order of
// right-to-left runs. The engine's writer with such text reads it back.
#include <gmock/gmock.h>

#include "pdfmotor/deelletter.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/truetype.h"
#include "tests/pdfmotor/hulp.h"

using ::testing::HasSubstr;

namespace {

std::vector<pdfmotor::Letterbron> bronnen() { return pdfmotor::tekst_letterbronnen(PDFMOTOR_LETTERTYPEN); }

bool zelfde_omtrek(const std::vector<pdfmotor::PadDeel>& a, const std::vector<pdfmotor::PadDeel>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t k = 0; k < 3; ++k)
      if (a[i].soort != b[i].soort || a[i].x[k] != b[i].x[k] || a[i].y[k] != b[i].y[k]) return false;
  return true;
}

// Every character of the subset draws as in the whole font; accented
// letters that the font builds from components keep them.
TEST(Deelletter, BehoudtElkeGlyphMetOnderdelen) {
  auto b = bronnen();
  ASSERT_GE(b.size(), 2u);
  const pdfmotor::TrueType& heel = *b[0].programma;
  const std::u32string tekens = U"Łukasz Şahin Yıldız Ελλάδα Жёлтый éàÅ";
  auto letter = pdfmotor::bed_letter_in(b[0], tekens);
  ASSERT_TRUE(letter);
  auto deel = pdfmotor::TrueType::lees(letter->programma);
  ASSERT_TRUE(deel);
  EXPECT_LT(letter->programma.size(), 40000u);
  size_t samengesteld = 0;
  std::vector<pdfmotor::PadDeel> oud, nieuw;
  for (char32_t c : tekens) {
    if (c == U' ') continue;
    uint32_t g = pdfmotor::glyph_van(heel, c);
    ASSERT_NE(g, 0u) << static_cast<uint32_t>(c);
    std::string_view bytes = heel.glyph_bytes(g);
    if (bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) & 0x80)) ++samengesteld;
    ASSERT_TRUE(heel.omtrek(g, oud));
    ASSERT_TRUE(deel->omtrek(letter->cid.at(c), nieuw));
    EXPECT_TRUE(zelfde_omtrek(oud, nieuw)) << static_cast<uint32_t>(c);
    EXPECT_EQ(deel->voortgang(letter->cid.at(c)), heel.voortgang(g));
  }
  EXPECT_GT(samengesteld, 0u);  // the case of components is really met
  EXPECT_THAT(letter->naar_unicode, HasSubstr("<0141>"));  // Ł
  EXPECT_THAT(letter->breedtes, ::testing::StartsWith("[1 ["));
}

// A character no font has gets an empty glyph and still reads back; the
// choice of font and the first character nobody can draw.
TEST(Deelletter, KeuzeEnOntbrekendeTekens) {
  auto b = bronnen();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(pdfmotor::bron_voor(b, U"Şahin"), 0);
  EXPECT_EQ(pdfmotor::bron_voor(b, U"محمد علي"), 1);  // Arabic: DejaVu Sans
  EXPECT_EQ(pdfmotor::bron_voor(b, U"李小龙 山田さくら"), 2);  // Chinese and Japanese: Droid Sans Fallback
  EXPECT_EQ(pdfmotor::bron_voor(b, U"محمد 漢字"), -1);  // no one font has Arabic and Han
  EXPECT_EQ(pdfmotor::eerste_zonder_glyph(b, U"محمد 漢字"), 0u);
  EXPECT_EQ(pdfmotor::bron_voor(b, U"김민준"), 3);  // Korean: Nanum Gothic
  EXPECT_EQ(pdfmotor::eerste_zonder_glyph(b, U"漢 김민준 สมชาย"), U'ส');  // no shipped font has Thai
  EXPECT_EQ(pdfmotor::eerste_zonder_glyph(b, U"Ali\tمحمد\r\n"), 0u);
  auto letter = pdfmotor::bed_letter_in(b[0], U"a😀");
  ASSERT_TRUE(letter);
  EXPECT_THAT(letter->naar_unicode, HasSubstr("<D83DDE00>"));
  auto deel = pdfmotor::TrueType::lees(letter->programma);
  ASSERT_TRUE(deel);
  EXPECT_TRUE(deel->glyph_bytes(letter->cid.at(U'😀')).empty());
  EXPECT_EQ(pdfmotor::cid_hex(*letter, U"a😀a"), "<000100020001>");
  // Only glyphs without outline: the subset is still a font that reads.
  auto leeg = pdfmotor::maak_deelprogramma(*b[0].programma, {pdfmotor::lege_glyph, pdfmotor::lege_glyph}, 500);
  ASSERT_TRUE(leeg);
  EXPECT_TRUE(pdfmotor::TrueType::lees(leeg->bytes));
  EXPECT_EQ(leeg->breedtes, (std::vector<uint32_t>{500, 500}));
}

// Runs of one font each where no font has the whole text; spaces go with
// the run they stand in.
TEST(Deelletter, LopenPerLettertype) {
  auto b = bronnen();
  ASSERT_EQ(b.size(), 4u);
  using L = pdfmotor::Letterloop;
  struct Geval {
    std::u32string tekst;
    std::vector<L> lopen;
  };
  const Geval gevallen[] = {
      {U"Jan Smit", {{0, U"Jan Smit"}}},
      {U"李小龙", {{2, U"李小龙"}}},
      {U"李小龙 (Bruce Lee) 1940", {{2, U"李小龙 "}, {0, U"(Bruce Lee) 1940"}}},
      {U" Ali 漢字 محمد", {{0, U" Ali "}, {2, U"漢字 "}, {1, U"محمد"}}},
      {U"Ali 김", {{3, U"Ali 김"}}},  // Nanum Gothic has Latin letters too
      {U"محمد 김", {{1, U"محمد "}, {3, U"김"}}},
      {U"Ali ส", {{0, U"Ali ส"}}},  // a character no font has goes with the first
      {U"", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(pdfmotor::letterlopen(b, g.tekst), g.lopen);
  EXPECT_TRUE(pdfmotor::letterlopen({}, U"Jan").empty());
}

TEST(Deelletter, VisueleVolgorde) {
  struct Geval {
    std::u32string in, uit;
  };
  const Geval gevallen[] = {
      {U"Jan de Vries", U"Jan de Vries"},
      {U"שלום", U"םולש"},
      {U"محمد علي", U"يلع دمحم"},
      {U"Naam: שלום עולם", U"Naam: םלוע םולש"},
      {U"שלום 123", U"123 םולש"},      // digits keep their order
      {U"שלום Jan!", U"!Jan םולש"},    // a sign at the end goes with the text as a whole
      {U"", U""},
      {U"...", U"..."},
  };
  for (const auto& g : gevallen) EXPECT_EQ(pdfmotor::visuele_volgorde(g.in), g.uit);
}

TEST(Deelletter, ArabischVerbonden) {
  struct Geval {
    std::u32string in, uit;
  };
  const Geval gevallen[] = {
      {U"محمد", U"\uFEE3\uFEA4\uFEE4\uFEAA"},              // initial, medial, medial, final
      {U"سلام", U"\uFEB3\uFEFC\uFEE1"},                     // lam and alef as a final ligature; meem alone after alef
      {U"لا", U"\uFEFB"},                                   // the isolated ligature
      {U"بَب", U"\uFE91\u064E\uFE90"},                       // a mark between two letters keeps them joined
      {U"ء د", U"\uFE80 \uFEA9"},                           // letters that cannot join
      {U"Jan 12", U"Jan 12"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(pdfmotor::verbonden(g.in, [](char32_t) { return true; }), g.uit);
  // Forms the font lacks stay the plain letters.
  EXPECT_EQ(pdfmotor::verbonden(U"محمد", [](char32_t c) { return c != 0xFEA4; }), U"\uFEE3\u062D\uFEE4\uFEAA");
}

// The engine's own writer: a standard font's new text beyond WinAnsi reads
// back exactly, text within WinAnsi stays Helvetica.
TEST(Deelletter, NieuweTekstLeestTerug) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string pdf = pdfmotor_test::pagina_pdf("0 0 m 1 1 l S\n");
  struct Geval {
    std::u16string tekst;
    bool ingebed;
  };
  const Geval gevallen[] = {
      {u"Jan Smit €", false}, {u"Yıldız Łukasz", true}, {u"Ωμέγα Жук", true}, {u"李小龙 (Bruce Lee)", true}};
  for (const auto& g : gevallen) {
    FPDF_DOCUMENT d = pdfmotor_test::open_mem(pdf);
    FPDF_PAGE p = FPDF_LoadPage(d, 0);
    FPDF_PAGEOBJECT o = FPDFPageObj_NewTextObj(d, "Helvetica", 12);
    std::u16string t = g.tekst;
    t.push_back(0);
    FPDFText_SetText(o, reinterpret_cast<FPDF_WIDESTRING>(t.c_str()));
    FPDFPageObj_Transform(o, 1, 0, 0, 1, 50, 100);
    FPDFPage_InsertObject(p, o);
    ASSERT_TRUE(FPDFPage_GenerateContent(p));
    FPDF_ClosePage(p);
    std::string opgeslagen = pdfmotor_test::bewaar_kopie(d).value_or("");
    FPDF_CloseDocument(d);
    EXPECT_EQ(opgeslagen.find("/Type0") != std::string::npos, g.ingebed);
    FPDF_DOCUMENT terug = pdfmotor_test::open_mem(opgeslagen);
    FPDF_PAGE tp = FPDF_LoadPage(terug, 0);
    FPDF_TEXTPAGE tekst = FPDFText_LoadPage(tp);
    std::u16string gelezen;
    for (int i = 0; i < FPDFText_CountChars(tekst); ++i)
      gelezen += static_cast<char16_t>(FPDFText_GetUnicode(tekst, i));
    EXPECT_EQ(gelezen, g.tekst);
    FPDFText_ClosePage(tekst);
    FPDF_ClosePage(tp);
    FPDF_CloseDocument(terug);
  }
}

}  // namespace
