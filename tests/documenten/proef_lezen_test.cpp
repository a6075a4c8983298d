// "--proef-lezen": the report of one document read in this process, and on
// PDF files run by the program itself: the report with its byte-order mark,
// the exit code, the files beside the report and the logbook.
#include <gmock/gmock.h>

#include "documenten/beeld.h"
#include "documenten/pdf_schrijver.h"
#include "documenten/proef_lezen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

const std::string BOM = "\xEF\xBB\xBF";

fs::path fixture(const char* map, const char* naam) { return bronmap() / "tests" / map / "fixtures" / naam; }

struct Uitkomst {
  std::optional<int> code;
  std::string verslag;
  std::string logboek;
};

Uitkomst proef_lezen(const TijdelijkeGegevensmap& t, const fs::path& document) {
  Uitkomst u;
  u.code = draai_programma({"--proef-lezen", pad_tekst(document), "r.txt"}, t.map(), 300);
  u.verslag = lees_bestand(t.map() / "r.txt").value_or("");
  u.logboek = lees_bestand(t.gegevens() / "logboek.txt").value_or("");
  return u;
}

std::size_t tel(const std::string& tekst, const std::string& wat) {
  std::size_t n = 0;
  for (auto p = tekst.find(wat); p != std::string::npos; p = tekst.find(wat, p + 1)) ++n;
  return n;
}

// The interface language of this process, put back afterwards: the program
// run by the tests below chooses its own, and they compare with this one.
struct Taal {
  bool vorige = taal_engels();
  explicit Taal(bool engels) { zet_taal_engels(engels); }
  ~Taal() { zet_taal_engels(vorige); }
};

TEST(ProefLezen, Verslag) {
  Taal engels(true);
  TijdelijkeGegevensmap map;
  const fs::path rapport = map.map() / "lezen.txt";
  auto v = verslag_lezen(fixture("documenten", "dias.pptx"), rapport);
  EXPECT_TRUE(v.starts_with("Bestand: dias.pptx\r\nPagina's: 0\r\nZonder tekst: []\r\nInvulvelden: 0\r\nAfbeeldingen: 0\r\n"
                            "Kop: Slide 1 (0-7)\r\nKop: Slide 2 ("))
      << v;
  EXPECT_EQ(v.find("FOUT:"), std::string::npos);
  EXPECT_NE(v.find("\r\n----\r\nSlide 1\r\n\r\nWelkom\r\n"), std::string::npos);
  EXPECT_EQ(verslag_lezen(fixture("documenten", "versleuteld.doc"), rapport), "FOUT: " + tekst("LezenWordWachtwoord"));
  // A document without page images leaves no files beside the report.
  EXPECT_FALSE(fs::exists(pad(pad_tekst(rapport) + ".pdf")));
  EXPECT_FALSE(fs::exists(pad(pad_tekst(rapport) + ".png")));
}

// The check of the headings walks the text instead of converting it whole,
// and judges every heading as a comparison with the whole text in UTF-16.
TEST(ProefLezen, KoppenOpHunPlaats) {
  auto zoals_heel = [](const Document& d) {
    const std::u16string t = utf8::naar_utf16(d.tekst);
    std::string uit;
    for (const auto& k : d.koppen)
      if (!(k.begin <= k.eind && k.eind <= t.size() &&
            utf8::uit_utf16(std::u16string_view(t).substr(k.begin, k.eind - k.begin)) == k.titel))
        uit += "FOUT: kop '" + k.titel + "' staat niet op zijn plaats\r\n";
    return uit;
  };
  // "Een" at 0-3, "caf\u00e9" at 5-9, the laughing face at 11-13 (a pair),
  // "\u20ac" at 13-14, "na" after an invalid byte at 17-19.
  const std::string tekst = "Een\r\ncaf\xC3\xA9\r\n\xF0\x9F\x98\x80\xE2\x82\xAC\r\n\xFFna";
  struct Geval {
    std::vector<Kop> koppen;
    std::size_t fouten;
  };
  const Geval gevallen[] = {
      {{{"Een", 0, 3}, {"caf\xC3\xA9", 5, 9}, {"\xE2\x82\xAC", 13, 14}, {"na", 17, 19}}, 0},
      // Out of order: the walk starts again.
      {{{"na", 17, 19}, {"Een", 0, 3}, {"\xF0\x9F\x98\x80", 11, 13}, {"caf\xC3\xA9", 5, 9}}, 0},
      {{{"\xEF\xBF\xBD" "na", 16, 19}, {"", 19, 19}, {"", 0, 0}}, 0},
      // Half a pair reads as U+FFFD, as in the whole text.
      {{{"\xEF\xBF\xBD", 11, 12}, {"\xEF\xBF\xBD\xE2\x82\xAC", 12, 14}}, 0},
      // Wrong places: shifted, past the end, backwards.
      {{{"Een", 1, 4}, {"na", 18, 20}, {"na", 19, 17}, {"x", 40, 41}}, 4},
  };
  for (const auto& g : gevallen) {
    Document d;
    d.tekst = tekst;
    d.koppen = g.koppen;
    const std::string uit = verkeerde_koppen(d);
    EXPECT_EQ(uit, zoals_heel(d));
    EXPECT_EQ(tel(uit, "FOUT:"), g.fouten) << uit;
  }
  // Long ASCII runs are passed over eight bytes at a time: up to a heading
  // that starts within eight, across a character of two bytes and past a
  // pair. "Kop" at 33-36, the face at 38-40, "Z" at 48-49.
  Document lang;
  lang.tekst = std::string(21, 'a') + "\xC3\xA9" + std::string(9, 'b') + "\r\nKop\r\n\xF0\x9F\x98\x80" +
               std::string(8, 'c') + "Z";
  lang.koppen = {{"a", 7, 8}, {"b", 30, 31}, {"Kop", 33, 36}, {"Z", 48, 49}, {"Kop", 32, 35}, {"c", 39, 40}};
  const std::string uit = verkeerde_koppen(lang);
  EXPECT_EQ(uit, zoals_heel(lang));
  EXPECT_EQ(tel(uit, "FOUT:"), 2u) << uit;
}

// Files that cannot be read give a report of one failure text and exit code 1.
TEST(ProefLezenPdf, OnleesbareBestanden) {
  struct Geval {
    fs::path document;
    std::string fout;
    std::size_t logregels;  // "PDF openen: " lines
  } gevallen[] = {
      {fixture("pdfmotor", "wachtwoord.pdf"), tekst("LezenWachtwoord"), 0},
      {fixture("documenten", "pdf/x.pdf"), tekst("LezenKapot"), 1},
  };
  for (const auto& g : gevallen) {
    TijdelijkeGegevensmap t;
    Uitkomst u = proef_lezen(t, g.document);
    EXPECT_EQ(u.code, 1) << pad_tekst(g.document);
    EXPECT_EQ(u.verslag, BOM + "FOUT: " + g.fout);
    EXPECT_EQ(tel(u.logboek, "PDF openen: "), g.logregels) << u.logboek;
    EXPECT_FALSE(fs::exists(t.map() / "r.txt.pdf"));
  }
}

// Text PDFs: counts, headings whose offsets select their text, and the
// text after "----"; no page images, so no PDF or picture lines or files.
TEST(ProefLezenPdf, TekstPdfs) {
  TijdelijkeGegevensmap t;
  // A page image of the program's own writer with a hidden text layer.
  const fs::path eigen = t.map() / "eigen.pdf";
  OcrRegel regel;
  regel.tekst = "Gemeente Utrecht verzonden";
  regel.x = 100;
  regel.y = 200;
  regel.breedte = 800;
  regel.hoogte = 50;
  auto gemaakt = maak_pdf(eigen, {*wit_beeld(1190, 1684)}, {{regel}}, {});
  ASSERT_TRUE(gemaakt) << gemaakt.error();

  struct Geval {
    fs::path document;
    std::string begin;
    std::vector<std::string> inhoud;
  } gevallen[] = {
      {fixture("pdfmotor", "tekst.pdf"),
       "Bestand: tekst.pdf\r\nPagina's: 2\r\nZonder tekst: []\r\nInvulvelden: 0\r\nAfbeeldingen: 0\r\n"
       "Kop: Inleiding van het verslag (",
       {"\r\nKop: Vette kop van dertig tekens (", "\r\n----\r\n" + tekst_met("PaginaVan", {"1", "2"}),
        "met informatie over het werk", tekst_met("PaginaVan", {"2", "2"})}},
      // Encrypted with an empty user password: opens without asking.
      {fixture("pdfmotor", "aes128.pdf"), "Bestand: aes128.pdf\r\n", {"Kop: Inleiding van het verslag ("}},
      {eigen, "Bestand: eigen.pdf\r\nPagina's: 1\r\nZonder tekst: []\r\nInvulvelden: 0\r\nAfbeeldingen: 0\r\n----\r\n",
       {"Gemeente Utrecht verzonden"}},
  };
  for (const auto& g : gevallen) {
    Uitkomst u = proef_lezen(t, g.document);
    EXPECT_EQ(u.code, 0) << u.verslag;
    EXPECT_THAT(u.verslag, StartsWith(BOM + g.begin));
    for (const auto& s : g.inhoud) EXPECT_THAT(u.verslag, HasSubstr(s));
    EXPECT_THAT(u.verslag, Not(HasSubstr("FOUT:")));
    EXPECT_THAT(u.verslag, Not(HasSubstr("PDF met tekst")));
    EXPECT_FALSE(fs::exists(t.map() / "r.txt.pdf"));
    EXPECT_FALSE(fs::exists(t.map() / "r.txt.png"));
  }
}

// A scan saved by the program's own writer without a text layer: its page is
// recognised, and the page image makes the trip through the PDF writer and
// the image writer, reported before "----".
TEST(ProefLezenPdf, ScanVanDeEigenSchrijver) {
  TijdelijkeGegevensmap t;
  auto beelden = laad_beeld(fixture("documenten", "ocr/brief.png"));
  ASSERT_TRUE(beelden) << beelden.error();
  const fs::path scan = t.map() / "scan.pdf";
  auto gemaakt = maak_pdf(scan, *beelden, {}, {});
  ASSERT_TRUE(gemaakt) << gemaakt.error();

  Uitkomst u = proef_lezen(t, scan);
  EXPECT_THAT(u.verslag, StartsWith(BOM + "Bestand: scan.pdf\r\nPagina's: 1\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nAfbeeldingen: 1\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nPDF met tekst: "));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nPDF-tekst: "));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nAfbeelding opgeslagen: r.txt.png\r\n----\r\n"));
  EXPECT_TRUE(fs::exists(t.map() / "r.txt.pdf"));
  auto png = laad_beeld(t.map() / "r.txt.png");
  ASSERT_TRUE(png) << png.error();
  // The page as rendered for recognition: an A4 page at 300 dpi.
  ASSERT_EQ(png->size(), 1u);
  EXPECT_EQ((*png)[0].breedte, 2479u);
#ifndef _WIN32
  // Tesseract reads the letter; Wine has no recognition engine.
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, HasSubstr("Kop: Aanslag belasting ("));
  // The written PDF's text layer reads back.
  EXPECT_THAT(u.verslag, HasSubstr(" 0 pagina's zonder tekst\r\nPDF-tekst: "));
#endif
}

}  // namespace

namespace {

// A document whose own text holds "FOUT:" fails the mode although every
// check passed.
TEST(ProefLezenPdf, FoutInDeEigenTekst) {
  TijdelijkeGegevensmap t;
  const fs::path pdf = t.map() / "fout.pdf";
  OcrRegel regel;
  regel.tekst = "FOUT: dit staat gewoon in de brief";
  regel.x = 100;
  regel.y = 200;
  regel.breedte = 900;
  regel.hoogte = 50;
  ASSERT_TRUE(maak_pdf(pdf, {*wit_beeld(1190, 1684)}, {{regel}}, {}));
  Uitkomst u = proef_lezen(t, pdf);
  EXPECT_EQ(u.code, 1);
  const auto streep = u.verslag.find("\r\n----\r\n");
  ASSERT_NE(streep, std::string::npos) << u.verslag;
  EXPECT_EQ(u.verslag.substr(0, streep).find("FOUT:"), std::string::npos) << u.verslag;
  EXPECT_THAT(u.verslag.substr(streep), HasSubstr("FOUT: dit staat gewoon in de brief"));
}

}  // namespace

// A picture with a payment QR code and an EAN-13 (the code reader is plugged
// in at start-up): a heading, a description and a notice for each code.
TEST(ProefLezenCodes, BetaalcodeEnStreepjescodeOpEenPng) {
  TijdelijkeGegevensmap t;
  Uitkomst u = proef_lezen(t, fixture("codes", "betaal_en_ean.png"));
  EXPECT_EQ(u.code, 0);
  for (const char* regel :
       {"Melding: Er staat een betaal-QR-code op pagina 1: 12,50 euro aan Gemeente Utrecht. Druk op Ctrl+Q om de "
        "gegevens te kopi\xC3\xABren.\r\n",
        "Melding: Er staat een streepjescode op pagina 1. Druk op Ctrl+Q om hem te gebruiken.\r\n",
        "Kop: Gevonden: QR-code (", "Kop: Gevonden: streepjescode (",
        "\r\nGevonden: QR-code\r\n\r\nDit is een betaalverzoek (scan en betaal).\r\nAan: Gemeente Utrecht\r\n"
        "Bedrag: 12,50 euro\r\nRekeningnummer (IBAN): NL44RABO0123456789\r\nOmschrijving: Aanslag 2026\r\n\r\n",
        "\r\nGevonden: streepjescode\r\n\r\nNummer: 8710398500403"})
    EXPECT_THAT(u.verslag, HasSubstr(regel));
}

// A PDF page of text with a Micro QR code on it: the code gets its notice,
// heading and text like any QR code.
TEST(ProefLezenCodes, MicroQrOpEenPdfPagina) {
  TijdelijkeGegevensmap t;
  Uitkomst u = proef_lezen(t, fixture("documenten", "codepdf/microqr_beeld.pdf"));
  EXPECT_EQ(u.code, 0) << u.verslag;
  for (const char* regel : {"Melding: Er staat een QR-code op pagina 1. Druk op Ctrl+Q om hem te gebruiken.\r\n",
                            "Kop: Gevonden: QR-code (", "R-4711 10uF"})
    EXPECT_THAT(u.verslag, HasSubstr(regel));
}

// A PDF page with a GS1 DataBar drawn on it gives the notice of a barcode.
TEST(ProefLezenCodes, DataBarOpEenPdfPagina) {
  TijdelijkeGegevensmap t;
  Uitkomst u = proef_lezen(t, fixture("documenten", "codepdf/databar_beeld.pdf"));
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, HasSubstr("Melding: Er staat een streepjescode op pagina 1. Druk op Ctrl+Q om hem te gebruiken.\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("0109501101530003"));
}

namespace {

// A text letter with an amount, an account, a reference, a deadline and a
// telephone number gets the "Gegevens:" line after the counts, in Dutch; a
// text without any detail gets none.
TEST(ProefLezenTekst, GegevensRegel) {
  TijdelijkeGegevensmap t;
  const fs::path brief = t.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief,
                              "Gemeente Utrecht\n"
                              "Te betalen: € 45,00 op rekening NL91 ABNA 0417 1643 00.\n"
                              "Betalingskenmerk: 1234 5678 9012 3456\n"
                              "Betaal uiterlijk 1 april 2026.\n"
                              "Vragen? Bel 030 - 286 00 00.\n"));
  Uitkomst u = proef_lezen(t, brief);
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag,
              StartsWith(BOM +
                         "Bestand: brief.txt\r\nPagina's: 0\r\nZonder tekst: []\r\nInvulvelden: 0\r\nAfbeeldingen: 0\r\n"
                         "Gegevens: Bedrag: 45,00 euro / Rekeningnummer (IBAN): NL91 ABNA 0417 1643 00 / "
                         "Betalingskenmerk of omschrijving: 1234 5678 9012 3456 / Datum: 1 april 2026. In de tekst: "
                         "Betaal uiterlijk 1 april 2026. / Telefoonnummer: 030 - 286 00 00\r\n----\r\nGemeente Utrecht\r\n"));

  const fs::path leeg = t.map() / "leeg.txt";
  ASSERT_TRUE(schrijf_bestand(leeg, "Beste lezer,\nTot ziens.\n"));
  u = proef_lezen(t, leeg);
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, StartsWith(BOM + "Bestand: leeg.txt\r\nPagina's: 0\r\nZonder tekst: []\r\nInvulvelden: 0\r\n"
                                          "Afbeeldingen: 0\r\n----\r\nBeste lezer,"));
  EXPECT_THAT(u.verslag, Not(HasSubstr("Gegevens:")));
}

}  // namespace
