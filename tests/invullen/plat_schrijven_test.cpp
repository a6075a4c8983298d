// Writing flat answers: the layout of one answer, the answers per page image,
// text objects in a copy of a flat PDF, the signature on flat PDFs and in
// scans, and the save job's flat branches.
#include <gmock/gmock.h>

#include <cmath>

#include "invullen/opslaan.h"
#include "invullen/plat_schrijven.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/invullen/invul_hulp.h"

using ::testing::IsEmpty;

namespace {

PlekAntwoord antwoord(PlekSoort soort, float x, float onder, float breedte, float hoogte, std::string tekst,
                      std::size_t pagina = 0) {
  PlekAntwoord a;
  a.soort = soort;
  a.x = x;
  a.onder = onder;
  a.breedte = breedte;
  a.hoogte = hoogte;
  a.pagina = pagina;
  a.antwoord = std::move(tekst);
  return a;
}

const PdfiumTabel& tabel() {
  static const PdfiumTabel t = gekoppelde_pdfium_tabel();
  return t;
}

std::string lege_paginas(int n) {
  std::vector<std::string> objecten{"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kinderen;
  for (int p = 0; p < n; ++p) kinderen += std::to_string(3 + 2 * p) + " 0 R ";
  objecten.push_back("<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(n) + " >>");
  for (int p = 0; p < n; ++p) {
    objecten.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " + std::to_string(4 + 2 * p) +
                       " 0 R >>");
    objecten.push_back(pdfmotor_test::stroom("0 0 m 10 10 l S\n"));
  }
  return pdfmotor_test::maak_pdf(objecten);
}

// The characters of a page with their boxes in points.
struct Gelezen {
  std::string tekst;
  double links = 1e9, onder = 1e9;
};
Gelezen lees_pagina(const std::string& pdf, int index) {
  Gelezen g;
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(pdf);
  FPDF_PAGE p = FPDF_LoadPage(d, index);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  for (int i = 0; i < FPDFText_CountChars(t); ++i) {
    const unsigned c = FPDFText_GetUnicode(t, i);
    if (c < 0x80) g.tekst += static_cast<char>(c);
    double l, r, b, o;
    if (c > ' ' && FPDFText_GetCharBox(t, i, &l, &r, &b, &o)) {
      g.links = std::min(g.links, l);
      g.onder = std::min(g.onder, b);
    }
  }
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return g;
}

}  // namespace

TEST(AntwoordOpmaak, Regels) {
  struct Geval {
    const char* naam;
    PlekAntwoord a;
    bool iets;
    std::string tekst;
    float x, y, grootte;
  };
  const float s9_6 = 25.0f * 100.0f / 260.0f;
  const std::vector<Geval> gevallen = {
      {"leeg vakje", antwoord(PlekSoort::Vinkje, 100, 200, 20, 20, ""), false, "", 0, 0, 0},
      {"aangevinkt", antwoord(PlekSoort::Vinkje, 100, 200, 20, 20, "1"), true, "X", 110 - 0.62f * 19 / 2,
       200 - (20 - 0.72f * 19) / 2, 19},
      {"alleen spaties", antwoord(PlekSoort::Tekst, 10, 50, 100, 20, "  \t"), false, "", 0, 0, 0},
      {"past", antwoord(PlekSoort::Tekst, 10, 50, 1000, 20, "Jansen"), true, "Jansen", 10, 50 - 0.18f * 25, 25},
      {"krimpt", antwoord(PlekSoort::Tekst, 10, 50, 100, 20, std::string(20, 'a')), true, std::string(20, 'a'), 10,
       50 - 0.18f * s9_6, s9_6},
      {"krimpt tot 0,45 h", antwoord(PlekSoort::Tekst, 10, 50, 100, 20, std::string(60, 'a')), true,
       std::string(60, 'a'), 10, 50 - 0.18f * 9, 9},
      {"lage plek", antwoord(PlekSoort::Tekst, 10, 50, 0, 4, "ja"), true, "ja", 10, 50 - 0.18f * 6, 6},
      {"regeleinden", antwoord(PlekSoort::Tekst, 10, 50, 1000, 20, " a\r\nb\n"), true, " a  b ", 10,
       50 - 0.18f * 25, 25},
  };
  for (const auto& g : gevallen) {
    auto t = antwoord_opmaak(g.a);
    ASSERT_EQ(t.size(), g.iets ? 1u : 0u) << g.naam;
    if (t.empty()) continue;
    EXPECT_EQ(t[0].tekst, g.tekst) << g.naam;
    EXPECT_NEAR(t[0].x, g.x, 1e-3) << g.naam;
    EXPECT_NEAR(t[0].y, g.y, 1e-3) << g.naam;
    EXPECT_NEAR(t[0].grootte, g.grootte, 1e-3) << g.naam;
  }
}

namespace {

// A row of six boxes (four, a gap, two) of 20 by 20 from x 100, bottom at
// 200: one character centred in each box from the left, at 0.75 of the
// box's height.
PlekAntwoord postcode(std::string tekst) {
  PlekAntwoord a = antwoord(PlekSoort::Tekst, 100, 200, 150, 20, std::move(tekst));
  for (float links : {0.0f, 20.0f, 40.0f, 60.0f, 110.0f, 130.0f}) a.kam.push_back({links / 150, (links + 20) / 150});
  return a;
}

}  // namespace

TEST(AntwoordOpmaak, EenTekenPerVakje) {
  const float s = 15, y = 200 - (20 - 0.72f * s) / 2;
  const auto midden = [](float links) { return 100 + links + 10; };
  struct {
    const char* naam;
    std::string antwoord;
    std::vector<std::string> tekens;  // in the boxes from the left
  } gevallen[] = {
      {"postcode met een spatie", "1234 AB", {"1", "2", "3", "4", "A", "B"}},
      {"zonder spatie", "1234AB", {"1", "2", "3", "4", "A", "B"}},
      {"korter dan de rij: van links", "12", {"1", "2"}},
      {"een streepje dat past blijft", "12-3", {"1", "2", "-", "3"}},
      {"streepjes weg als de tekens anders niet passen", "01-02-19", {"0", "1", "0", "2", "1", "9"}},
      {"letters van elk schrift", "\u00c9\u00e9n\u00df", {"\u00c9", "\u00e9", "n", "\u00df"}},
  };
  const float links[] = {0, 20, 40, 60, 110, 130};
  for (const auto& g : gevallen) {
    const auto t = antwoord_opmaak(postcode(g.antwoord));
    ASSERT_EQ(t.size(), g.tekens.size()) << g.naam;
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].tekst, g.tekens[i]) << g.naam << " #" << i;
      EXPECT_NEAR(t[i].grootte, s, 1e-3) << g.naam;
      EXPECT_NEAR(t[i].x, midden(links[i]) - 0.3f * s, 1e-3) << g.naam << " #" << i;
      EXPECT_NEAR(t[i].y, y, 1e-3) << g.naam;
    }
  }
  // More characters than boxes: along the row as a text, nothing left out.
  const auto lang = antwoord_opmaak(postcode("1234 ABC"));
  ASSERT_EQ(lang.size(), 1u);
  EXPECT_EQ(lang[0].tekst, "1234 ABC");
  EXPECT_EQ(lang[0].x, 100);
  EXPECT_THAT(antwoord_opmaak(postcode(" \t")), IsEmpty());
  // Narrow boxes take a smaller size.
  PlekAntwoord smal = postcode("1");
  smal.kam = {{0, 8.0f / 150}};
  ASSERT_EQ(antwoord_opmaak(smal).size(), 1u);
  EXPECT_NEAR(antwoord_opmaak(smal)[0].grootte, 10, 1e-3);
}

// A level place is laid out as antwoord_opmaak does; a place of a photo in
// its own length and height, then turned along its baseline from its left
// end (here one running straight up the page: "down" is then to the right).
TEST(AntwoordLangsPlek, Regels) {
  PlekAntwoord recht = antwoord(PlekSoort::Tekst, 10, 50, 1000, 20, "Jansen");
  PlekAntwoord omhoog = antwoord(PlekSoort::Tekst, 0, 0, 30, 250, "Jansen");
  omhoog.schuin = SchuinePlek{500, 400, 0, -1, 1000, 20};
  PlekAntwoord vak = antwoord(PlekSoort::Vinkje, 0, 0, 30, 30, "1");
  vak.schuin = SchuinePlek{500, 400, 0, -1, 20, 20};
  PlekAntwoord leeg_vak = vak;
  leeg_vak.antwoord.clear();
  const float tx = (20 - 0.62f * 19) / 2, ty = -(20 - 0.72f * 19) / 2;  // the tick in a level 20 x 20 box
  const struct {
    const char* naam;
    const PlekAntwoord& a;
    bool iets;
    float x, y, grootte, ux, uy;
  } gevallen[] = {
      {"recht", recht, true, 10, 50 - 0.18f * 25, 25, 1, 0},
      {"omhoog", omhoog, true, 500 - 0.18f * 25, 400, 25, 0, -1},
      {"vinkje omhoog", vak, true, 500 + ty, 400 - tx, 19, 0, -1},
      {"leeg vakje", leeg_vak, false, 0, 0, 0, 0, 0},
  };
  for (const auto& g : gevallen) {
    auto t = antwoord_langs_plek(g.a);
    ASSERT_EQ(t.size(), g.iets ? 1u : 0u) << g.naam;
    if (t.empty()) continue;
    EXPECT_EQ(t[0].tekst.tekst, g.a.soort == PlekSoort::Vinkje ? "X" : "Jansen") << g.naam;
    EXPECT_NEAR(t[0].tekst.x, g.x, 1e-3) << g.naam;
    EXPECT_NEAR(t[0].tekst.y, g.y, 1e-3) << g.naam;
    EXPECT_NEAR(t[0].tekst.grootte, g.grootte, 1e-3) << g.naam;
    EXPECT_EQ(t[0].richting_x, g.ux) << g.naam;
    EXPECT_EQ(t[0].richting_y, g.uy) << g.naam;
  }
  // A row of boxes up the page: each character in its box along it.
  PlekAntwoord kam = postcode("1234AB");
  kam.schuin = SchuinePlek{500, 400, 0, -1, 150, 20};
  const auto tekens = antwoord_langs_plek(kam);
  ASSERT_EQ(tekens.size(), 6u);
  const float s = 15;
  const float boxen[] = {0, 20, 40, 60, 110, 130};
  for (std::size_t i = 0; i < tekens.size(); ++i) {
    EXPECT_NEAR(tekens[i].tekst.x, 500 - (20 - 0.72f * s) / 2, 1e-3) << i;
    EXPECT_NEAR(tekens[i].tekst.y, 400 - (boxen[i] + 10 - 0.3f * s), 1e-3) << i;
    EXPECT_EQ(tekens[i].richting_y, -1) << i;
  }
}

TEST(AntwoordenOpBeeld, PerPagina) {
  auto uit = teken_antwoorden_op_beeld({antwoord(PlekSoort::Tekst, 1, 50, 0, 20, "b", 1),
                                        antwoord(PlekSoort::Tekst, 1, 50, 0, 20, "weg", 2),
                                        antwoord(PlekSoort::Vinkje, 1, 50, 20, 20, "", 0),
                                        antwoord(PlekSoort::Tekst, 1, 90, 0, 20, "c", 1)},
                                       2);
  ASSERT_EQ(uit.size(), 2u);
  EXPECT_TRUE(uit[0].empty());
  ASSERT_EQ(uit[1].size(), 2u);
  EXPECT_EQ(uit[1][0].tekst, "b");
  EXPECT_EQ(uit[1][1].tekst, "c");
}

// Each answer stands where its place is: left edge at x / 2, on the bottom;
// answers of pages the PDF lacks are dropped without a message.
TEST(PlatFormulier, TekstOpDePlek) {
  auto ingevuld = plat_formulier_met_antwoorden(tabel(), lege_paginas(2),
                                                {antwoord(PlekSoort::Tekst, 200, 300, 400, 20, "Proef 1", 1),
                                                 antwoord(PlekSoort::Vinkje, 100, 500, 20, 20, "1", 0),
                                                 antwoord(PlekSoort::Tekst, 200, 300, 400, 20, "Weg", 7)});
  ASSERT_TRUE(ingevuld) << ingevuld.error();
  const Gelezen een = lees_pagina(*ingevuld, 1);
  EXPECT_NE(een.tekst.find("Proef 1"), std::string::npos) << een.tekst;
  EXPECT_NEAR(een.links, 100, 1);
  EXPECT_NEAR(een.onder, 800 - 150, 1.5);  // the glyph box reaches below the baseline
  const Gelezen nul = lees_pagina(*ingevuld, 0);
  EXPECT_NE(nul.tekst.find('X'), std::string::npos) << nul.tekst;
  EXPECT_EQ(lees_pagina(*ingevuld, 0).tekst.find("Weg"), std::string::npos);
}

// A postcode in its row of boxes: each character drawn in its own box, read
// back in order.
TEST(PlatFormulier, EenTekenPerVakje) {
  auto ingevuld = plat_formulier_met_antwoorden(tabel(), lege_paginas(1), {postcode("1234 AB")});
  ASSERT_TRUE(ingevuld) << ingevuld.error();
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(*ingevuld);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  std::string tekens;
  std::vector<double> midden;
  for (int i = 0; i < FPDFText_CountChars(t); ++i) {
    const unsigned c = FPDFText_GetUnicode(t, i);
    double l, r, b, o;
    if (c <= ' ' || !FPDFText_GetCharBox(t, i, &l, &r, &b, &o)) continue;
    tekens += static_cast<char>(c);
    midden.push_back((l + r) / 2);
    // Within the box's rows: 200 - 20 .. 200 pixels down, in points up.
    EXPECT_GT(b, 800 - 100 - 1) << static_cast<char>(c);
    EXPECT_LT(o, 800 - 90 + 1) << static_cast<char>(c);
  }
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  EXPECT_EQ(tekens, "1234AB");
  const double boxen[] = {0, 20, 40, 60, 110, 130};
  ASSERT_EQ(midden.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(midden[i], (100 + boxen[i] + 10) / 2, 1.5) << i;
}

// A page the engine cannot open is a failure that names it, not answers
// left out unseen; the signature's page alike.
TEST(PlatFormulier, PaginaDieNietLaadt) {
  PdfiumTabel t = tabel();
  t.FPDF_LoadPage = [](FPDF_DOCUMENT d, int i) { return i == 1 ? nullptr : ::FPDF_LoadPage(d, i); };
  auto uit = plat_formulier_met_antwoorden(t, lege_paginas(2),
                                           {antwoord(PlekSoort::Tekst, 200, 300, 400, 20, "Proef", 0),
                                            antwoord(PlekSoort::Tekst, 200, 300, 400, 20, "Kwijt", 1)});
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst_met("PaginaNietGeladen", {"2"}));
  EXPECT_EQ(pagina_hoogtes(t, lege_paginas(2)), (std::vector<float>{800, 0}));
}

TEST(PlatFormulier, KapotteBron) {
  auto uit = plat_formulier_met_antwoorden(tabel(), "geen pdf", {antwoord(PlekSoort::Tekst, 1, 2, 3, 4, "a")});
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst("LezenKapot"));
}

// Ink goes inside the place only, blended by the signature's transparency.
TEST(HandtekeningInBeeld, BinnenDePlek) {
  Beeld pagina = wit_doek(1190, 400);
  Beeld inkt = wit_doek(100, 40);
  for (std::size_t i = 0; i < inkt.pixels.size(); i += 4) {
    inkt.pixels[i] = inkt.pixels[i + 1] = inkt.pixels[i + 2] = 0;
    inkt.pixels[i + 3] = (i / 4) % 2 ? 255 : 0;
  }
  Plek plek;
  plek.x = 200;
  plek.onder = 300;
  plek.breedte = 400;
  plek.hoogte = 40;
  teken_handtekening_in_beeld(pagina, plek, inkt);
  std::size_t binnen = 0, buiten = 0;
  for (std::uint32_t y = 0; y < pagina.hoogte; ++y)
    for (std::uint32_t x = 0; x < pagina.breedte; ++x) {
      const bool donker = pagina.pixels[(y * pagina.breedte + x) * 4] < 128;
      const bool in_plek = x >= 200 && x < 200 + 400 && y < 300 && y >= 200;
      (in_plek ? binnen : buiten) += donker;
    }
  EXPECT_GT(binnen, 1000u);
  EXPECT_EQ(buiten, 0u);

  // A place far outside the image changes nothing.
  Beeld klein = wit_doek(50, 50);
  plek.x = 1e30f;
  teken_handtekening_in_beeld(klein, plek, inkt);
  EXPECT_EQ(klein.pixels, wit_doek(50, 50).pixels);
}

class PlatOpslaan : public InvulTest {
 protected:
  void niets_achtergelaten() {
    EXPECT_THAT(half_geschreven_in(map_.map()), IsEmpty());
  }
};

// A flat PDF: the answers as text, the marker's place gets the signature
// image, the source stays as it was.
TEST_F(PlatOpslaan, PlatPdfMetHandtekening) {
  const fs::path bron = map_.map() / "plat.pdf";
  const std::string bytes = lege_paginas(1);
  ASSERT_TRUE(schrijf_bestand(bron, bytes));
  Beeld inkt = wit_doek(40, 10);
  for (std::size_t i = 0; i < inkt.pixels.size(); i += 4) inkt.pixels[i + 3] = i % 8 ? 0 : 255;
  ASSERT_TRUE(bewaar_handtekening(inkt));
  Plek naam{"Naam", 0, 100, 200, 300, 20, PlekSoort::Tekst};
  Plek teken{"Handtekening", 0, 100, 400, 300, 20, PlekSoort::Tekst};
  std::vector<Veld> velden(2);
  velden[0].waarde = "Jansen";
  velden[1].waarde = "[my signature]";
  const fs::path doel = map_.map() / "ingevuld.pdf";
  ASSERT_TRUE(werk_formulier_opslaan({velden, doel, {InvulBron::PlatPdf{pad_tekst(bron), {naam, teken}}}}));
  const std::string uit = *lees_bestand(doel);
  EXPECT_EQ(beelden_per_pagina(uit), (std::vector<int>{1}));
  const Gelezen g = lees_pagina(uit, 0);
  EXPECT_NE(g.tekst.find("Jansen"), std::string::npos);
  EXPECT_EQ(g.tekst.find("signature"), std::string::npos);
  EXPECT_EQ(*lees_bestand(bron), bytes);
  niets_achtergelaten();
}

// An answer with a character none of the shipped fonts has (Thai: none has
// its letters) is named before anything is written, for a flat PDF and for a
// scan alike; the target stays as it was.
TEST_F(PlatOpslaan, TekenZonderLetterWordtGenoemd) {
  const fs::path bron = map_.map() / "plat.pdf";
  ASSERT_TRUE(schrijf_bestand(bron, lege_paginas(1)));
  const fs::path doel = map_.map() / "bestaand.pdf";
  ASSERT_TRUE(schrijf_bestand(doel, "de vorige versie"));
  Plek naam{"Naam", 0, 100, 200, 300, 20, PlekSoort::Tekst};
  std::vector<Veld> velden(1);
  velden[0].waarde = "สมชาย";
  InvulBron::Scan scan;
  scan.beelden = std::make_shared<const std::vector<Paginabeeld>>(std::vector{pak_in(wit_doek(1190, 800))});
  scan.plekken = {naam};
  for (const InvulBron& b : {InvulBron{InvulBron::PlatPdf{pad_tekst(bron), {naam}}}, InvulBron{scan}}) {
    auto uit = werk_formulier_opslaan({velden, doel, b});
    ASSERT_FALSE(uit);
    EXPECT_EQ(uit.error(), tekst_met("TekenNietTeSchrijven", {"ส", "สมชาย"}));
    EXPECT_EQ(lees_bestand(doel), "de vorige versie");
  }
  niets_achtergelaten();
}

// A failure (a source that is no PDF) leaves an existing target alone.
TEST_F(PlatOpslaan, MisluktLaatDoelStaan) {
  const fs::path bron = map_.map() / "tekst.pdf";
  ASSERT_TRUE(schrijf_bestand(bron, "gewoon tekst"));
  const fs::path doel = map_.map() / "bestaand.pdf";
  ASSERT_TRUE(schrijf_bestand(doel, "de vorige versie"));
  std::vector<Veld> velden(1);
  velden[0].waarde = "a";
  auto uit = werk_formulier_opslaan({velden, doel, {InvulBron::PlatPdf{pad_tekst(bron), {Plek{"x", 0, 1, 2, 3, 4}}}}});
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst("LezenKapot"));
  EXPECT_EQ(lees_bestand(doel), "de vorige versie");
  niets_achtergelaten();
}

// A scan: the page images with their text layer and the answers over them.
TEST_F(PlatOpslaan, Scan) {
  InvulBron::Scan scan;
  scan.beelden = std::make_shared<const std::vector<Paginabeeld>>(std::vector{pak_in(wit_doek(1190, 800))});
  OcrRegel r;
  r.tekst = "Naam:";
  r.x = 100;
  r.y = 180;
  r.hoogte = 20;
  r.breedte = 100;
  scan.ocr_regels = {{r}};
  scan.plekken = {Plek{"Naam", 0, 300, 200, 400, 20, PlekSoort::Tekst}};
  std::vector<Veld> velden(1);
  velden[0].waarde = "Jansen";
  const fs::path doel = map_.map() / "scan.pdf";
  ASSERT_TRUE(schrijf_bestand(doel, "oud"));
  ASSERT_TRUE(werk_formulier_opslaan({velden, doel, {scan}}));
  const Gelezen g = lees_pagina(*lees_bestand(doel), 0);
  EXPECT_NE(g.tekst.find("Naam:"), std::string::npos) << g.tekst;
  EXPECT_NE(g.tekst.find("Jansen"), std::string::npos) << g.tekst;
  niets_achtergelaten();
}
