// Answers in letters beyond WinAnsi, on a flat PDF (through the build's own
// library) and on a scan (the program's PDF writer, answer and text layer),
// judged by real programs: pdftotext and PDFium read every answer back as
// typed, qpdf finds the file sound and pdftoppm draws ink where it stands.
#include <gmock/gmock.h>

#include <cctype>
#include <regex>
#include <sstream>

#include "documenten/beeld.h"
#include "documenten/paginabeeld.h"
#include "documenten/pdf_schrijver.h"
#include "invullen/formulier_pdf.h"
#include "invullen/plat_schrijven.h"
#include "kern/utf8.h"
#include "tests/hulp/uitvoer_posix.h"
#include "tests/invullen/invul_hulp.h"

using ::testing::HasSubstr;

namespace {

struct Taalgeval {
  const char* naam;
  const char* antwoord;
  // A form field's appearance is written in one font: an answer no one
  // shipped font has whole is left to the viewer to draw there.
  bool in_een_letter = true;
};

const Taalgeval talen[] = {
    {"Latijn", "Łukasz Dvořák Šimůnek"},
    {"Turks", "Şahin Yıldız İğneada"},
    {"Grieks", "Αλέξανδρος Παπαδόπουλος"},
    {"Cyrillisch", "Александр Пушкин"},
    {"Arabisch", "محمد"},
    {"ArabischLamAlef", "سلام"},
    {"Hebreeuws", "שלום"},
    {"Chinees", "李小龙"},
    {"Japans", "山田さくら"},
    {"ChineesEnLatijn", "李小龙 (Bruce Lee) 1940", false},
};

// Text without white space, so that line breaks and spaces between words
// that a reader adds or drops do not count.
std::string zonder_wit(std::string_view s) {
  std::string uit;
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t begin = pos;
    char32_t c = utf8::volgende(s, pos);
    // pdftotext marks right-to-left runs with directional embeddings.
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0xA0 || c == 0x200E || c == 0x200F ||
        (c >= 0x202A && c <= 0x202E))
      continue;
    uit.append(s.substr(begin, pos - begin));
  }
  return uit;
}

// A rectangle of page 1 in points, y from the top.
struct Vak {
  double x, y, b, h;
  bool houdt(double mx, double my) const { return x <= mx && mx <= x + b && y <= my && my <= y + h; }
};

// The characters PDFium reads on page 1 whose box's middle lies in the
// rectangle (the page hp points high), from the oracle's Unicode lines, in
// PDFium's order.
std::string pdfium_in_vak(const fs::path& pdf, double hp, const Vak& vak) {
  std::istringstream in(uitvoer("node '" + std::string(ORAKELS) + "/pdfium_tekst.mjs' " + citeer(pdf) + " 1 2>&1"));
  std::string uit;
  for (std::string regel; std::getline(in, regel);) {
    if (regel.rfind(" U+", 0) != 0) continue;
    std::istringstream r(regel.substr(3));
    std::string code, gemaakt;
    double l = 0, o = 0, rechts = 0, b = 0;
    if (!(r >> code >> gemaakt >> l >> o >> rechts >> b)) continue;  // no box
    if (vak.houdt((l + rechts) / 2, hp - (o + b) / 2))
      utf8::voeg_toe(uit, static_cast<char32_t>(std::stoul(code, nullptr, 16)));
  }
  return uit;
}

// The words pdftotext -bbox finds on page 1 whose box's middle lies in the
// rectangle, in its order.
std::string poppler_in_vak(const fs::path& pdf, const Vak& vak) {
  const std::string html = uitvoer("pdftotext -bbox -enc UTF-8 -f 1 -l 1 " + citeer(pdf) + " - 2>&1");
  const std::regex woord(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::string uit;
  for (std::sregex_iterator i(html.begin(), html.end(), woord), eind; i != eind; ++i)
    if (vak.houdt((std::stod((*i)[1]) + std::stod((*i)[3])) / 2, (std::stod((*i)[2]) + std::stod((*i)[4])) / 2))
      uit += (*i)[5];
  return uit;
}

// Dark pixels of page 1 at 72 dpi in a rectangle of points (y from the top).
int inkt(const fs::path& pdf, int x, int y, int b, int h) {
  std::string pgm = uitvoer("pdftoppm -r 72 -gray -f 1 -l 1 -x " + std::to_string(x) + " -y " + std::to_string(y) +
                            " -W " + std::to_string(b) + " -H " + std::to_string(h) + " " + citeer(pdf));
  // P5, width, height, maximum, then the pixels.
  std::size_t pos = 0;
  for (int velden = 0; velden < 4 && pos < pgm.size(); ++velden) {
    while (pos < pgm.size() && std::isspace(static_cast<unsigned char>(pgm[pos]))) ++pos;
    while (pos < pgm.size() && !std::isspace(static_cast<unsigned char>(pgm[pos]))) ++pos;
  }
  int donker = 0;
  for (++pos; pos < pgm.size(); ++pos)
    if (static_cast<unsigned char>(pgm[pos]) < 128) ++donker;
  return donker;
}

// The answer reads back exactly where it was written (the rectangle x, y,
// b, h in points, y from the top, of a page hp points high), in poppler's
// words with their boxes and in PDFium's characters with theirs, and the
// page is drawn with ink there.
void beoordeel(const fs::path& pdf, const std::string& verwacht, double hp, int x, int y, int b, int h) {
  const std::string gezocht = zonder_wit(verwacht);
  auto [tekst, status] = uitvoer_en_status("pdftotext -enc UTF-8 " + citeer(pdf) + " - 2>&1");
  EXPECT_EQ(status, 0) << tekst;
  EXPECT_THAT(zonder_wit(tekst), HasSubstr(gezocht)) << tekst;
  const Vak vak{double(x), double(y), double(b), double(h)};
  // pdftotext -bbox gives a word's letters as they stand, from left to
  // right: a right-to-left answer comes back back to front.
  std::u32string letters;
  bool van_rechts = false;
  for (std::size_t pos = 0; pos < gezocht.size();) {
    letters.push_back(utf8::volgende(gezocht, pos));
    van_rechts = van_rechts || (letters.back() >= 0x0590 && letters.back() <= 0x08FF);
  }
  std::string zoals_het_staat;
  if (van_rechts)
    for (auto c = letters.rbegin(); c != letters.rend(); ++c) utf8::voeg_toe(zoals_het_staat, *c);
  EXPECT_EQ(zonder_wit(poppler_in_vak(pdf, vak)), van_rechts ? zoals_het_staat : gezocht);
  EXPECT_EQ(zonder_wit(pdfium_in_vak(pdf, hp, vak)), gezocht);
  auto [controle, qpdf_status] = uitvoer_en_status("qpdf --check " + citeer(pdf) + " 2>&1");
  EXPECT_EQ(qpdf_status, 0) << controle;
  EXPECT_THAT(controle, HasSubstr("No syntax or stream encoding errors")) << controle;
  EXPECT_GT(inkt(pdf, x, y, b, h), 20);
}

class AntwoordLetters : public InvulTest, public ::testing::WithParamInterface<Taalgeval> {};

TEST_P(AntwoordLetters, PlatteFormulierLeestTerugZoalsGetypt) {
  const std::string bron = pdfmotor_test::maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >>",
       pdfmotor_test::stroom("BT /F1 12 Tf 50 700 Td ET 50 650 m 400 650 l S\n")});
  const fs::path bronpad = map_.map() / "bron.pdf", doel = map_.map() / "ingevuld.pdf";
  ASSERT_TRUE(schrijf_bestand(bronpad, bron));
  PlekAntwoord a;
  a.soort = PlekSoort::Tekst;
  a.x = 120;  // pixels at 2 per point, y down: the line at 150 points from the top
  a.onder = 300;
  a.breedte = 600;
  a.hoogte = 24;
  a.antwoord = GetParam().antwoord;
  auto r = schrijf_plat_formulier(bronpad, {a}, doel);
  ASSERT_TRUE(r) << r.error();
  beoordeel(doel, GetParam().antwoord, 800, 55, 125, 320, 30);
}

// A real form field: its printed appearance shows the answer, judged on a
// copy that qpdf flattens (the appearance becomes page content) by
// pdftotext; no viewer is asked to draw the field anew.
TEST_P(AntwoordLetters, VeldUiterlijkToontHetAntwoord) {
  if (!GetParam().in_een_letter) GTEST_SKIP() << "no one shipped font has the whole answer";
  auto velden = lees_formuliervelden(invul_fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden) << velden.error();
  ASSERT_EQ((*velden)[1].vraagtekst, "Achternaam");
  (*velden)[1].waarde = GetParam().antwoord;
  const fs::path doel = map_.map() / "veld.pdf", plat = map_.map() / "plat.pdf";
  auto r = bewaar_formuliervelden(invul_fixture("aanvraag.pdf"), *velden, doel);
  ASSERT_TRUE(r) << r.error();
  auto [uit, status] = uitvoer_en_status("qpdf --flatten-annotations=all " + citeer(doel) + " " + citeer(plat) + " 2>&1");
  ASSERT_EQ(status, 0) << uit;
  EXPECT_THAT(uit, ::testing::Not(HasSubstr("NeedAppearances"))) << uit;
  EXPECT_THAT(zonder_wit(uitvoer("pdftotext -enc UTF-8 " + citeer(plat) + " - 2>&1")),
              HasSubstr(zonder_wit(GetParam().antwoord)));
}

TEST_P(AntwoordLetters, ScanMetAntwoordEnTekstlaagLeestTerug) {
  Beeld wit = *wit_beeld(1190, 1684);
  OcrRegel regel;
  regel.tekst = std::string("Naam: ") + GetParam().antwoord;
  regel.x = 100;
  regel.y = 100;
  regel.breedte = 700;
  regel.hoogte = 40;
  ZichtbareTekst t{GetParam().antwoord, 200, 600, 40};
  const fs::path doel = map_.map() / "scan.pdf";
  auto r = maak_pdf(doel, std::vector<Beeld>{wit}, {{regel}}, {{t}});
  ASSERT_TRUE(r) << r.error();
  // The invisible line reads back word for word (which word of a line in
  // two directions comes first is the reader's choice) and the visible
  // answer whole.
  auto tekst = zonder_wit(uitvoer("pdftotext -enc UTF-8 " + citeer(doel) + " - 2>&1"));
  EXPECT_THAT(tekst, HasSubstr("Naam:"));
  const std::string woord = zonder_wit(GetParam().antwoord);
  const std::size_t eerste = tekst.find(woord);
  ASSERT_NE(eerste, std::string::npos) << tekst;
  EXPECT_NE(tekst.find(woord, eerste + woord.size()), std::string::npos) << tekst;
  beoordeel(doel, GetParam().antwoord, 1684 * 595.0 / 1190, 95, 280, 450, 30);
}

INSTANTIATE_TEST_SUITE_P(Talen, AntwoordLetters, ::testing::ValuesIn(talen),
                         [](const auto& info) { return std::string(info.param.naam); });

}  // namespace
