// Drawing the glyphs of text: substitutes for fonts that are not embedded,
// embedded TrueType programs with their character-map rules, and the text
// render modes.
#include "pdfmotor/lettervormen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pdfmotor/document.h"
#include "pdfmotor/lettertypen.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/ttf_bouwer.h"

using namespace pdfmotor_test;

namespace {

class PdfmotorLettervormen : public ::testing::Test {
 protected:
  void SetUp() override { pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN); }
};

TEST_F(PdfmotorLettervormen, VervangerNaarNaamEnVlaggen) {
  struct Geval {
    const char* naam;
    int vlaggen;
    double stamv;
    const char* bestand;
  };
  const Geval gevallen[] = {
      {"Helvetica", 0, 0, "LiberationSans-Regular.ttf"},
      {"Helvetica-BoldOblique", 0, 0, "LiberationSans-BoldItalic.ttf"},
      {"Times-Roman", 0, 0, "LiberationSerif-Regular.ttf"},
      {"Times-Italic", 0, 0, "LiberationSerif-Italic.ttf"},
      {"Courier-Bold", 0, 0, "LiberationMono-Bold.ttf"},
      {"ABCDEF+Arial,Bold", 32, 0, "LiberationSans-Bold.ttf"},
      {"TimesNewRomanPS-ItalicMT", 34, 0, "LiberationSerif-Italic.ttf"},
      {"CourierNewPSMT", 33, 0, "LiberationMono-Regular.ttf"},
      // Unknown names: the descriptor's flags and stem width decide.
      {"Frutiger-Light", 32, 80, "LiberationSans-Regular.ttf"},
      {"Minion", 2 | 32, 80, "LiberationSerif-Regular.ttf"},
      {"Minion", 2 | 32 | 64, 80, "LiberationSerif-Italic.ttf"},
      {"Letterzetter", 1 | 32, 80, "LiberationMono-Regular.ttf"},
      {"Frutiger-Black", 32, 80, "LiberationSans-Bold.ttf"},
      {"Zwaar", 32, 160, "LiberationSans-Bold.ttf"},
      {"Stevig", 32 | (1 << 18), 80, "LiberationSans-Bold.ttf"},
      // Symbol's letters in a serif, the dingbats in DejaVu Sans.
      {"Symbol", 4, 0, "LiberationSerif-Regular.ttf"},
      {"ZapfDingbats", 4, 0, "DejaVuSans.ttf"},
  };
  for (const auto& g : gevallen) {
    pdfmotor::Lettertype l;
    l.basisnaam = g.naam;
    l.vlaggen = g.vlaggen;
    l.stamv = g.stamv;
    EXPECT_EQ(pdfmotor::vervanger_voor(l), g.bestand) << g.naam << " " << g.vlaggen;
  }
}

TEST_F(PdfmotorLettervormen, TekenvervangerVoorStandaardLetters) {
  struct Geval {
    const char* naam;
    int vlaggen;
    const char* bestand;
  };
  const Geval gevallen[] = {
      {"Courier", 0, "texgyrecursor-regular.otf"},
      {"Courier-BoldOblique", 0, "texgyrecursor-bolditalic.otf"},
      {"Helvetica", 0, "texgyreheros-regular.otf"},
      {"Helvetica-Bold", 0, "texgyreheros-bold.otf"},
      {"Helvetica-BoldOblique", 0, "texgyreheros-bolditalic.otf"},
      {"Times-Roman", 0, "texgyretermes-regular.otf"},
      {"Times-BoldItalic", 0, "texgyretermes-bolditalic.otf"},
      {"ABCDEF+Arial,Bold", 32, "texgyreheros-bold.otf"},
      {"TimesNewRomanPS-ItalicMT", 34, "texgyretermes-italic.otf"},
      {"CourierNewPSMT", 33, "texgyrecursor-regular.otf"},
      // Helvetica-Oblique keeps Liberation; names that are no standard
      // font's keep the substitutes chosen by flags, as do Symbol and the
      // dingbats.
      {"Helvetica-Oblique", 0, "LiberationSans-Italic.ttf"},
      {"Times", 34, "LiberationSerif-Regular.ttf"},
      {"Verdana", 32, "LiberationSans-Regular.ttf"},
      {"Frutiger-Light", 32, "LiberationSans-Regular.ttf"},
      {"Symbol", 4, "LiberationSerif-Regular.ttf"},
      {"ZapfDingbats", 4, "DejaVuSans.ttf"},
  };
  for (const auto& g : gevallen) {
    pdfmotor::Lettertype l;
    l.basisnaam = g.naam;
    l.vlaggen = g.vlaggen;
    EXPECT_EQ(pdfmotor::tekenvervanger_voor(l), g.bestand) << g.naam;
  }
}

// The standard fonts are drawn in TeX Gyre when it is beside the engine,
// and in Liberation when it is not: the same text is inked either way, in
// other shapes (Helvetica-Oblique, which keeps Liberation, alike).
TEST_F(PdfmotorLettervormen, StandaardLettersZonderTexGyre) {
  namespace fs = std::filesystem;
  const fs::path zonder = fs::temp_directory_path() / ("quorvel-zonder-texgyre-" + std::to_string(::getpid()));
  fs::create_directories(zonder);
  for (const auto& e : fs::directory_iterator(PDFMOTOR_LETTERTYPEN))
    if (e.path().extension() != ".otf") fs::copy_file(e.path(), zonder / e.path().filename());
  const std::pair<const char*, bool> gevallen[] = {{"Courier-Bold", true},       {"Helvetica", true},
                                                   {"Times-Italic", true},       {"Helvetica-BoldOblique", true},
                                                   {"Helvetica-Oblique", false}};
  for (const auto& [naam, anders] : gevallen) {
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F << /Type "
         "/Font /Subtype /Type1 /BaseFont /" +
             std::string(naam) + " >> >> >> >>",
         stroom("BT /F 30 Tf 5 40 Td (Rag 08?) Tj ET")});
    pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
    const Beeld met = teken(pdf);
    pdfmotor::zet_lettertypen_map(zonder.string());
    const Beeld zonder_beeld = teken(pdf);
    ASSERT_EQ(met.b, 200) << naam;
    ASSERT_EQ(zonder_beeld.b, 200) << naam;
    EXPECT_GT(met.inkt_in(0, 0, 200, 100), 300) << naam;
    EXPECT_GT(zonder_beeld.inkt_in(0, 0, 200, 100), 300) << naam;
    EXPECT_EQ(met.bgra != zonder_beeld.bgra, anders) << naam;
  }
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  fs::remove_all(zonder);
}

TEST_F(PdfmotorLettervormen, WeergavewijzenVanTekst) {
  // "IIII" at 60 points in red fill and blue stroke, in each render mode;
  // then a green square over the whole page, which modes 4 to 7 clip to the
  // text's extent.
  struct Geval {
    int modus;
    bool rood, blauw, groen_buiten;
  };
  const Geval gevallen[] = {{0, true, false, true},  {1, false, true, true},  {2, true, true, true},
                            {3, false, false, true}, {4, true, false, false}, {5, false, true, false},
                            {6, true, true, false},  {7, false, false, false}};
  for (const auto& g : gevallen) {
    std::string inhoud = "1 0 0 rg 0 0 1 RG 3 w BT /F1 60 Tf " + std::to_string(g.modus) +
                         " Tr 20 100 Td (IIII) Tj ET 0 1 0 rg 0 0 200 20 re f";
    Beeld b = teken(pagina_pdf(inhoud));
    ASSERT_EQ(b.b, 200);
    int rood = 0, blauw = 0;
    for (int y = 40; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint8_t* p = b.px(x, y);
        rood += p[2] > 200 && p[0] < 80;
        blauw += p[0] > 200 && p[2] < 80;
      }
    EXPECT_EQ(rood > 100, g.rood) << "modus " << g.modus << ": " << rood;
    EXPECT_EQ(blauw > 100, g.blauw) << "modus " << g.modus << ": " << blauw;
    const uint8_t* onder = b.px(190, 190);
    EXPECT_EQ(onder[1] > 200 && onder[2] < 80, g.groen_buiten) << "modus " << g.modus;
  }
}

TEST_F(PdfmotorLettervormen, StandaardLettersVanDeVervanger) {
  // The same word in Helvetica and in Courier: both inked, in different
  // shapes; with no substitutes at hand nothing is drawn and nothing fails.
  std::string helvetica = pagina_pdf("BT /F1 30 Tf 10 100 Td (Wagen) Tj ET");
  std::string courier = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources "
                                  "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >> >>",
                                  stroom("BT /F1 30 Tf 10 100 Td (Wagen) Tj ET")});
  Beeld h = teken(helvetica), c = teken(courier);
  int inkt_h = h.inkt_in(0, 60, 200, 110), inkt_c = c.inkt_in(0, 60, 200, 110);
  EXPECT_GT(inkt_h, 300);
  EXPECT_GT(inkt_c, 150);
  int verschil = 0;
  for (int y = 60; y < 110; ++y)
    for (int x = 0; x < 200; ++x) verschil += h.inkt(x, y) != c.inkt(x, y);
  EXPECT_GT(verschil, 100);
  // Ink only where the word stands: between the baseline's descent and the cap height.
  EXPECT_EQ(h.inkt_in(0, 0, 200, 65), 0);
  EXPECT_EQ(h.inkt_in(0, 110, 200, 200), 0);

  pdfmotor::zet_lettertypen_map("/geen/map/met/letters");
  EXPECT_EQ(teken(maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources "
                             "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Verweggistan-Bold >> >> >> >>",
                             stroom("BT /F1 30 Tf 10 100 Td (Wagen) Tj ET")}))
                .inkt_in(0, 0, 200, 200),
            0);
}

TEST_F(PdfmotorLettervormen, SymbolEnDingbats) {
  struct Naam {
    const char* naam;
    char32_t unicode;
  };
  for (auto [naam, unicode] : {Naam{"a1", 0x2701}, Naam{"a71", 0x25CF}, Naam{"a206", 0x2770}, Naam{"a0", 0},
                               Naam{"a207", 0}, Naam{"ab", 0}, Naam{"A1", 0}, Naam{"a", 0}})
    EXPECT_EQ(pdfmotor::dingbat_unicode(naam), unicode) << naam;
  // Each character at 80 points: alpha from the serif, the universal sign
  // (which the serif lacks) from DejaVu Sans, a filled circle (a71) and a
  // check mark (a20) of the dingbats.
  struct Geval {
    const char* font;
    const char* tekst;
    int minste_inkt;
  };
  const Geval gevallen[] = {{"Symbol", "(a)", 400}, {"Symbol", "(\\042)", 300}, {"ZapfDingbats", "(l)", 2000},
                            {"ZapfDingbats", "(4)", 400}};
  for (const auto& g : gevallen) {
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources "
                                "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /" +
                                    std::string(g.font) + " >> >> >> >>",
                                stroom(std::string("BT /F1 80 Tf 40 60 Td ") + g.tekst + " Tj ET")});
    EXPECT_GT(teken(pdf).inkt_in(0, 0, 200, 200), g.minste_inkt) << g.font << " " << g.tekst;
  }
}

TEST_F(PdfmotorLettervormen, ChineesEnJapansZonderIngebedProgramma) {
  // ReportLab's CID fonts are never embedded: the Latin substitute lacks
  // these characters, so they come from the CJK substitute. Lines at
  // baselines 780, 750 (Japanese) and 720 (Chinese) at 14 points; at one
  // pixel per point the characters stand between 12 pixels above the
  // baseline and 3 below.
  Beeld b = teken(lees_fixture("cjk.pdf"));
  ASSERT_GT(b.h, 800);
  for (int basislijn : {780, 750, 720}) {
    int y = b.h - basislijn;
    EXPECT_GT(b.inkt_in(60, y - 12, 400, y + 3), 600) << basislijn;
  }
}

// A page that shows two characters (code bytes) in an embedded TrueType
// program: glyph 1 a tall bar, glyph 2 a low one.
std::string ingebed_pdf(const std::string& font_dict, const std::string& tekst,
                        const std::vector<std::pair<std::pair<uint16_t, uint16_t>, std::string>>& maps,
                        const std::string& extra_object = "") {
  std::string programma = maak_ttf({"", vierkant_glyph(100, 0, 500, 700), vierkant_glyph(100, 0, 500, 200)}, maps);
  std::vector<std::string> objecten = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      stroom("BT /F1 100 Tf 0 50 Td <" + tekst + "> Tj ET"), font_dict,
      "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
      "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
      stroom(programma)};
  if (!extra_object.empty()) objecten.push_back(extra_object);
  return maak_pdf(objecten);
}

TEST_F(PdfmotorLettervormen, IngebeddeTrueTypeKiestGlyphs) {
  const std::string eenvoudig = "<< /Type /Font /Subtype /TrueType /BaseFont /Proef /FirstChar 0 /LastChar 255 "
                                "/Widths [" + [] { std::string w; for (int i = 0; i < 256; ++i) w += "1000 "; return w; }() +
                                "] /FontDescriptor 6 0 R";
  struct Geval {
    const char* wat;
    std::string font, tekst;
    std::vector<std::pair<std::pair<uint16_t, uint16_t>, std::string>> maps;
    std::string extra;
    bool eerste_hoog, tweede_hoog;  // tall bar (glyph 1) or low bar (glyph 2) at each place
  };
  const std::vector<Geval> gevallen = {
      // Symbolic: the (3,0) map, with codes moved to 0xF000.
      {"symbolisch F000", eenvoudig + " >>", "4142", {{{3, 0}, cmap4({{0xF041, 1}, {0xF042, 2}})}}, "", true, false},
      {"symbolisch zelf", eenvoudig + " >>", "4241", {{{3, 0}, cmap4({{0x41, 1}, {0x42, 2}})}}, "", false, true},
      // The (1,0) map by code.
      {"mac", eenvoudig + " >>", "4241", {{{1, 0}, [] { std::string s("\0\0\1\6\0\0", 6); for (int c = 0; c < 256; ++c) s += static_cast<char>(c == 0x41 ? 1 : c == 0x42 ? 2 : 0); return s; }()}}, "", false, true},
      // Glyph names of the encoding through the (3,1) map, for a font with
      // a standard character set (flag 32 instead of 4 is set below).
      {"namen", eenvoudig + " /Encoding << /Differences [1 /B /A] >> >>", "0102",
       {{{3, 1}, cmap4({{'A', 1}, {'B', 2}})}}, "", false, true},
      // No character map at all: codes are glyph numbers.
      {"geen kaart", eenvoudig + " >>", "0201", {}, "", false, true},
      // Composite with CID as glyph, and through a CIDToGIDMap.
      {"cid identiteit",
       "<< /Type /Font /Subtype /Type0 /BaseFont /Proef /Encoding /Identity-H /DescendantFonts [8 0 R] >>", "00010002",
       {}, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Proef /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
           "/Supplement 0 >> /FontDescriptor 6 0 R /DW 1000 >>", true, false},
      {"cid kaart",
       "<< /Type /Font /Subtype /Type0 /BaseFont /Proef /Encoding /Identity-H /DescendantFonts [8 0 R] >>", "00000001",
       {}, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Proef /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
           "/Supplement 0 >> /FontDescriptor 6 0 R /DW 1000 /CIDToGIDMap 9 0 R >>", false, true},
  };
  for (const auto& g : gevallen) {
    std::string pdf = ingebed_pdf(g.font, g.tekst, g.maps, g.extra);
    if (std::string(g.wat) == "namen") pdf.replace(pdf.find("/Flags 4 "), 9, "/Flags 32");
    if (std::string(g.wat) == "cid kaart") {
      std::string kaart("\0\2\0\1", 4);  // CID 0 is glyph 2, CID 1 glyph 1
      // The same page with the map as object 9.
      std::string programma = maak_ttf({"", vierkant_glyph(100, 0, 500, 700), vierkant_glyph(100, 0, 500, 200)}, g.maps);
      pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
                      stroom("BT /F1 100 Tf 0 50 Td <" + g.tekst + "> Tj ET"), g.font,
                      "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
                      "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
                      stroom(programma), g.extra, stroom(kaart)});
    }
    Beeld b = teken(pdf);
    ASSERT_EQ(b.b, 200) << g.wat;
    // Each glyph advances 100 points; bars from x+10 to x+50, low up to 20
    // points above the baseline at y 50, tall up to 70.
    for (int i = 0; i < 2; ++i) {
      bool hoog = i == 0 ? g.eerste_hoog : g.tweede_hoog;
      int x = 100 * i + 30;
      EXPECT_TRUE(b.inkt(x, 200 - 60)) << g.wat << " glyph " << i;
      EXPECT_EQ(b.inkt(x, 200 - 100), hoog) << g.wat << " glyph " << i;
    }
  }
}

TEST_F(PdfmotorLettervormen, EenmaalGelezenPerDocument) {
  // Every page that uses a font dictionary finds its glyph program read
  // already; another document reads its own.
  std::string pdf = ingebed_pdf("<< /Type /Font /Subtype /TrueType /BaseFont /Proef /FontDescriptor 6 0 R >>", "0102",
                                {{{3, 0}, cmap4({{1, 1}, {2, 2}})}});
  pdfmotor::LaadFout fout;
  auto doc = pdfmotor::laad_document(pdf, "", fout);
  auto ander = pdfmotor::laad_document(pdf, "", fout);
  ASSERT_TRUE(doc && ander);
  auto dict = doc->in(doc->in(doc->paginas[0].hulpbronnen, "Font"), "F1");
  auto a = pdfmotor::lettervormen_van(*doc, *pdfmotor::laad_lettertype(*doc, dict));
  auto b = pdfmotor::lettervormen_van(*doc, *pdfmotor::laad_lettertype(*doc, dict));
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  auto dict2 = ander->in(ander->in(ander->paginas[0].hulpbronnen, "Font"), "F1");
  EXPECT_NE(pdfmotor::lettervormen_van(*ander, *pdfmotor::laad_lettertype(*ander, dict2)), a);
}

}  // namespace
