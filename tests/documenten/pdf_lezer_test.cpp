// The PDF reader on the engine's fixtures and on pages of lines.
#include <gmock/gmock.h>

#include "documenten/formaten.h"
#include "documenten/lezen.h"
#include "documenten/ocr.h"
#include "documenten/pdf_lezer.h"
#include "documenten/pagina_herkenning.h"
#include "documenten/pdfium.h"
#include "kern/logboek.h"
#include "kern/utf8.h"
#include "kern/teksten.h"
#include "tests/documenten/pdf_hulp.h"
#include "tests/hulp/testhulp.h"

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
  // A file that cannot be read is not called damaged: the system says why.
  const std::string systeem = "os error";
  fs::create_directory(gegevens_.map() / "map.pdf");
  struct Geval {
    fs::path pad;
    std::string fout;  // or systeem: the system's description
    bool gelogd;
  } gevallen[] = {
      {pdf_fixture("wachtwoord.pdf"), tekst("LezenWachtwoord"), false},
      {pdf_fixture("geen.pdf"), tekst("LezenKapot"), true},
      {eigen_fixture("x.pdf"), tekst("LezenKapot"), true},
      {gegevens_.map() / "bestaat-niet.pdf", systeem, true},
      {gegevens_.map() / "map.pdf", systeem, true},
  };
  for (const auto& g : gevallen) {
    const std::size_t voor = logboek_tekst().size();
    auto d = open_document(g.pad, nullptr, negeer_voortgang);
    ASSERT_FALSE(d) << pad_tekst(g.pad);
    if (g.fout == systeem) {
      EXPECT_THAT(d.error(), HasSubstr(systeem)) << pad_tekst(g.pad);
    } else {
      EXPECT_EQ(d.error(), g.fout) << pad_tekst(g.pad);
    }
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

// A PDF of 200 x 200 point pages with these content streams.
std::string pdf_met_paginas(const std::vector<std::string>& inhouden) {
  std::vector<std::string> objecten{"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kinderen;
  for (std::size_t i = 0; i < inhouden.size(); ++i) {
    std::size_t pagina = objecten.size() + 1;
    kinderen += std::to_string(pagina) + " 0 R ";
    objecten.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                       std::to_string(pagina + 1) + " 0 R >>");
    objecten.push_back("<< /Length " + std::to_string(inhouden[i].size()) + " >>\nstream\n" + inhouden[i] +
                       "\nendstream");
  }
  objecten[1] = "<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(inhouden.size()) + " >>";
  std::string uit = "%PDF-1.7\n";
  std::vector<std::size_t> posities;
  for (std::size_t i = 0; i < objecten.size(); ++i) {
    posities.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n" + objecten[i] + "\nendobj\n";
  }
  std::size_t xref = uit.size();
  uit += "xref\n0 " + std::to_string(objecten.size() + 1) + "\n0000000000 65535 f\r\n";
  for (std::size_t p : posities) {
    char regel[24];
    std::snprintf(regel, sizeof regel, "%010zu 00000 n\r\n", p);
    uit += regel;
  }
  return uit + "trailer\n<< /Size " + std::to_string(objecten.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

// A page without ink (nothing on it, white paint, one flat colour) is a page
// without text at once: it never goes to the recognition. A page with a mark
// on it still does.
TEST_F(PdfLezen, LegePaginaGaatNietNaarDeHerkenning) {
  herkende_beelden.clear();
  fs::path bestand = gegevens_.map() / "leeg.pdf";
  ASSERT_TRUE(schrijf_bestand(bestand, pdf_met_paginas({"", "1 g 0 0 200 200 re f", "0.9 0.9 0.85 rg 0 0 200 200 re f",
                                                         "0 g 90 90 4 4 re f"})));
  zet_paginaherkenner(neem_op);
  auto d = open_document(bestand, nullptr, negeer_voortgang);
  zet_paginaherkenner(nullptr);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(herkende_beelden.size(), 1u);
  EXPECT_EQ(d->paginas_zonder_tekst, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(d->paginabegin.size(), 4u);
  EXPECT_THAT(d->tekst, HasSubstr(tekst("OcrNiets")));
  EXPECT_THAT(d->tekst, HasSubstr("herkend"));
  EXPECT_TRUE(d->beelden.empty());
}

// A page whose only picture cannot be decoded (a filter nobody knows) draws
// white, yet is no blank page: the notice says it holds a picture that cannot
// be read. A white picture that does decode is a blank page as before.
TEST_F(PdfLezen, OnleesbaarBeeldIsGeenLegePagina) {
  herkende_beelden.clear();
  fs::path bestand = gegevens_.map() / "onleesbaar.pdf";
  const std::string onbekend = "q 100 0 0 100 50 50 cm BI /W 2 /H 2 /BPC 8 /CS /G /F /OnbekendDecode ID \x01\x02\x03\x04 EI Q";
  const std::string wit = "q 100 0 0 100 50 50 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \xFF\xFF\xFF\xFF EI Q";
  ASSERT_TRUE(schrijf_bestand(bestand, pdf_met_paginas({onbekend, wit})));
  zet_paginaherkenner(neem_op);
  auto d = open_document(bestand, nullptr, negeer_voortgang);
  zet_paginaherkenner(nullptr);
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(herkende_beelden.empty());
  EXPECT_EQ(d->paginabegin.size(), 2u);
  EXPECT_EQ(d->paginas_zonder_tekst, (std::vector<std::uint64_t>{1, 2}));
  const std::size_t onleesbaar = d->tekst.find(tekst("LezenBeeldOnleesbaar"));
  const std::size_t niets = d->tekst.find(tekst("OcrNiets"));
  ASSERT_NE(onleesbaar, std::string::npos);
  ASSERT_NE(niets, std::string::npos);
  EXPECT_LT(onleesbaar, niets);  // page 1 the picture, page 2 blank
  EXPECT_EQ(d->tekst.find(tekst("LezenBeeldOnleesbaar"), onleesbaar + 1), std::string::npos);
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
      {"een streepje alleen wordt niet aangeplakt", {r("-", 12, 700), r("verder", 12, 688)}, "- verder"},
      {"streepje na een cijfer blijft", {r("nummer 12-", 12, 700), r("b hier", 12, 688)}, "nummer 12- b hier"},
      {"vette regel met ruimte maar als enige regel van de pagina is geen kop",
       {r("Alleen vet", 12, 700, 500, 1)}, "Alleen vet"},
      {"vier vijfde vet is niet vet", {r("Bijna vet", 12, 700, 500, 0.8f), r("Tekst", 12, 650)},
       "Bijna vet\r\n\r\nTekst"},
      {"grote regel van 151 tekens is geen kop", {r(std::string(151, 'a'), 18, 700), r("b hier", 12, 680)},
       std::string(151, 'a') + " b hier"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(pagina_tekst(g.regels), g.tekst + "\r\n") << g.wat;
    // Only the large line is a heading here.
    DocumentBouwer b = nieuw_document("t");
    schrijf_pdf_pagina(b, g.regels, 14.16f);
    const auto koppen = koptitels(document_klaar(std::move(b)));
    EXPECT_EQ(koppen, g.tekst.starts_with("Kop\r\n") ? std::vector<std::string>{"Kop"} : std::vector<std::string>{})
        << g.wat;
  }
}

TEST(PdfPagina, VetteRegelMetRuimteIsEenKop) {
  DocumentBouwer b = nieuw_document("t");
  schrijf_pdf_pagina(b, {r("Vet", 12, 700, 500, 1), r("Tekst", 12, 650)}, 14.16f);
  Document d = document_klaar(std::move(b));
  EXPECT_THAT(koptitels(d), testing::ElementsAre("Vet"));
}

// All text at 11 points: a 14 point line is a heading (11 x 1.18 = 12.98), a
// 12.5 point line is not.
TEST(PdfPagina, KopDoorGrootteTegenDeBroodtekst) {
  std::vector<PdfRegel> regels = {r("Twintig tekens lang.", 14, 700), r(std::string(200, 'x'), 11, 680),
                                  r("Iets groter maar geen kop", 12.5f, 660), r(std::string(200, 'y'), 11, 645)};
  const float drempel = kopdrempel({regels});
  EXPECT_FLOAT_EQ(drempel, 11.0f * 1.18f);
  DocumentBouwer b = nieuw_document("t");
  schrijf_pdf_pagina(b, regels, drempel);
  EXPECT_THAT(koptitels(document_klaar(std::move(b))), testing::ElementsAre("Twintig tekens lang."));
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
  b.beelden.push_back(pak_in(beeld));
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

#include "documenten/pdf_schrijver.h"

namespace {

// Pages with text: only the first 20 are rendered for the code search, at
// 150 dpi (a page of 595 points gives 1239 pixels); the renderings are not
// kept in the document.
std::vector<std::pair<std::uint64_t, std::uint32_t>> gezocht;  // page, width
void onthoud_code_zoektocht(DocumentBouwer&, const Beeld& beeld, std::uint64_t pagina) {
  gezocht.emplace_back(pagina, beeld.breedte);
}

// Recognition whose engine cannot start: the page and its image are kept
// as when reading fails, through the recogniser's own path.
void herken_zonder_motor(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  herken_pagina_met(b, beeld, pagina, inhoud, []() -> Resultaat<OcrMotor> { return Fout("geen motor"); });
}

// A scanned strip of an A4 page (grainy paper, a dark block): rendered at
// 300 dpi and kept in well under a byte for every two pixels, it comes back
// at the rendered size with the block where it was.
TEST_F(PdfLezen, GescandePaginaWordtKleinBewaard) {
  Beeld scan = *wit_beeld(1240, 400);
  std::uint32_t toestand = 11;
  for (std::size_t i = 0; i < scan.pixels.size(); i += 4) {
    const std::size_t x = i / 4 % 1240, y = i / 4 / 1240;
    toestand = toestand * 1664525u + 1013904223u;
    const bool blok = x >= 200 && x < 600 && y >= 100 && y < 200;
    const auto g = static_cast<std::uint8_t>(blok ? 20 : 236 + (toestand >> 28));
    scan.pixels[i] = scan.pixels[i + 1] = scan.pixels[i + 2] = g;
  }
  const fs::path p = gegevens_.map() / "scan.pdf";
  ASSERT_TRUE(maak_pdf(p, std::vector<Beeld>{scan}, {}, {}));
  zet_paginaherkenner(herken_zonder_motor);
  auto d = open_document(p, nullptr, negeer_voortgang);
  zet_paginaherkenner(nullptr);
  ASSERT_TRUE(d) << d.error();
  ASSERT_EQ(d->beelden.size(), 1u);
  const Paginabeeld& kept = d->beelden[0];
  const std::uint64_t pixels = std::uint64_t{kept.breedte} * kept.hoogte;
  EXPECT_EQ(kept.breedte, 2479u);
  EXPECT_NE(kept.vorm, Paginavorm::leeg);
  EXPECT_LT(kept.bytes.size(), pixels / 2);
  const Beeld terug = pak_uit(kept);
  ASSERT_EQ(terug.pixels.size(), pixels * 4);
  const auto grijs = [&](std::size_t x, std::size_t y) { return terug.pixels[(y * terug.breedte + x) * 4 + 1]; };
  EXPECT_LT(grijs(800, 300), 60);   // inside the block (twice the scan's scale)
  EXPECT_GT(grijs(100, 100), 200);  // paper
}

TEST_F(PdfLezen, CodesAlleenOpDeEersteTwintigPaginas) {
  // Short pages keep the renderings small. Each page's picture holds three
  // bars (a picture of one dot cannot hold a code) and differs by a pixel: a
  // picture already searched on an earlier page is not searched again.
  Beeld strepen = *wit_beeld(119, 20);
  for (std::uint32_t y = 0; y < strepen.hoogte; ++y)
    for (std::uint32_t x : {60u, 64u, 68u})
      for (int c = 0; c < 3; ++c) strepen.pixels[(y * strepen.breedte + x) * 4 + c] = 0;
  std::vector<Beeld> beelden(21, strepen);
  for (std::size_t i = 0; i < beelden.size(); ++i) beelden[i].pixels[i * 4] = 0;
  std::vector<std::vector<OcrRegel>> regels(21);
  for (auto& pagina : regels) {
    OcrRegel r;
    r.tekst = "Tekst op de pagina";
    r.x = 10;
    r.y = 5;
    r.breedte = 90;
    r.hoogte = 10;
    pagina.push_back(r);
  }
  const fs::path p = gegevens_.map() / "eenentwintig.pdf";
  ASSERT_TRUE(maak_pdf(p, beelden, regels, {}));
  gezocht.clear();
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  auto d = lees_pdf_met(**binding, p, "eenentwintig.pdf", nullptr, negeer_voortgang,
                        PdfCodezoeker{.kleur = onthoud_code_zoektocht, .grijs = nullptr});
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->paginabegin.size(), 21u);
  EXPECT_TRUE(d->beelden.empty());
  ASSERT_EQ(gezocht.size(), 20u);
  for (std::size_t i = 0; i < gezocht.size(); ++i) {
    EXPECT_EQ(gezocht[i].first, i + 1);
    EXPECT_EQ(gezocht[i].second, 1239u);
  }
}

// A page without text that cannot be rendered: its number is listed and the
// notice paragraph stands on the page; the progress text names the page.
FPDF_BITMAP geen_bitmap(int, int, int, void*, int) { return nullptr; }

TEST_F(PdfLezen, PaginaZonderTekstDieNietTeTekenenIs) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  PdfBinding zonder = **binding;
  zonder.FPDFBitmap_CreateEx = geen_bitmap;
  meldingen.clear();
  auto d = lees_pdf_met(zonder, pdf_fixture("scan.pdf"), "scan.pdf", nullptr, onthoud);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  EXPECT_TRUE(d->beelden.empty());
  EXPECT_THAT(d->tekst, HasSubstr(tekst_met("PaginaVan", {"1", "1"})));
  EXPECT_THAT(d->tekst, HasSubstr(tekst("LezenPaginaZonderTekst")));
  EXPECT_EQ(meldingen, std::vector<std::string>{tekst_met("OcrBezig", {"1", "1"})});
}

// A file over the limit of PDF files is turned down as too large without
// being read (the file is sparse: it takes no room on disk).
TEST_F(PdfLezen, BestandBovenDeGrens) {
  const fs::path groot = gegevens_.map() / "groot.pdf";
  ASSERT_TRUE(schrijf_bestand(groot, "%PDF-1.4\n"));
  ASSERT_TRUE(zet_bestandsgrootte(groot, GRENS_PDF + 1));
  const std::string te_groot = tekst_met("LezenTeGroot", {"1001", "1000"});
  const std::size_t voor = logboek_tekst().size();
  auto d = open_document(groot, nullptr, negeer_voortgang);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), te_groot);
  EXPECT_THAT(logboek_tekst().substr(std::min(voor, logboek_tekst().size())), HasSubstr("PDF openen: "));
  auto tabel = laad_pdfium_tabel();
  ASSERT_TRUE(tabel) << tabel.error();
  std::lock_guard slot(pdfium_slot());
  auto pdf = open_pdf_bestand(**tabel, groot);
  ASSERT_FALSE(pdf);
  EXPECT_EQ(pdf.error(), te_groot);
}

}  // namespace
