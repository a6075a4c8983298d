// The engine's text layer beside PDFium's own (tests/orakels/pdfium_tekst.mjs,
// run with node): every character with its Unicode value, whether it was
// generated and its box, and the bounded text over the page.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/pdfmotor/feiten.h"
#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/verticaal_hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

std::string pdfium_tekst(const fs::path& pdf) {
  return uitvoer("node '" + std::string(ORAKELS) + "/pdfium_tekst.mjs' '" + pdf.string() + "' 2>&1");
}

std::vector<std::string> regels_van(const std::string& s) {
  std::vector<std::string> uit;
  std::istringstream in(s);
  for (std::string r; std::getline(in, r);) uit.push_back(r);
  return uit;
}

struct Tekenregel {
  std::string code;  // "U+0041 g=0"
  bool heeft_doos = false;
  double l = 0, o = 0, r = 0, b = 0;
};

bool lees_tekenregel(const std::string& s, Tekenregel& t) {
  if (s.rfind(" U+", 0) != 0) return false;
  std::istringstream in(s);
  std::string u, g;
  in >> u >> g;
  t.code = u + " " + g;
  t.heeft_doos = static_cast<bool>(in >> t.l >> t.o >> t.r >> t.b);
  return true;
}

// Boxes agree when their centres lie within half the larger box (PDFium
// measures the glyph's outline, the engine the font's ascent and descent).
bool dozen_dichtbij(const Tekenregel& a, const Tekenregel& b) {
  if (a.heeft_doos != b.heeft_doos) return false;
  if (!a.heeft_doos) return true;
  auto midden = [](double x, double y) { return (x + y) / 2; };
  double breed = std::max(std::fabs(a.r - a.l), std::fabs(b.r - b.l));
  double hoog = std::max(std::fabs(a.b - a.o), std::fabs(b.b - b.o));
  return std::fabs(midden(a.l, a.r) - midden(b.l, b.r)) <= breed / 2 + 1.5 &&
         std::fabs(midden(a.o, a.b) - midden(b.o, b.b)) <= hoog / 2 + 1.5;
}

// The first line where the two prints differ, with its neighbours; empty when
// they agree.
std::string verschil(const std::string& eigen, const std::string& pdfium) {
  auto a = regels_van(eigen), b = regels_van(pdfium);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::string x = i < a.size() ? a[i] : "<einde>", y = i < b.size() ? b[i] : "<einde>";
    // The counts differ when the characters do: show the first character.
    if (x.rfind("pagina ", 0) == 0 && y.rfind("pagina ", 0) == 0) {
      x = x.substr(0, x.find(" tekens="));
      y = y.substr(0, y.find(" tekens="));
    }
    Tekenregel tx, ty;
    bool gelijk = lees_tekenregel(x, tx) && lees_tekenregel(y, ty) ? tx.code == ty.code && dozen_dichtbij(tx, ty)
                                                                     : x == y;
    if (gelijk) continue;
    std::string uit = "line " + std::to_string(i + 1) + "\n";
    for (size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) uit += "   " + (j < a.size() ? a[j] : "") + "\n";
    return uit + "   engine: " + x + "\n   PDFium: " + y + "\n";
  }
  return "";
}


struct Tijdelijk {
  fs::path pad;
  explicit Tijdelijk(const std::string& bytes) {
    pad = fs::temp_directory_path() /
          ("pdfmotor_tekst_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pdf");
    std::ofstream(pad, std::ios::binary) << bytes;
  }
  ~Tijdelijk() {
    std::error_code fout;
    fs::remove(pad, fout);
  }
};

void vergelijk_met_pdfium(const std::string& bytes) {
  Tijdelijk bestand(bytes);
  std::string pdfium = pdfium_tekst(bestand.pad);
  ASSERT_EQ(pdfium.rfind("paginas=", 0), 0u) << pdfium;
  EXPECT_EQ(verschil(tekst_feiten_van(bytes), pdfium), "");
}

}  // namespace

// The comparison itself: a box far off or another character is a difference.
TEST(PdfmotorTekstOrakel, VergelijkingZietVerschillen) {
  EXPECT_EQ(verschil("pagina 1 tekens=1\n U+0041 g=0 10.0 10.0 17.0 20.0\n",
                     "pagina 1 tekens=1\n U+0041 g=0 10.5 10.0 17.2 19.0\n"),
            "");
  EXPECT_NE(verschil(" U+0041 g=0 10.0 10.0 17.0 20.0\n", " U+0041 g=0 40.0 10.0 47.0 20.0\n"), "");
  EXPECT_NE(verschil(" U+0020 g=1 10.0 10.0 10.0 10.0\n", " U+0020 g=0 10.0 10.0 10.0 10.0\n"), "");
  EXPECT_NE(verschil("begrensd=\"ab\"\n", "begrensd=\"a b\"\n"), "");
}

struct InhoudGeval {
  const char* naam;
  const char* inhoud;
};

class TekstAlsPdfium : public ::testing::TestWithParam<InhoudGeval> {};

TEST_P(TekstAlsPdfium, ZelfdeTekens) { vergelijk_met_pdfium(pagina_pdf(GetParam().inhoud)); }

// Spaces within one operator come from TJ numbers and character spacing,
// between operators from the gap; lines from the baselines; objects of one
// line in the order they are shown.
INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, TekstAlsPdfium,
    ::testing::Values(
        InhoudGeval{"Regels", "BT /F1 12 Tf 10 100 Td (Een regel) Tj 0 -14 Td (Twee) Tj ET"},
        InhoudGeval{"KerningRondDeDrempel", "BT /F1 12 Tf 10 100 Td [(aa) -100 (bb) -120 (cc) -130 (dd) -140 (ee) -150 (ff)] TJ ET"},
        InhoudGeval{"KerningZonderCodering", "BT /F2 12 Tf 10 100 Td [(aa) -100 (bb) -120 (cc) -130 (dd) -140 (ee) -150 (ff)] TJ ET"},
        InhoudGeval{"ObjectenMetGat", "BT /F1 12 Tf 10 100 Td (aa) Tj 12.5 0 Td (bb) Tj 13 0 Td (cc) Tj 13.5 0 Td (dd) Tj "
                                      "14 0 Td (ee) Tj 14.5 0 Td (ff) Tj 15 0 Td (gg) Tj ET"},
        InhoudGeval{"Tekenafstand", "BT /F1 12 Tf 1 Tc 10 150 Td (abc def) Tj 2 Tc 0 -20 Td (abc def) Tj 3 Tc 0 -20 Td (abc def) Tj ET"},
        InhoudGeval{"Woordafstand", "BT /F1 12 Tf 10 Tw 10 100 Td (aa bb) Tj ET"},
        InhoudGeval{"EchteSpaties", "BT /F1 12 Tf 10 100 Td (aa ) Tj 5 0 Td (bb) Tj [( ) -500 (cc)] TJ 30 0 Td ( dd) Tj ET"},
        InhoudGeval{"Superschrift", "BT /F1 12 Tf 10 100 Td (x) Tj 7 4 Td /F1 8 Tf (2) Tj 5 -4 Td /F1 12 Tf ( is) Tj ET"},
        InhoudGeval{"TerugOpDeRegel", "BT /F1 12 Tf 10 100 Td (abcdef) Tj -20 0 Td (ghi) Tj ET"},
        InhoudGeval{"BijnaDezelfdeRegel", "BT /F1 12 Tf 10 150 Td (een) Tj 0 -13 Td (twee) Tj 0 -5 Td (drie) Tj 30 -2 Td (vier) Tj ET"},
        InhoudGeval{"Afbreking", "BT /F1 12 Tf 10 150 Td (infor-) Tj 0 -14 Td (matie en) Tj 0 -14 Td (12-) Tj 0 -14 Td (13) Tj ET"},
        InhoudGeval{"ZachtAfbreekteken", "BT /F1 12 Tf 10 100 Td (af\\255) Tj 0 -14 Td (breken) Tj ET"},
        InhoudGeval{"SmalleLetters", "BT /F1 12 Tf 50 Tz 10 100 Td [(aa) -200 (bb) -300 (cc)] TJ ET"},
        InhoudGeval{"GeschaaldeTekstmatrix", "BT /F1 1 Tf 12 0 0 12 10 100 Tm [(aa) -130 (bb) -150 (cc)] TJ 0 -2 Td (dd) Tj 3 0 Td (ee) Tj ET"},
        InhoudGeval{"GeschaaldePagina", "q 2 0 0 2 0 0 cm BT /F1 6 Tf 5 50 Td [(aa) -130 (bb) -150 (cc)] TJ (dd) Tj 2 0 Td (ee) Tj ET Q"},
        InhoudGeval{"GedraaideTekst", "BT /F1 12 Tf 0 1 -1 0 150 50 Tm (aa) Tj 0 20 Td (bb) Tj [(cc) -300 (dd)] TJ ET"},
        InhoudGeval{"SpatiesAanHetRegeleinde", "BT /F1 12 Tf 10 150 Td (ab  ) Tj ( ) Tj 0 -14 Td ( cd ) Tj "
                                               "0 -14 Td [(x) 4 ( )] TJ ET"},
        InhoudGeval{"DubbelPerLetter", "BT /F1 12 Tf 10 100 Td [(A) 620 (AB) 620 (B) (C)] TJ ET"},
        InhoudGeval{"HerhalingDieVerschuift", "BT /F1 12 Tf 10 100 Td (z) Tj 5 0 Td (z) Tj 20 0 Td (ab) Tj 1.5 0 Td (ab) Tj ET"},
        InhoudGeval{"DubbelGedrukt", "BT /F1 12 Tf 10 100 Td (Vet) Tj ET BT /F1 12 Tf 10.3 100 Td (Vet) Tj ET BT /F1 12 Tf 40 100 Td (en) Tj ET"}),
    [](const auto& info) { return std::string(info.param.naam); });

// A page with Helvetica as /F1 and, as /F3, Helvetica whose ToUnicode map
// makes a-z Hebrew letters, A-Z Arabic ones, "{" the Arabic lam-alef
// ligature, "}" the Latin fi ligature and "|" the ideographic space.
std::string rechts_links_pdf(const std::string& inhoud) {
  const std::string naar_unicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <00> <FF> "
      "endcodespacerange 5 beginbfrange <61> <7A> <05D0> <41> <5A> <0627> <7B> <7B> <FEFB> <7D> <7D> <FB01> "
      "<7C> <7C> <3000> endbfrange endcmap end end";
  return maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << "
                   "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
                   "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
                   "/ToUnicode 5 0 R >> >> >> >>",
                   stroom(inhoud), stroom(naar_unicode)});
}

class RechtsLinksAlsPdfium : public ::testing::TestWithParam<InhoudGeval> {};

TEST_P(RechtsLinksAlsPdfium, ZelfdeTekens) { vergelijk_met_pdfium(rechts_links_pdf(GetParam().inhoud)); }

// Glyphs drawn in the order they are shown; the text layer gives them in
// reading order line by line, the line's main direction from its runs.
INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, RechtsLinksAlsPdfium,
    ::testing::Values(
        InhoudGeval{"Regel", "BT /F3 12 Tf 10 100 Td (abc def) Tj ET"},
        InhoudGeval{"MetCijfersEnHaakjes", "BT /F3 12 Tf 10 100 Td (\\(abc\\) 123 def. [ABC] 4.5 $7 \\(12\\) 4 $ 5) Tj ET"},
        InhoudGeval{"GemengdeRegel", "BT /F1 12 Tf 10 100 Td (Hello ) Tj /F3 12 Tf (abc def ) Tj /F1 12 Tf (world 7) Tj ET"},
        InhoudGeval{"MeestLinks", "BT /F1 12 Tf 10 100 Td (one two three ) Tj /F3 12 Tf (ab) Tj /F1 12 Tf ( four) Tj ET"},
        InhoudGeval{"GegenereerdeSpaties", "BT /F3 12 Tf 10 100 Td [(abc) -400 (def) -300 (ghi)] TJ 20 0 Td (jk) Tj ET"},
        InhoudGeval{"TweeRegels", "BT /F3 12 Tf 10 150 Td (abc) Tj 0 -14 Td (ABC DEF) Tj 0 -14 Td (Latin) Tj ET"},
        InhoudGeval{"DubbeleSpaties", "BT /F3 12 Tf 10 100 Td (ab  cd) Tj /F1 12 Tf 0 -14 Td (ab  cd   ef) Tj ET"},
        InhoudGeval{"Gespiegeld", "BT /F3 12 Tf -1 0 0 1 150 100 Tm (abc de) Tj ET BT /F1 12 Tf -1 0 0 1 150 80 Tm (abc) Tj ET"},
        InhoudGeval{"Ligaturen", "BT /F3 12 Tf 10 100 Td (ab{c}) Tj 0 -14 Td (x}y|z) Tj ET"},
        InhoudGeval{"Afbreking", "BT /F3 12 Tf 10 150 Td (abc-) Tj 0 -14 Td (def) Tj ET"}),
    [](const auto& info) { return std::string(info.param.naam); });

// A page with one composite font /C0 that embeds no program and no
// ToUnicode map: the text comes from the CMap named in /Encoding (a name, or
// "stream:" and an embedded CMap) and the collection's CID-to-Unicode table.
std::string cjk_pdf(const std::string& codering, const std::string& ordering, const std::string& inhoud) {
  bool stroom_codering = codering.rfind("stream:", 0) == 0;
  std::vector<std::string> objecten = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /C0 5 0 R >> >> >>",
      stroom(inhoud),
      "<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding " + (stroom_codering ? "7 0 R" : "/" + codering) +
          " /DescendantFonts [6 0 R] >>",
      "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MSGothic /CIDSystemInfo << /Registry (Adobe) /Ordering (" +
          ordering + ") /Supplement 2 >> /DW 1000 /W [1 [500] 34 95 500] >>"};
  if (stroom_codering) objecten.push_back(stroom(codering.substr(7)));
  return maak_pdf(objecten);
}

struct CjkGeval {
  const char* naam;
  const char* codering;
  const char* ordering;
  const char* inhoud;
};

class CjkAlsPdfium : public ::testing::TestWithParam<CjkGeval> {};

TEST_P(CjkAlsPdfium, ZelfdeTekens) {
  const auto& g = GetParam();
  vergelijk_met_pdfium(cjk_pdf(g.codering, g.ordering, g.inhoud));
}

// Japanese, Chinese and Korean text in the predefined CMaps PDF producers
// name, one-byte and two-byte codes mixed where the map has both; vertical
// maps; a CID font whose codes are CIDs of a known collection; embedded CMaps
// that use a predefined one, and one that uses itself.
INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, CjkAlsPdfium,
    ::testing::Values(
        CjkGeval{"ShiftJis", "90ms-RKSJ-H", "Japan1", "BT /C0 12 Tf 10 100 Td <93FA967B8CEA20414243> Tj ET"},
        CjkGeval{"EucJapans", "EUC-H", "Japan1", "BT /C0 12 Tf 10 100 Td <C6FCCBDC4A> Tj ET"},
        CjkGeval{"UnicodeJapans", "UniJIS-UCS2-H", "Japan1", "BT /C0 12 Tf 10 100 Td <65E5672C8A9E3042> Tj ET"},
        CjkGeval{"Gbk", "GBK-EUC-H", "GB1", "BT /C0 12 Tf 10 100 Td <D6D0CEC4414243> Tj ET"},
        CjkGeval{"Utf16Chinees", "UniGB-UTF16-H", "GB1", "BT /C0 12 Tf 10 100 Td <4E2D6587> Tj ET"},
        CjkGeval{"Big5", "ETenms-B5-H", "CNS1", "BT /C0 12 Tf 10 100 Td <A4A4A4E5> Tj ET"},
        CjkGeval{"Koreaans", "KSCms-UHC-H", "Korea1", "BT /C0 12 Tf 10 100 Td <C7D1B1B94142> Tj ET"},
        CjkGeval{"IdentiteitMetCollectie", "Identity-H", "Japan1",
                 "BT /C0 12 Tf 10 100 Td <0CD40E8A07A0034B0022> Tj 0 -20 Td [<0022> -800 <0CD4>] TJ ET"},
        CjkGeval{"IngebeddeCMapGebruiktVoorgedefinieerde", "stream:/CIDInit /ProcSet findresource begin 12 dict begin "
                 "begincmap /90ms-RKSJ-H usecmap /CMapName /Mijn-H def 2 begincodespacerange <00> <80> <8140> <9FFC> "
                 "endcodespacerange 1 begincidchar <93FA> 843 endcidchar endcmap "
                 "end end", "Japan1", "BT /C0 12 Tf 10 100 Td <93FA967B41> Tj ET"},
        CjkGeval{"IngebeddeCMapGebruiktZichzelf", "stream:/Mijn-H usecmap 1 begincodespacerange <0000> <FFFF> "
                 "endcodespacerange 1 begincidrange <0000> <FFFF> 0 endcidrange", "Japan1",
                 "BT /C0 12 Tf 10 100 Td <00220CD4> Tj ET"}),
    [](const auto& info) { return std::string(info.param.naam); });

// The characters alone, without their boxes.
std::string zonder_dozen(const std::string& print) {
  std::string uit;
  for (const auto& r : regels_van(print)) {
    Tekenregel t;
    uit += (lees_tekenregel(r, t) ? " " + t.code : r) + "\n";
  }
  return uit;
}

// Vertical writing in a font that is not embedded: the same characters and
// text. (PDFium's WebAssembly build has no Japanese font, so it measures no
// glyph: its boxes and its columns say nothing of where the glyphs stand.)
TEST(PdfmotorTekstOrakel, VerticaleCMap) {
  std::string bytes = cjk_pdf("90ms-RKSJ-V", "Japan1", "BT /C0 12 Tf 100 150 Td <93FA967B8CEA8141> Tj ET");
  Tijdelijk bestand(bytes);
  std::string pdfium = pdfium_tekst(bestand.pad);
  ASSERT_EQ(pdfium.rfind("paginas=", 0), 0u) << pdfium;
  EXPECT_EQ(zonder_dozen(tekst_feiten_van(bytes)), zonder_dozen(pdfium));
}

struct VerticaalGeval {
  const char* naam;
  const char* inhoud;
  const char* cid_extra;
};

class VerticaalAlsPdfium : public ::testing::TestWithParam<VerticaalGeval> {};

TEST_P(VerticaalAlsPdfium, ZelfdeTekens) { vergelijk_met_pdfium(verticaal_pdf(GetParam().inhoud, GetParam().cid_extra)); }

// Glyphs hang from the pen by their position vector and the pen moves down
// the column by the vertical advance; TJ numbers and character spacing move
// it along the column; columns end where the next one lies beside them.
INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, VerticaalAlsPdfium,
    ::testing::Values(
        VerticaalGeval{"Kolom", "BT /V 12 Tf 200 150 Td <0001000200010002> Tj ET", ""},
        VerticaalGeval{"Kolommen", "BT /V 12 Tf 200 150 Td <00010002> Tj -20 0 Td <00020001> Tj -20 0 Td <0001> Tj "
                                   "ET", ""},
        VerticaalGeval{"KolomInStukken", "BT /V 12 Tf 200 150 Td <0001> Tj 0 -12 Td <0002> Tj 0 -12 Td <0001> Tj "
                                         "-20 24 Td <0002> Tj 0 -12 Td <0001> Tj ET", ""},
        VerticaalGeval{"Kerning", "BT /V 12 Tf 200 150 Td [<00010002> -500 <0001> -2000 <0002> 300 <0001>] TJ ET", ""},
        VerticaalGeval{"Tekenafstand", "BT /V 12 Tf 2 Tc 200 150 Td <000100020001> Tj -3 Tc -20 0 Td <00010002> Tj ET",
                       ""},
        VerticaalGeval{"EchteSpatie", "BT /V 12 Tf 200 180 Td <000100030002> Tj 0 -60 Td <0001> Tj ET", ""},
        VerticaalGeval{"EigenMaten", "BT /V 12 Tf 200 150 Td <0001000200010002> Tj ET",
                       "/W [1 [600 800]] /W2 [1 [-600 300 700] 2 2 -800 200 900] /DW2 [700 -900]"},
        VerticaalGeval{"StandaardMaten", "BT /V 10 Tf 200 150 Td <000100020001> Tj ET", "/DW2 [500 -1500] /W [2 [400]]"},
        VerticaalGeval{"NaastHorizontaal", "BT /H 12 Tf 20 170 Td <00010002> Tj /V 12 Tf 200 150 Td <00010002> Tj "
                                           "/H 12 Tf -150 -100 Td <000200010002> Tj ET", ""},
        VerticaalGeval{"GedraaideMatrix", "BT /V 12 Tf 0 1 -1 0 150 50 Tm <000100020001> Tj 0 -20 Td <0002> Tj ET", ""},
        VerticaalGeval{"VerschillendeHoogtes", "BT /V 12 Tf 200 150 Td <00010002> Tj -20 -30 Td <00020001> Tj -20 40 Td <0001> Tj ET", ""},
        VerticaalGeval{"KolommenVanLosseTekens", "BT /V 12 Tf 200 150 Td <0001> Tj 0 -12 Td <0002> Tj 0 -12 Td <0001> Tj -20 24 Td <0002> Tj 0 -12 Td <0001> Tj 0 -12 Td <0001> Tj -20 24 Td <0002> Tj ET", ""},
        VerticaalGeval{"KopEnKolommen", "BT /H 14 Tf 40 180 Td <0001000200010002> Tj /V 12 Tf 160 -30 Td <000100020001> Tj -20 0 Td <00020001> Tj -20 0 Td <0001> Tj ET", ""},
        VerticaalGeval{"GatInKolom", "BT /V 12 Tf 200 180 Td <00010002> Tj 0 -40 Td <0001> Tj 0 -14 Td <0002> Tj 0 -30 Td <0001> Tj ET", ""},
        VerticaalGeval{"GeschaaldePagina", "q 2 0 0 2 0 0 cm BT /V 6 Tf 100 75 Td <00010002> Tj -10 0 Td <0002> Tj "
                                           "ET Q", ""}),
    [](const auto& info) { return std::string(info.param.naam); });

// The engine's own text fixtures.
TEST(PdfmotorTekstOrakel, Fixtures) {
  // uitgevuld.pdf: pdfTeX's tightly justified lines, words parted by TJ
  // numbers alone, ligatures, a superscript and hyphenation. rechts_links.pdf:
  // Hebrew and Arabic lines from LibreOffice, with digits, brackets and Latin.
  for (const char* naam : {"tekst.pdf", "uitgevuld.pdf", "rechts_links.pdf"}) {
    SCOPED_TRACE(naam);
    vergelijk_met_pdfium(lees_fixture(naam));
  }
}

// The dingbats font, not embedded and without an encoding of its own: its
// glyphs a1, a2 ... are characters of the Dingbats block.
TEST(PdfmotorTekstOrakel, Dingbats) {
  vergelijk_met_pdfium(maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << "
                                 "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> >> >> >>",
                                 stroom("BT /F1 12 Tf 10 100 Td (!\"#nu4\\250) Tj ET")}));
}
