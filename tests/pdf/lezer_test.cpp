// The PDF reader on the engine's fixtures and on pages of lines.
#include <gmock/gmock.h>

#include "documenten/lezen.h"
#include "documenten/ocr.h"
#include "documenten/pdf_lezer.h"
#include "documenten/pdfium.h"
#include "kern/logboek.h"
#include "kern/utf8.h"
#include "kern/teksten.h"
#include "tests/pdf/pdf_hulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

fs::path eigen_fixture(const char* naam) { return pad(std::string(PDF_EIGEN_FIXTURES) + "/" + naam); }

using PdfLezen = PdfTest;

std::vector<std::string> koptitels(const Document& d) {
  std::vector<std::string> uit;
  for (const auto& k : d.koppen) uit.push_back(k.titel);
  return uit;
}

TEST_F(PdfLezen, KoppenAlineasEnPaginas) {
  auto d = open_document(pdf_fixture("tekst.pdf"), nullptr, negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->titel, "tekst.pdf");
  EXPECT_EQ(d->paginabegin.size(), 2u);
  EXPECT_TRUE(d->paginas_zonder_tekst.empty());
  EXPECT_THAT(koptitels(*d), testing::ElementsAre("Inleiding van het verslag", "Vette kop van dertig tekens"));
  // The word broken at the line end is joined again.
  EXPECT_THAT(d->tekst, HasSubstr("met informatie over het werk"));
  EXPECT_THAT(d->tekst, HasSubstr("Tweede pagina"));
  // Every heading selects its own text.
  const std::u16string t16 = utf8::naar_utf16(d->tekst);
  for (const auto& k : d->koppen)
    EXPECT_EQ(utf8::uit_utf16(std::u16string_view(t16).substr(k.begin, k.eind - k.begin)), k.titel);
}

TEST_F(PdfLezen, VersleuteldMetLeegWachtwoordEnFormuliervelden) {
  auto aes = open_document(pdf_fixture("aes128.pdf"), nullptr, negeer_voortgang);
  ASSERT_TRUE(aes) << aes.error();
  EXPECT_THAT(aes->tekst, HasSubstr("Inleiding van het verslag"));
  auto formulier = open_document(pdf_fixture("formulier.pdf"), nullptr, negeer_voortgang);
  ASSERT_TRUE(formulier) << formulier.error();
  EXPECT_EQ(formulier->invulvelden, 8u);
}

TEST_F(PdfLezen, Fouten) {
  struct Geval {
    fs::path pad;
    std::string fout;
    bool gelogd;
  } gevallen[] = {
      {pdf_fixture("wachtwoord.pdf"), tekst("LezenWachtwoord"), false},
      {pdf_fixture("geen.pdf"), tekst("LezenKapot"), true},
      {eigen_fixture("x.pdf"), tekst("LezenKapot"), true},
      {gegevens_.map() / "bestaat-niet.pdf", tekst("LezenKapot"), true},
  };
  for (const auto& g : gevallen) {
    const std::size_t voor = logboek_tekst().size();
    auto d = open_document(g.pad, nullptr, negeer_voortgang);
    ASSERT_FALSE(d) << pad_tekst(g.pad);
    EXPECT_EQ(d.error(), g.fout) << pad_tekst(g.pad);
    const std::string nieuw = logboek_tekst().substr(std::min(voor, logboek_tekst().size()));
    EXPECT_EQ(nieuw.find("PDF openen: ") != std::string::npos, g.gelogd) << pad_tekst(g.pad) << nieuw;
  }
}

// A page that cannot be loaded does not end the reading: it counts as a page
// without text and the pages after it are still read.
PdfBinding echte;
FPDF_PAGE laad_behalve_de_tweede(FPDF_DOCUMENT doc, int index) {
  return index == 1 ? nullptr : echte.FPDF_LoadPage(doc, index);
}

TEST_F(PdfLezen, GaatDoorNaEenKapottePagina) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  echte = **binding;
  PdfBinding kapot = echte;
  kapot.FPDF_LoadPage = laad_behalve_de_tweede;
  auto d = lees_pdf_met(kapot, eigen_fixture("drie_paginas.pdf"), "drie_paginas.pdf", nullptr, negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_THAT(d->tekst, HasSubstr("Eerste pagina"));
  EXPECT_THAT(d->tekst, Not(HasSubstr("Tweede pagina")));
  EXPECT_THAT(d->tekst, HasSubstr("Derde pagina"));
  EXPECT_EQ(d->paginabegin.size(), 3u);
  EXPECT_EQ(d->paginas_zonder_tekst, std::vector<std::uint64_t>{2});
  EXPECT_THAT(d->tekst, HasSubstr(tekst("LezenPaginaZonderTekst")));
}

// A page without a text layer is rendered and recognised like a scan.
std::vector<Beeld> herkende_beelden;
void neem_op(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t, ScanInhoud) {
  herkende_beelden.push_back(beeld);
  voeg_alinea_toe(bouwer, "herkend");
}
std::vector<std::string> meldingen;
void onthoud(void*, std::string t) { meldingen.push_back(std::move(t)); }

TEST_F(PdfLezen, PaginaZonderTekstGaatNaarDeHerkenning) {
  herkende_beelden.clear();
  meldingen.clear();
  zet_paginaherkenner(neem_op);
  auto d = open_document(pdf_fixture("scan.pdf"), nullptr, onthoud);
  zet_paginaherkenner(nullptr);
  ASSERT_TRUE(d) << d.error();
  ASSERT_EQ(herkende_beelden.size(), 1u);
  // A page of 100 points at 300 dpi is raised to the smallest width, 800.
  const Beeld& b = herkende_beelden[0];
  ASSERT_EQ(b.breedte, 800u);
  ASSERT_EQ(b.hoogte, 800u);
  ASSERT_EQ(b.pixels.size(), 800u * 800u * 4u);
  auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &b.pixels[(std::size_t{y} * 800 + x) * 4]; };
  // White, opaque background; the black box of the scan 16 points from the top left.
  EXPECT_EQ(std::vector<std::uint8_t>(pixel(799, 799), pixel(799, 799) + 4), std::vector<std::uint8_t>(4, 255));
  EXPECT_LT(pixel(128, 128)[0], 64);
  EXPECT_EQ(pixel(128, 128)[3], 255);
  EXPECT_THAT(meldingen, testing::Contains(tekst_met("OcrBezig", {"1", "1"})));
  EXPECT_THAT(d->tekst, HasSubstr("herkend"));
}

PdfRegel r(std::string tekst, float grootte, float boven, float rechts = 500, float vet = 0) {
  return {std::move(tekst), grootte, vet, boven, boven - grootte, rechts};
}

std::string pagina_tekst(const std::vector<PdfRegel>& regels, float drempel = 14.16f) {
  DocumentBouwer b = nieuw_document("t");
  schrijf_pdf_pagina(b, regels, drempel);
  return document_klaar(std::move(b)).tekst;  // ends with one CR LF
}

TEST(PdfPagina, RegelsWordenAlineasEnKoppen) {
  struct Geval {
    const char* wat;
    std::vector<PdfRegel> regels;
    std::string tekst;
  } gevallen[] = {
      {"afbreking hersteld", {r("een woord afge-", 12, 700), r("broken hier", 12, 688)}, "een woord afgebroken hier"},
      {"hoofdletter na streepje blijft", {r("Noord-", 12, 700), r("Holland", 12, 688)}, "Noord- Holland"},
      {"korte regel houdt de regelovergang", {r("Straat 1", 12, 700, 200), r("1234 AB Stad", 12, 688, 500)},
       "Straat 1\r\n1234 AB Stad"},
      {"ruimte begint een alinea", {r("Eerste", 12, 700), r("Tweede", 12, 650)}, "Eerste\r\n\r\nTweede"},
      {"grote letter is een kop", {r("Kop", 18, 700), r("Tekst", 12, 680)}, "Kop\r\n\r\nTekst"},
      {"vette regel met dubbele punt is geen kop",
       {r("Naam:", 12, 700, 500, 1), r("Jan", 12, 650)}, "Naam:\r\n\r\nJan"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(pagina_tekst(g.regels), g.tekst + "\r\n") << g.wat;
}

TEST(PdfPagina, VetteRegelMetRuimteIsEenKop) {
  DocumentBouwer b = nieuw_document("t");
  schrijf_pdf_pagina(b, {r("Vet", 12, 700, 500, 1), r("Tekst", 12, 650)}, 14.16f);
  Document d = document_klaar(std::move(b));
  EXPECT_THAT(koptitels(d), testing::ElementsAre("Vet"));
}

TEST(PdfPagina, Kopdrempel) {
  EXPECT_FLOAT_EQ(kopdrempel({}), 12.98f);
  // Body size is the rounded size that carries the most text; on a tie the later one.
  EXPECT_FLOAT_EQ(kopdrempel({{r("abcd", 10.2f, 0), r("efgh", 12.1f, 0)}}), 12.0f * 1.18f);
  EXPECT_FLOAT_EQ(kopdrempel({{r("abcdefgh", 10.2f, 0)}, {r("ab", 12.1f, 0)}}), 10.0f * 1.18f);
  EXPECT_FLOAT_EQ(kopdrempel({{r("a", 10.75f, 0)}}), 11.0f * 1.18f);
}

}  // namespace

#include "documenten/proef_lezen.h"

namespace {

// The reading self-test's report on PDF input.
TEST_F(PdfLezen, ProefVerslagen) {
  const fs::path rapport = gegevens_.map() / "lezen.txt";
  std::string tekst_pdf = verslag_lezen(pdf_fixture("tekst.pdf"), rapport);
  EXPECT_THAT(tekst_pdf, testing::StartsWith("Bestand: tekst.pdf\r\nPagina's: 2\r\nZonder tekst: []\r\n"));
  EXPECT_THAT(tekst_pdf, HasSubstr("Kop: Inleiding van het verslag ("));
  EXPECT_THAT(tekst_pdf, Not(HasSubstr("FOUT:")));
  EXPECT_THAT(tekst_pdf, Not(HasSubstr("PDF met tekst")));
  EXPECT_EQ(verslag_lezen(pdf_fixture("wachtwoord.pdf"), rapport), "FOUT: " + tekst("LezenWachtwoord"));
  EXPECT_EQ(verslag_lezen(eigen_fixture("x.pdf"), rapport), "FOUT: " + tekst("LezenKapot"));
  EXPECT_FALSE(is_bestand(pad(pad_tekst(rapport) + ".pdf")));
}

// Recognition that keeps the page image with one line and a heading.
void herken_met_beeld(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud) {
  voeg_kop_toe(b, "Herkende kop");
  voeg_alinea_toe(b, "Herkende regel");
  b.beelden.push_back(beeld);
  b.beeldpaginas.push_back(pagina);
  OcrRegel r;
  r.tekst = "Herkende regel";
  r.x = 100;
  r.y = 200;
  r.breedte = 600;
  r.hoogte = 40;
  b.ocr_regels.push_back({r});
}

// A scanned page: the trip through the PDF writer and back, and the saved
// picture, come after the headings and before the document's text.
TEST_F(PdfLezen, ProefVerslagVanEenScan) {
  zet_paginaherkenner(herken_met_beeld);
  const fs::path rapport = gegevens_.map() / "lezen.txt";
  std::string v = verslag_lezen(pdf_fixture("scan.pdf"), rapport);
  zet_paginaherkenner(nullptr);
  const std::string pdf_pad = pad_tekst(rapport) + ".pdf", png_pad = pad_tekst(rapport) + ".png";
  EXPECT_THAT(v, HasSubstr("Afbeeldingen: 1\r\n"));
  EXPECT_THAT(v, HasSubstr("Kop: Herkende kop ("));
  // The written PDF has its text layer, so reading it back needs no recognition.
  const std::string pagina = tekst_met("PaginaVan", {"1", "1"});
  const auto woorden = std::count(pagina.begin(), pagina.end(), ' ') + 3;
  EXPECT_THAT(v, HasSubstr(")\r\nPDF met tekst: " + std::to_string(woorden) +
                           " woorden, 0 pagina's zonder tekst\r\nPDF-tekst: " + pagina + " Herkende regel\r\n"
                           "Afbeelding opgeslagen: " + png_pad + "\r\n----\r\n"));
  EXPECT_THAT(v, Not(HasSubstr("FOUT:")));
  EXPECT_TRUE(is_bestand(pad(pdf_pad)));
  auto png = laad_beeld(pad(png_pad));
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(png->size(), 1u);
}

}  // namespace
