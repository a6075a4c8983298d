// Places of forms without form fields: characters to lines, a PDF's pages
// through the engine (text layer and grey page), page images with their
// recognised lines, and the search job's choice between them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "invullen/handtekening.h"
#include "invullen/plat_lezen.h"
#include "tests/invullen/invul_hulp.h"

namespace {

// A flat PDF: one content stream per page, Helvetica as /F1.
std::string plat_pdf(const std::vector<std::string>& paginas, const std::string& mediabox = "0 0 600 800") {
  const std::size_t n = paginas.size();
  std::vector<std::string> objecten{"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kinderen;
  for (std::size_t p = 0; p < n; ++p) kinderen += std::to_string(4 + 2 * p) + " 0 R ";
  objecten.push_back("<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(n) + " >>");
  objecten.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (std::size_t p = 0; p < n; ++p) {
    objecten.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [" + mediabox + "] /Contents " +
                       std::to_string(5 + 2 * p) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    objecten.push_back(pdfmotor_test::stroom(paginas[p]));
  }
  return pdfmotor_test::maak_pdf(objecten);
}

const PdfiumTabel& tabel() {
  static const PdfiumTabel t = gekoppelde_pdfium_tabel();
  return t;
}

PdfTeken teken(char32_t c, float links, float rechts, float boven = 0, float onder = 20) {
  return {static_cast<std::uint32_t>(c), links, rechts, boven, onder};
}

// Characters 10 wide, side by side from x, one line 0..20.
std::vector<PdfTeken> tekens(std::u32string_view s, float x = 0, float stap = 10) {
  std::vector<PdfTeken> uit;
  for (char32_t c : s) {
    uit.push_back(teken(c, x, x + stap));
    x += stap;
  }
  return uit;
}

std::vector<std::string> woorden(const OcrRegel& r) {
  std::vector<std::string> uit;
  for (const auto& w : r.woorden) uit.push_back(w.tekst);
  return uit;
}

}  // namespace

// A place on a page turned in a photo: the box around its corners there,
// and its bottom's left end, direction, length and height along it.
TEST(PlekInFoto, LangsDeOnderkant) {
  for (const double graden : {0.0, 30.0, -90.0, 170.0}) {
    SCOPED_TRACE(graden);
    const double a = graden * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    auto draai = [&](Beeldpunt p) { return Beeldpunt{500 + c * p.x - s * p.y, 600 + s * p.x + c * p.y}; };
    auto h = homografie_van({Beeldpunt{0, 0}, Beeldpunt{1000, 0}, Beeldpunt{1000, 800}, Beeldpunt{0, 800}},
                            {draai({0, 0}), draai({1000, 0}), draai({1000, 800}), draai({0, 800})});
    ASSERT_TRUE(h);
    Plek plek;
    plek.x = 100, plek.onder = 200, plek.breedte = 300, plek.hoogte = 20;
    zet_plek_in_foto(plek, *h);
    ASSERT_TRUE(plek.schuin);
    const Beeldpunt begin = draai({100, 200});
    EXPECT_NEAR(plek.schuin->x, begin.x, 1e-2);
    EXPECT_NEAR(plek.schuin->y, begin.y, 1e-2);
    EXPECT_NEAR(plek.schuin->richting_x, c, 1e-5);
    EXPECT_NEAR(plek.schuin->richting_y, s, 1e-5);
    EXPECT_NEAR(plek.schuin->lengte, 300, 1e-2);
    EXPECT_NEAR(plek.schuin->hoogte, 20, 1e-2);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Beeldpunt p : {Beeldpunt{100, 180}, Beeldpunt{400, 180}, Beeldpunt{100, 200}, Beeldpunt{400, 200}}) {
      const Beeldpunt q = draai(p);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    EXPECT_NEAR(plek.x, x0, 1e-2);
    EXPECT_NEAR(plek.onder, y1, 1e-2);
    EXPECT_NEAR(plek.breedte, x1 - x0, 1e-2);
    EXPECT_NEAR(plek.hoogte, y1 - y0, 1e-2);
  }
}

TEST(PdfTekensNaarRegels, Woorden) {
  struct Geval {
    const char* naam;
    std::vector<PdfTeken> tekens;
    std::vector<std::string> woorden;
  };
  auto gat = tekens(U"Ja");
  for (auto t : tekens(U"Nee", 33)) gat.push_back(t);  // 13 past the last edge: wider than 0.6 x 20
  auto smal_gat = tekens(U"Ja");
  for (auto t : tekens(U"Nee", 31)) smal_gat.push_back(t);
  auto leeg_vak = tekens(U"Naam");
  leeg_vak[1].rechts = leeg_vak[1].links;  // no width: left out of the text
  const std::vector<Geval> gevallen = {
      {"spatie", tekens(U"Ja Nee"), {"Ja", "Nee"}},
      {"gat", gat, {"Ja", "Nee"}},
      {"smal gat", smal_gat, {"JaNee"}},
      {"vakje midden in een woord", tekens(U"Ja\u2610Nee"), {"Ja", "\u2610Nee"}},
      {"vakje vooraan", tekens(U"\u25A1 Ja"), {"\u25A1", "Ja"}},
      {"teken zonder breedte", leeg_vak, {"Nam"}},
  };
  for (const auto& g : gevallen) {
    std::vector<OcrRegel> regels;
    auto t = g.tekens;
    pdf_tekens_naar_regels(regels, t);
    EXPECT_TRUE(t.empty()) << g.naam;
    ASSERT_EQ(regels.size(), 1u) << g.naam;
    EXPECT_EQ(woorden(regels[0]), g.woorden) << g.naam;
  }
}

TEST(PdfTekensNaarRegels, RegelvakEnWoordvakken) {
  std::vector<PdfTeken> t = {teken('A', 10, 18, 5, 25), teken('b', 18, 26, 8, 25), teken(' ', 26, 30, 0, 40),
                             teken('c', 30, 36, 10, 27)};
  std::vector<OcrRegel> regels;
  pdf_tekens_naar_regels(regels, t);
  ASSERT_EQ(regels.size(), 1u);
  const OcrRegel& r = regels[0];
  EXPECT_EQ(r.tekst, "Ab c");
  // The space's box does not count.
  EXPECT_FLOAT_EQ(r.y, 5);
  EXPECT_FLOAT_EQ(r.hoogte, 22);
  EXPECT_FLOAT_EQ(r.x, 10);
  EXPECT_FLOAT_EQ(r.breedte, 26);
  ASSERT_EQ(r.woorden.size(), 2u);
  EXPECT_FLOAT_EQ(r.woorden[0].x, 10);
  EXPECT_FLOAT_EQ(r.woorden[0].breedte, 16);
  EXPECT_FLOAT_EQ(r.woorden[1].x, 30);
  EXPECT_FLOAT_EQ(r.woorden[1].breedte, 6);

  // All characters on one baseline without height: height 1.
  std::vector<PdfTeken> plat = {teken('x', 0, 5, 7, 7)};
  pdf_tekens_naar_regels(regels, plat);
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_FLOAT_EQ(regels[1].hoogte, 1);
}

TEST(PdfTekensNaarRegels, NietsZichtbaar) {
  for (auto t : {std::vector<PdfTeken>{}, tekens(U"   "), tekens(U"\u00A0\u3000"),
                 std::vector<PdfTeken>{teken('x', 5, 5), teken('y', 9, 3)}}) {
    std::vector<OcrRegel> regels;
    pdf_tekens_naar_regels(regels, t);
    EXPECT_TRUE(regels.empty());
    EXPECT_TRUE(t.empty());
  }
}

TEST(Beeldmaat, VanPunten) {
  struct Geval {
    float punten;
    int pixels;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), oneindig = std::numeric_limits<float>::infinity();
  for (const Geval& g : std::vector<Geval>{{595, 1190}, {842, 1684}, {100.7f, 201}, {-3, 0}, {nan, 0},
                                           {oneindig, std::numeric_limits<int>::max()},
                                           {3e9f, std::numeric_limits<int>::max()}})
    EXPECT_EQ(beeldmaat_van_punten(g.punten), g.pixels) << g.punten;
}

// Leader dots and a colon with room after it, in two text blocks (the engine
// reports a line break between them); the places in page-image pixels.
TEST(PlekkenInPdf, StippelsEnDubbelepunt) {
  const std::string pdf = plat_pdf({tekst_op(50, 700, "Naam ............") + tekst_op(50, 650, "Woonplaats:")});
  auto plekken = zoek_plekken_in_pdf_uit(tabel(), pdf);
  ASSERT_TRUE(plekken) << plekken.error();
  ASSERT_EQ(plekken->size(), 2u);
  const Plek& naam = (*plekken)[0];
  EXPECT_EQ(naam.vraagtekst, "Naam");
  EXPECT_EQ(naam.soort, PlekSoort::Tekst);
  EXPECT_EQ(naam.pagina, 0u);
  // "Naam " is 29.45 points of 10-point Helvetica: the dots begin at 79.45.
  EXPECT_NEAR(naam.x, 2 * 79.45, 2);
  EXPECT_NEAR(naam.onder, 2 * (800 - 700), 6);
  EXPECT_EQ((*plekken)[1].vraagtekst, "Woonplaats");
  EXPECT_GT((*plekken)[1].x, 2 * 100);
}

// Pages keep their own indices; a page without text gives nothing, and so
// does a PDF without pages.
TEST(PlekkenInPdf, Paginas) {
  const std::string pdf = plat_pdf({"0 0 m 100 100 l S\n", tekst_op(50, 700, "Naam ............")});
  auto plekken = zoek_plekken_in_pdf_uit(tabel(), pdf);
  ASSERT_TRUE(plekken);
  ASSERT_EQ(plekken->size(), 1u);
  EXPECT_EQ((*plekken)[0].pagina, 1u);

  auto leeg = zoek_plekken_in_pdf_uit(tabel(), plat_pdf({}));
  ASSERT_TRUE(leeg);
  EXPECT_TRUE(leeg->empty());
}

// A page as large as a PDF page may be (14,400 points square) is not drawn
// at 2 pixels per point; its text rules still find the dots.
TEST(PlekkenInPdf, ReuzenpaginaHoudtTekstregels) {
  auto plekken = zoek_plekken_in_pdf_uit(tabel(), plat_pdf({tekst_op(50, 14000, "Naam ............")}, "0 0 14400 14400"));
  ASSERT_TRUE(plekken);
  ASSERT_EQ(plekken->size(), 1u);
  EXPECT_EQ((*plekken)[0].vraagtekst, "Naam");
}

class PlekkenInPdfBestand : public InvulTest {};

TEST_F(PlekkenInPdfBestand, Fouten) {
  const fs::path tekstbestand = map_.map() / "brief.pdf";
  ASSERT_TRUE(schrijf_bestand(tekstbestand, "Dit is gewoon tekst.\n"));
  auto kapot = zoek_plekken_in_pdf(tekstbestand);
  ASSERT_FALSE(kapot);
  EXPECT_EQ(kapot.error(), tekst("LezenKapot"));
  auto weg = zoek_plekken_in_pdf(map_.map() / "bestaat-niet.pdf");
  ASSERT_FALSE(weg);
  EXPECT_NE(weg.error(), tekst("LezenKapot"));

  const fs::path goed = map_.map() / "formulier.pdf";
  ASSERT_TRUE(schrijf_bestand(goed, plat_pdf({tekst_op(50, 700, "Naam ............")})));
  auto plekken = zoek_plekken_in_pdf(goed);
  ASSERT_TRUE(plekken) << plekken.error();
  EXPECT_EQ(plekken->size(), 1u);
}

namespace {

// A white page image with one black rule under a label "Naam:" (lines as
// recognition gives them).
Beeld pagina_met_lijn() {
  Beeld b = wit_doek(600, 200);
  for (std::uint32_t x = 150; x < 500; ++x)
    for (std::uint32_t y = 118; y < 120; ++y)
      for (int k = 0; k < 3; ++k) b.pixels[(y * b.breedte + x) * 4 + k] = 0;
  return b;
}

std::vector<OcrRegel> regels_met_label() {
  OcrRegel r;
  r.tekst = "Naam:";
  r.woorden = {{"Naam:", 40, 90}};
  r.x = 40;
  r.breedte = 90;
  r.y = 100;
  r.hoogte = 20;
  return {r};
}

}  // namespace

// Surplus pages without lines have no places; surplus lists are ignored.
TEST(PlekkenInBeelden, PaginasEnRegels) {
  const std::vector<Beeld> beelden = {pagina_met_lijn(), pagina_met_lijn()};
  auto een = zoek_plekken_in_beelden(beelden, std::vector<std::vector<OcrRegel>>{regels_met_label()});
  ASSERT_FALSE(een.empty());
  for (const Plek& p : een) EXPECT_EQ(p.pagina, 0u);
  EXPECT_EQ(een[0].vraagtekst, "Naam");

  auto drie = zoek_plekken_in_beelden(std::span(beelden).first(1),
                                      std::vector<std::vector<OcrRegel>>{{}, regels_met_label(), regels_met_label()});
  EXPECT_TRUE(drie.empty());
}

// A scanned label whose colon recognition dropped, while the picture shows
// it, gets the place a read colon gives it; without the colon it has none.
TEST(PlekkenInBeelden, DubbelepuntUitHetBeeld) {
  for (const bool dubbelepunt : {true, false}) {
    SCOPED_TRACE(dubbelepunt);
    Beeld b = wit_doek(600, 200);
    const auto inkt = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
      for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k) b.pixels[(y * b.breedte + x) * 4 + k] = 0;
    };
    inkt(40, 104, 130, 120);  // the word
    if (dubbelepunt) inkt(134, 108, 137, 111), inkt(134, 116, 137, 119);
    std::vector<OcrRegel> regels = regels_met_label();
    regels[0].tekst = regels[0].woorden[0].tekst = "Naam";
    const auto plekken = zoek_plekken_in_beelden(std::span(&b, 1), std::vector<std::vector<OcrRegel>>{regels});
    ASSERT_EQ(plekken.size(), dubbelepunt ? 1u : 0u);
    if (dubbelepunt) EXPECT_EQ(plekken[0].vraagtekst, "Naam");
  }
}

TEST(GrijsVanBeeld, Weging) {
  Beeld b;
  b.breedte = 3;
  b.hoogte = 1;
  b.pixels = {255, 0, 0, 0, /**/ 0, 255, 0, 9, /**/ 0, 0, 255, 255};
  Grijsbeeld g = grijs_van(b);
  ASSERT_EQ(g.breedte, 3u);
  EXPECT_EQ(g.pixels, (std::vector<std::uint8_t>{28, 149, 76}));
  Beeld te_kort = b;
  te_kort.pixels.resize(3);
  EXPECT_TRUE(grijs_van(te_kort).pixels.empty());
}

// The job searches the images of a scan, else the PDF, else nothing.
TEST_F(PlekkenInPdfBestand, Zoekwerk) {
  const fs::path goed = map_.map() / "formulier.pdf";
  ASSERT_TRUE(schrijf_bestand(goed, plat_pdf({tekst_op(50, 700, "Naam ............"), tekst_op(50, 700, "Adres ........")})));
  const std::vector<Paginabeeld> beelden = {pak_in(pagina_met_lijn())};
  const std::vector<std::vector<OcrRegel>> regels = {regels_met_label()};
  auto scan = werk_invulplekken(beelden, regels, pad_tekst(goed), true);
  ASSERT_TRUE(scan);
  ASSERT_FALSE(scan->empty());
  EXPECT_EQ(scan->front().vraagtekst, "Naam");
  auto pdf = werk_invulplekken({}, {}, pad_tekst(goed), false);
  ASSERT_TRUE(pdf);
  ASSERT_EQ(pdf->size(), 2u);
  EXPECT_EQ((*pdf)[1].vraagtekst, "Adres");
  EXPECT_EQ((*pdf)[1].pagina, 1u);
  auto niets = werk_invulplekken({}, {}, std::nullopt, false);
  ASSERT_TRUE(niets);
  EXPECT_TRUE(niets->empty());
}


// The form of leader dots, a colon label, glyph and drawn check boxes and a
// signature line, scanned at 144 to 300 dpi: the places of the PDF itself,
// in the scan's pixels. 144 dpi is the finder's own scale and is searched
// as it is.
TEST(PlekkenInBeelden, ElkeResolutie) {
  auto pdf = lees_bestand(invul_fixture("plat.pdf"));
  ASSERT_TRUE(pdf);
  auto verwacht = zoek_plekken_in_pdf_uit(tabel(), *pdf);
  ASSERT_TRUE(verwacht);
  ASSERT_EQ(verwacht->size(), 7u);
  for (float dpi : {144.0f, 150.0f, 200.0f, 300.0f}) {
    SCOPED_TRACE(dpi);
    const Scanpagina scan = scan_van_pdf(*pdf, dpi);
    const Grijsbeeld grijs = grijs_van(scan.beeld);
    EXPECT_EQ(plekschaal(grijs.breedte, grijs.hoogte, scan.regels) < 1.0f, dpi > 180);
    auto plekken = zoek_plekken_in_beelden(std::span(&scan.beeld, 1), std::vector<std::vector<OcrRegel>>{scan.regels});
    ASSERT_EQ(plekken.size(), verwacht->size());
    const float k = dpi / 144.0f;  // scan pixels per pixel of the PDF's places
    for (std::size_t i = 0; i < plekken.size(); ++i) {
      const Plek& p = plekken[i];
      const Plek& v = (*verwacht)[i];
      EXPECT_EQ(p.vraagtekst, v.vraagtekst);
      EXPECT_EQ(p.soort, v.soort) << v.vraagtekst;
      EXPECT_NEAR(p.x / k, v.x, 4.0f) << v.vraagtekst;
      EXPECT_NEAR(p.onder / k, v.onder, 4.0f) << v.vraagtekst;
      EXPECT_NEAR(p.breedte / k, v.breedte, 6.0f) << v.vraagtekst;
    }
  }
}

namespace {

// The places of the postcode form (tests/invullen/maak_postcode.py) as
// kind, question and number of boxes.
struct Vraag {
  PlekSoort soort;
  std::string tekst;
  std::size_t vakken;
  bool operator==(const Vraag&) const = default;
};
std::vector<Vraag> vragen(const std::vector<Plek>& plekken) {
  std::vector<Vraag> uit;
  for (const Plek& p : plekken) uit.push_back({p.soort, p.vraagtekst, p.kam.size()});
  return uit;
}
void PrintTo(const Vraag& v, std::ostream* os) { *os << plek_soort_naam(v.soort) << " '" << v.tekst << "' " << v.vakken; }

const std::vector<Vraag> POSTCODEVRAGEN = {{PlekSoort::Tekst, "Postcode", 6},
                                           {PlekSoort::Tekst, "Geboortedatum", 8},
                                           {PlekSoort::Tekst, "Telefoonnummer", 10},
                                           {PlekSoort::Vinkje, "Rookt u?: Ja", 0},
                                           {PlekSoort::Vinkje, "Rookt u?: Nee", 0},
                                           {PlekSoort::Vinkje, "Vervoer: Auto", 0}};

}  // namespace

// A postcode, a date and a telephone number in rows of boxes (box
// characters, drawn squares apart, squares that touch) are each one text
// question whose boxes take a character each; the check boxes beside them
// stay check boxes.
TEST(PlekkenInPdf, RijenVakjes) {
  auto pdf = lees_bestand(invul_fixture("postcode.pdf"));
  ASSERT_TRUE(pdf);
  auto plekken = zoek_plekken_in_pdf_uit(tabel(), *pdf);
  ASSERT_TRUE(plekken);
  EXPECT_EQ(vragen(*plekken), POSTCODEVRAGEN);
  // The boxes of the postcode: four, a gap, two, of the same width.
  const Plek& postcode = plekken->front();
  ASSERT_EQ(postcode.kam.size(), 6u);
  const float b = postcode.kam[0].tot - postcode.kam[0].van;
  for (const Kamvak& v : postcode.kam) EXPECT_NEAR(v.tot - v.van, b, 0.02f);
  EXPECT_GT(postcode.kam[4].van - postcode.kam[3].tot, postcode.kam[1].van - postcode.kam[0].tot + 0.02f);
}

// The same form scanned at 150, 300 and 600 dpi, where recognition reads no
// box characters but letters over a row of boxes ("mjnjnjnjnjn") and nothing
// for a single box: the same questions, where the PDF has them.
TEST(PlekkenInBeelden, RijenVakjesOpElkeResolutie) {
  auto pdf = lees_bestand(invul_fixture("postcode.pdf"));
  ASSERT_TRUE(pdf);
  auto verwacht = zoek_plekken_in_pdf_uit(tabel(), *pdf);
  ASSERT_TRUE(verwacht);
  for (float dpi : {150.0f, 300.0f, 600.0f}) {
    SCOPED_TRACE(dpi);
    Scanpagina scan = scan_van_pdf(*pdf, dpi);
    for (OcrRegel& r : scan.regels) {
      std::vector<OcrWoord> woorden;
      for (std::size_t k = 0; k < r.woorden.size();) {
        std::size_t eind = k;
        while (eind < r.woorden.size() && r.woorden[eind].tekst.rfind("\u2610", 0) == 0) ++eind;
        if (eind == k) {
          woorden.push_back(r.woorden[k++]);
          continue;
        }
        if (eind - k > 1)
          woorden.push_back({"mjnjnjnjnjn", r.woorden[k].x, r.woorden[eind - 1].x + r.woorden[eind - 1].breedte - r.woorden[k].x});
        k = eind;
      }
      r.woorden = std::move(woorden);
      r.tekst.clear();
      for (const OcrWoord& w : r.woorden) r.tekst += (r.tekst.empty() ? "" : " ") + w.tekst;
    }
    auto plekken = zoek_plekken_in_beelden(std::span(&scan.beeld, 1), std::vector<std::vector<OcrRegel>>{scan.regels});
    EXPECT_EQ(vragen(plekken), POSTCODEVRAGEN);
    if (plekken.size() != verwacht->size()) continue;
    // The rows of boxes where the PDF has them (a single box lies by its
    // square on the scan, by its line in the PDF).
    const float k = dpi / 144.0f;
    for (std::size_t i = 0; i < plekken.size(); ++i) {
      if ((*verwacht)[i].kam.empty()) continue;
      SCOPED_TRACE((*verwacht)[i].vraagtekst);
      EXPECT_NEAR(plekken[i].x / k, (*verwacht)[i].x, 4.0f);
      EXPECT_NEAR(plekken[i].onder / k, (*verwacht)[i].onder, 4.0f);
      EXPECT_NEAR(plekken[i].breedte / k, (*verwacht)[i].breedte, 6.0f);
    }
  }
}

// Reducing keeps thin rules and dots dark and white stays white.
TEST(VerkleinGrijs, HoudtDunneLijnen) {
  Grijsbeeld g;
  g.breedte = 40;
  g.hoogte = 40;
  g.pixels.assign(1600, 255);
  for (std::size_t x = 0; x < 40; ++x) g.pixels[21 * 40 + x] = 0;  // a rule one pixel thick
  g.pixels[5 * 40 + 5] = 0;                                          // a speck
  const Grijsbeeld k = verklein_grijs(g, 0.48f);
  ASSERT_EQ(k.breedte, 20u);
  ASSERT_EQ(k.hoogte, 20u);
  std::size_t donkere_rijen = 0;
  for (std::size_t y = 0; y < k.hoogte; ++y) {
    std::size_t donker = 0;
    for (std::size_t x = 0; x < k.breedte; ++x) donker += k.pixels[y * k.breedte + x] < 140;
    if (donker == k.breedte) ++donkere_rijen;
    else EXPECT_EQ(donker, 0u) << y;
  }
  EXPECT_EQ(donkere_rijen, 1u);
  EXPECT_EQ(verklein_grijs(g, 1.0f).pixels, g.pixels);
}
