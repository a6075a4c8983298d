// The PDF writer: the file's layout, the text layer, and reading it back.
#include <gmock/gmock.h>

#include <cstdio>

#include "documenten/lezen.h"
#include "documenten/pdf_schrijver.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/documenten/grijze_jpeg.h"
#include "tests/documenten/pdf_hulp.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

Beeld wit(std::uint32_t b, std::uint32_t h) { return *wit_beeld(b, h); }

OcrRegel regel(std::string tekst, float x, float y, float breedte, float hoogte) {
  OcrRegel r;
  r.tekst = std::move(tekst);
  r.x = x;
  r.y = y;
  r.breedte = breedte;
  r.hoogte = hoogte;
  return r;
}

class PdfSchrijven : public PdfTest {
 protected:
  std::string schrijf(const std::string& naam, const std::vector<Beeld>& beelden,
                      const std::vector<std::vector<OcrRegel>>& regels,
                      const std::vector<std::vector<ZichtbareTekst>>& teksten = {}) {
    fs::path p = gegevens_.map() / naam;
    auto r = maak_pdf(p, beelden, regels, teksten);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return lees_bestand(p).value_or("");
  }
};

TEST_F(PdfSchrijven, ZonderBeeldenVierObjectenEnDeTitelUitDeNaam) {
  std::string pdf = schrijf("brief.pdf", {}, {});
  EXPECT_THAT(pdf, StartsWith(std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")));
  EXPECT_THAT(pdf, HasSubstr("2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"));
  EXPECT_THAT(pdf, HasSubstr("4 0 obj\n<< /Title <FEFF00620072006900650066> /Creator (Quorvel) /Producer (Quorvel) >>"));
  EXPECT_THAT(pdf, HasSubstr("xref\n0 5\n0000000000 65535 f \n0000000015 00000 n \n"));
  EXPECT_THAT(pdf, HasSubstr("trailer\n<< /Size 5 /Root 1 0 R /Info 4 0 R >>\nstartxref\n"));
  // startxref points at "xref".
  auto sx = pdf.rfind("startxref\n");
  std::size_t xref = std::stoul(pdf.substr(sx + 10));
  EXPECT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  EXPECT_THAT(pdf, testing::EndsWith("%%EOF\n"));
}

TEST_F(PdfSchrijven, PaginaMaatEnTekstlaag) {
  std::vector<std::vector<OcrRegel>> regels{{
      regel("Gemeente", 100, 200, 400, 40),      // font 40 x 0.5 x 0.85 = 17.00
      regel("klein", 0, 0, 50, 4),               // the minimum 4.00
      regel("   ", 0, 0, 10, 10),                // left out
      regel("W", 0, 0, 200, 10 / 0.425f),        // 2000 asked, 500.0 written
      regel("een lange regel in een smal vak", 0, 0, 5, 20),  // 10.0
      regel("(a\\b)", 0, 0, 100, 20),
  }};
  std::vector<std::vector<ZichtbareTekst>> teksten{{{"Jan", 200, 400, 30}}};
  std::string pdf = schrijf("scan.pdf", {wit(1190, 1684)}, regels, teksten);
  EXPECT_THAT(pdf, HasSubstr("/MediaBox [0 0 595.00 842.00]"));
  EXPECT_THAT(pdf, HasSubstr("stream\nq 595.00 0 0 842.00 0 0 cm /Im0 Do Q\nBT 3 Tr /F1 17.00 Tf "));
  EXPECT_THAT(pdf, HasSubstr("Tm (Gemeente) Tj ET\n"));
  // x 50.00; baseline 842 - (200 + 32) x 0.5 = 726.00
  EXPECT_THAT(pdf, HasSubstr("1 0 0 1 50.00 726.00 Tm (Gemeente)"));
  EXPECT_THAT(pdf, HasSubstr("/F1 4.00 Tf"));
  EXPECT_THAT(pdf, HasSubstr("500.0 Tz 1 0 0 1 0.00"));
  EXPECT_THAT(pdf, HasSubstr("10.0 Tz"));
  EXPECT_THAT(pdf, HasSubstr("(\\(a\\\\b\\)) Tj"));
  EXPECT_THAT(pdf, Not(HasSubstr("(   )")));
  EXPECT_THAT(pdf, HasSubstr("BT 0 Tr 0 g /F1 15.00 Tf 1 0 0 1 100.00 642.00 Tm (Jan) Tj ET\n"));
  EXPECT_THAT(pdf, HasSubstr("/Title <FEFF00470065006D00650065006E00740065>"));
  EXPECT_THAT(pdf, HasSubstr("/Lang (nl-NL)"));
}

TEST_F(PdfSchrijven, EngelseTaalInDeCatalogus) {
  zet_taal_engels(true);
  std::string pdf = schrijf("x.pdf", {}, {});
  zet_taal_engels(false);
  EXPECT_THAT(pdf, HasSubstr("/Lang (en-GB)"));
}

TEST(NaarWinansi, Tekens) {
  struct Geval {
    const char* in;
    std::string uit;
  } gevallen[] = {
      {"\xC3\xAB", "\xEB"},                  // e with diaeresis
      {"\xE2\x80\xA6", "?"},                 // horizontal ellipsis
      {"a\tb", "a b"},
      {"\xE2\x82\xAC 5", "\x80 5"},          // euro
      {"\xE2\x80\x93\xE2\x80\x94", "\x96\x97"},
      {"\xE2\x80\x9Choi\xE2\x80\x9D", "\x93hoi\x94"},
      {"(x)\\", "\\(x\\)\\\\"},
      {"\xF0\x9F\x98\x80", "?"},
      {"a\xC2\x85" "b\xC2\x80", "a b "},  // C1 controls are no euro or ellipsis
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(naar_winansi(g.in), g.uit) << g.in;
}

[[maybe_unused]] std::vector<std::string> woorden(const std::string& t) {
  std::vector<std::string> uit;
  std::string w;
  for (char c : t) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f') {
      if (!w.empty()) uit.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) uit.push_back(w);
  return uit;
}

// What maak_pdf writes reads back with the same words, through our reader
// and, in the Linux build, through pdftotext.
TEST_F(PdfSchrijven, LeestTerugMetDezelfdeWoorden) {
  std::vector<std::vector<OcrRegel>> regels{
      {regel("Gemeente Utrecht", 100, 100, 700, 50), regel("Uw aanvraag is ontvangen", 100, 300, 900, 40)},
      {regel("Tweede blad met tekst", 100, 100, 800, 40)}};
  fs::path p = gegevens_.map() / "terug.pdf";
  ASSERT_TRUE(maak_pdf(p, {wit(1190, 1684), wit(1190, 1684)}, regels, {}));
  auto d = open_document(p, nullptr, negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->paginabegin.size(), 2u);
  EXPECT_TRUE(d->paginas_zonder_tekst.empty());
  std::vector<std::string> verwacht = {"Gemeente", "Utrecht", "Uw", "aanvraag", "is", "ontvangen",
                                       "Tweede", "blad", "met", "tekst"};
  for (const auto& w : verwacht) EXPECT_THAT(d->tekst, HasSubstr(w));
#ifndef _WIN32
  std::string opdracht = "pdftotext '" + pad_tekst(p) + "' - 2>/dev/null";
  if (FILE* f = popen(opdracht.c_str(), "r")) {
    std::string uit;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) uit.append(buf, n);
    int rc = pclose(f);
    if (rc != 127 * 256) {  // 127: pdftotext is not installed
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(woorden(uit), verwacht) << uit;
    }
  }
#endif
}

// A document's kept pages give the same file as the images they were made
// of: an exact page is unpacked, a page kept as a JPEG goes in as it is (the
// encoder's own bytes, so without a second loss).
TEST_F(PdfSchrijven, BewaardePaginasGevenHetzelfdeBestand) {
  Beeld korrel = wit(300, 200);
  std::uint32_t toestand = 7;
  for (std::size_t i = 0; i < korrel.pixels.size(); i += 4) {
    toestand = toestand * 1664525u + 1013904223u;
    korrel.pixels[i] = korrel.pixels[i + 1] = korrel.pixels[i + 2] = static_cast<std::uint8_t>(200 + (toestand >> 26));
  }
  Beeld getekend = wit(300, 200);
  for (std::size_t i = 0; i < 300 * 4 * 20; ++i) getekend.pixels[300 * 4 * 90 + i] = (i % 4 == 3) ? 255 : 0;
  const std::vector<Beeld> beelden = {getekend, korrel};
  const std::vector<Paginabeeld> paginas = {pak_in(getekend), pak_in(korrel)};
  ASSERT_EQ(paginas[0].vorm, Paginavorm::grijs);
  ASSERT_EQ(paginas[1].vorm, Paginavorm::jpeg);
  const std::vector<std::vector<OcrRegel>> regels = {{regel("Gemeente", 10, 10, 200, 30)}, {}};
  const fs::path p = gegevens_.map() / "pagina.pdf";
  ASSERT_TRUE(maak_pdf(p, beelden, regels, {}));
  const std::string uit_beelden = lees_bestand(p).value_or("");
  ASSERT_TRUE(maak_pdf(p, paginas, regels, {}));
  const std::string uit_paginas = lees_bestand(p).value_or("");
  EXPECT_FALSE(uit_paginas.empty());
  EXPECT_TRUE(uit_paginas == uit_beelden);
  EXPECT_THAT(uit_paginas, HasSubstr(paginas[1].bytes));
}

// A scanner's JPEG kept as it came goes in as it is, drawn in the colour
// space of its own components: a grey one in grey.
TEST_F(PdfSchrijven, GescandeJpegInZijnEigenKleurruimte) {
  for (std::uint8_t componenten : {1, 3}) {
    SCOPED_TRACE(componenten);
    std::string bytes = GrijzeJpeg{.componenten = componenten}.bytes();
    auto pagina = jpeg_als_paginabeeld(bytes);
    ASSERT_TRUE(pagina);
    const fs::path p = gegevens_.map() / "scan.pdf";
    ASSERT_TRUE(maak_pdf(p, {*pagina}, {{}}, {}));
    const std::string pdf = lees_bestand(p).value_or("");
    EXPECT_THAT(pdf, HasSubstr(pagina->bytes));
    EXPECT_THAT(pdf, HasSubstr(componenten == 1 ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB"));
  }
}

// Visible text beyond WinAnsi gets an embedded font and reads back through
// our reader; a character none of the shipped fonts has stops the file
// with the answer named, and nothing is written. Text within WinAnsi
// keeps Helvetica alone.
TEST_F(PdfSchrijven, LettersBuitenWinAnsi) {
  const std::vector<std::vector<OcrRegel>> regels = {{regel("Straße", 10, 10, 300, 40)}};
  const fs::path p = gegevens_.map() / "letters.pdf";
  auto r = maak_pdf(p, {wit(600, 800)}, regels,
                    {{ZichtbareTekst{"Şahin Ωμέγα", 100, 300, 40}, ZichtbareTekst{"Li 漢字", 100, 400, 40}}});
  ASSERT_TRUE(r) << r.error();
  const std::string pdf = lees_bestand(p).value_or("");
  EXPECT_THAT(pdf, HasSubstr("/Subtype /Type0"));
  EXPECT_THAT(pdf, HasSubstr("/ToUnicode"));
  auto d = open_document(p, nullptr, negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_THAT(d->tekst, HasSubstr("Şahin Ωμέγα"));
  EXPECT_THAT(d->tekst, HasSubstr("Straße"));
  EXPECT_THAT(d->tekst, HasSubstr("Li 漢字"));  // two fonts, one after the other

  const fs::path niet = gegevens_.map() / "niet.pdf";
  auto fout = maak_pdf(niet, {wit(600, 800)}, {}, {{ZichtbareTekst{"Li 김", 100, 300, 40}}});
  ASSERT_FALSE(fout);
  EXPECT_EQ(fout.error(), tekst_met("TekenNietTeSchrijven", {"김", "Li 김"}));
  EXPECT_FALSE(is_bestand(niet));

  const std::string alleen_winansi = schrijf("winansi.pdf", {wit(600, 800)}, {{regel("Café €5", 10, 10, 300, 40)}});
  EXPECT_THAT(alleen_winansi, Not(HasSubstr("Type0")));
}

TEST_F(PdfSchrijven, OngeldigBeeldSchrijftNiets) {
  fs::path p = gegevens_.map() / "leeg.pdf";
  auto r = maak_pdf(p, {Beeld{}}, {}, {});
  EXPECT_FALSE(r);
  EXPECT_FALSE(is_bestand(p));
}

}  // namespace

namespace {

TEST_F(PdfSchrijven, ProefregelsSchrijvenEnLezenTerug) {
  Document d;
  d.beelden = {pak_in(wit(1190, 1684))};
  d.ocr_regels = {{regel("Gemeente Utrecht", 100, 100, 700, 50)}};
  const fs::path rapport = gegevens_.map() / "lezen.txt";
  std::string v = proef_pdf_regels(d, rapport);
  EXPECT_THAT(v, HasSubstr("PDF met tekst: "));
  EXPECT_THAT(v, HasSubstr(" 0 pagina's zonder tekst\r\n"));
  EXPECT_THAT(v, HasSubstr("Gemeente Utrecht"));
  EXPECT_THAT(v, HasSubstr("Afbeelding opgeslagen: " + pad_tekst(rapport) + ".png\r\n"));
  EXPECT_THAT(v, Not(HasSubstr("FOUT:")));
  EXPECT_TRUE(is_bestand(pad(pad_tekst(rapport) + ".pdf")));
  EXPECT_TRUE(is_bestand(pad(pad_tekst(rapport) + ".png")));
  EXPECT_EQ(proef_pdf_regels(Document{}, rapport), "");
}

}  // namespace

namespace {

std::string hex_titel(std::string_view titel) {
  std::string uit = "FEFF";
  char buf[8];
  for (char16_t e : utf8::naar_utf16(titel)) {
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(e));
    uit += buf;
  }
  return uit;
}

// The title: the first line of the first page with more than two letters
// (trimmed, at most 80 characters), else the file name without extension.
TEST_F(PdfSchrijven, Titel) {
  const std::string lang(90, 'x');
  struct Geval {
    const char* naam;
    std::vector<std::vector<OcrRegel>> regels;
    std::string titel;
  } gevallen[] = {
      {"brief.pdf", {{regel("ab 12", 0, 0, 10, 10), regel("  Gemeente  ", 0, 0, 10, 10)}}, "Gemeente"},
      {"brief.pdf", {{regel("ab 12", 0, 0, 10, 10)}, {regel("Tweede blad", 0, 0, 10, 10)}}, "brief"},
      {"caf\xC3\xA9.pdf", {{regel("\xC3\xA9\xC3\xA9\xC3\xA9", 0, 0, 10, 10)}}, "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"lang.pdf", {{regel(lang, 0, 0, 10, 10)}}, std::string(80, 'x')},
      {"a.b.pdf", {}, "a.b"},
      {".verborgen", {}, ".verborgen"},
      {"zonder", {}, "zonder"},
  };
  for (const auto& g : gevallen) {
    std::string pdf = schrijf(g.naam, {}, g.regels);
    EXPECT_THAT(pdf, HasSubstr("/Title <" + hex_titel(g.titel) + ">")) << g.naam;
  }
}

// Writing the file into a folder that does not exist gives the system's text.
TEST_F(PdfSchrijven, SchrijffoutGeeftDeSysteemtekst) {
  auto r = maak_pdf(gegevens_.map() / "bestaat-niet" / "x.pdf", {wit(10, 10)}, {}, {});
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error(), HasSubstr("(os error "));
}

}  // namespace

namespace {

// The read-back line counts every word of the text and shows the first 25.
TEST_F(PdfSchrijven, ProefregelsTonenDeEerste25Woorden) {
  std::string zin;
  std::vector<std::string> alle = woorden(tekst_met("PaginaVan", {"1", "1"}));
  for (int i = 1; i <= 30; ++i) {
    const std::string w = "woord" + std::to_string(i);
    zin += (i > 1 ? " " : "") + w;
    alle.push_back(w);
  }
  // A box as wide as the text asks for (scaling 100): the read-back then
  // does not depend on how the reader copes with squeezed text.
  Document d;
  d.beelden = {pak_in(wit(4000, 400))};
  d.ocr_regels = {{regel(zin, 20, 100, 40 * 0.85f * 0.5f * static_cast<float>(zin.size()), 40)}};
  std::string eerste;
  for (std::size_t i = 0; i < 25; ++i) eerste += (i ? " " : "") + alle[i];
  std::string v = proef_pdf_regels(d, gegevens_.map() / "lezen.txt");
  EXPECT_THAT(v, StartsWith("PDF met tekst: " + std::to_string(alle.size()) +
                            " woorden, 0 pagina's zonder tekst\r\nPDF-tekst: " + eerste + "\r\n"));
}

}  // namespace
