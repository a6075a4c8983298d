// Photographed forms: the page found against its background, put upright,
// its light evened, and its places found as on the form itself.
#include "invullen/pagina_recht.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "documenten/stippels.h"
#include "invullen/plat_lezen.h"
#include "tests/invullen/invul_hulp.h"

namespace {

// A picture of bw x bh: a grey background of 90, the quadrilateral of the
// four corners white (235) with dark bars of text in it.
Grijsbeeld foto_van_vierhoek(std::size_t bw, std::size_t bh, const std::array<Beeldpunt, 4>& hoeken) {
  Grijsbeeld g;
  g.breedte = bw;
  g.hoogte = bh;
  g.pixels.assign(bw * bh, 90);
  const std::array<Beeldpunt, 4> eenheid{Beeldpunt{0, 0}, Beeldpunt{1, 0}, Beeldpunt{1, 1}, Beeldpunt{0, 1}};
  auto naar_eenheid = homografie_van(hoeken, eenheid);
  if (!naar_eenheid) return g;
  for (std::size_t y = 0; y < bh; ++y)
    for (std::size_t x = 0; x < bw; ++x) {
      const Beeldpunt e = pas_toe(*naar_eenheid, {static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5});
      if (e.x < 0 || e.x > 1 || e.y < 0 || e.y > 1) continue;
      const bool tekst = e.x > 0.1 && e.x < 0.7 && std::fmod(e.y, 0.05) < 0.012 && e.y > 0.08 && e.y < 0.9;
      g.pixels[y * bw + x] = tekst ? 30 : 235;
    }
  return g;
}

TEST(Homografie, BrengtVierPuntenOverEnTerug) {
  const std::array<Beeldpunt, 4> van{Beeldpunt{0, 0}, Beeldpunt{100, 0}, Beeldpunt{100, 140}, Beeldpunt{0, 140}};
  const std::array<Beeldpunt, 4> naar{Beeldpunt{12, 7}, Beeldpunt{95, 15}, Beeldpunt{104, 150}, Beeldpunt{3, 131}};
  auto h = homografie_van(van, naar);
  auto terug = homografie_van(naar, van);
  ASSERT_TRUE(h && terug);
  for (std::size_t i = 0; i < 4; ++i) {
    const Beeldpunt p = pas_toe(*h, van[i]);
    EXPECT_NEAR(p.x, naar[i].x, 1e-6);
    EXPECT_NEAR(p.y, naar[i].y, 1e-6);
  }
  const Beeldpunt midden = pas_toe(*terug, pas_toe(*h, {37, 81}));
  EXPECT_NEAR(midden.x, 37, 1e-6);
  EXPECT_NEAR(midden.y, 81, 1e-6);
  // Three points on a line, or all four on one spot, give no mapping.
  EXPECT_FALSE(homografie_van({Beeldpunt{0, 0}, Beeldpunt{1, 1}, Beeldpunt{2, 2}, Beeldpunt{0, 5}}, naar));
  EXPECT_FALSE(homografie_van({Beeldpunt{1, 1}, Beeldpunt{1, 1}, Beeldpunt{1, 1}, Beeldpunt{1, 1}}, naar));
}

// The corners of pages held at several angles are found within 1 % of the
// picture; a page that runs off the picture on two sides has those sides
// along the picture's border.
TEST(VindPagina, OpVerschillendeHoeken) {
  const std::size_t bw = 700, bh = 960;
  const std::array<Beeldpunt, 4> gevallen[] = {
      {Beeldpunt{40, 30}, Beeldpunt{660, 45}, Beeldpunt{680, 930}, Beeldpunt{25, 910}},    // nearly upright
      {Beeldpunt{90, 60}, Beeldpunt{610, 20}, Beeldpunt{670, 940}, Beeldpunt{30, 900}},    // leaning in at the top left
      {Beeldpunt{30, 20}, Beeldpunt{670, 70}, Beeldpunt{610, 900}, Beeldpunt{80, 945}},    // turned the other way
      {Beeldpunt{120, 100}, Beeldpunt{580, 110}, Beeldpunt{600, 820}, Beeldpunt{100, 830}},  // further away
  };
  for (const auto& hoeken : gevallen) {
    SCOPED_TRACE(hoeken[0].x);
    auto gevonden = vind_pagina(foto_van_vierhoek(bw, bh, hoeken));
    ASSERT_TRUE(gevonden);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR((*gevonden)[i].x, hoeken[i].x, 7.0) << i;
      EXPECT_NEAR((*gevonden)[i].y, hoeken[i].y, 9.0) << i;
    }
  }
  const std::array<Beeldpunt, 4> buiten{Beeldpunt{60, -200}, Beeldpunt{900, -200}, Beeldpunt{900, 900}, Beeldpunt{50, 920}};
  auto deels = vind_pagina(foto_van_vierhoek(bw, bh, buiten));
  ASSERT_TRUE(deels);
  EXPECT_NEAR((*deels)[0].y, 0, 1.0);
  EXPECT_NEAR((*deels)[1].x, static_cast<double>(bw), 1.0);
  EXPECT_NEAR((*deels)[3].x, 50, 7.0);
}

// No page: a scan (paper to the edge, text in its margin), a picture all one
// grey, a page too small, a picture too small, and an image whose pixels do
// not fill it. The picture is then used as it is.
TEST(VindPagina, GeenPagina) {
  Grijsbeeld scan = foto_van_vierhoek(700, 960, {Beeldpunt{-5, -5}, Beeldpunt{705, -5}, Beeldpunt{705, 965}, Beeldpunt{-5, 965}});
  for (std::size_t y = 300; y < 310; ++y)
    for (std::size_t x = 0; x < 200; ++x) scan.pixels[y * 700 + x] = 20;
  Grijsbeeld grijs;
  grijs.breedte = 500;
  grijs.hoogte = 500;
  grijs.pixels.assign(250000, 128);
  Grijsbeeld klein = foto_van_vierhoek(40, 40, {Beeldpunt{5, 5}, Beeldpunt{35, 5}, Beeldpunt{35, 35}, Beeldpunt{5, 35}});
  Grijsbeeld kaartje = foto_van_vierhoek(700, 960, {Beeldpunt{250, 300}, Beeldpunt{450, 300}, Beeldpunt{450, 560}, Beeldpunt{250, 560}});
  Grijsbeeld kapot = foto_van_vierhoek(700, 960, {Beeldpunt{40, 30}, Beeldpunt{660, 45}, Beeldpunt{680, 930}, Beeldpunt{25, 910}});
  kapot.pixels.resize(1000);
  for (const Grijsbeeld* g : {&scan, &grijs, &klein, &kaartje, &kapot}) EXPECT_FALSE(vind_pagina(*g));
  EXPECT_FALSE(zet_pagina_recht(Beeld{}, {}));
}

// Paper under a lamp that lights one side becomes white throughout and its
// ink stays dark; paper lit evenly comes back as it was.
TEST(EffenLicht, PapierWitInktDonker) {
  Grijsbeeld g;
  g.breedte = 600;
  g.hoogte = 400;
  g.pixels.resize(600 * 400);
  for (std::size_t y = 0; y < 400; ++y)
    for (std::size_t x = 0; x < 600; ++x) {
      const double licht = 1.0 - 0.45 * static_cast<double>(x) / 600;  // 255 down to 140
      const bool inkt = y % 40 < 3;
      g.pixels[y * 600 + x] = static_cast<std::uint8_t>((inkt ? 60 : 255) * licht);
    }
  const Grijsbeeld e = effen_licht(g);
  ASSERT_EQ(e.pixels.size(), g.pixels.size());
  for (std::size_t x : {5u, 300u, 595u}) {
    EXPECT_GE(e.pixels[20 * 600 + x], 235) << x;  // paper
    EXPECT_LE(e.pixels[41 * 600 + x], 90) << x;   // ink
  }
  Grijsbeeld gelijk = g;
  for (std::size_t y = 0; y < 400; ++y)
    for (std::size_t x = 0; x < 600; ++x) gelijk.pixels[y * 600 + x] = y % 40 < 3 ? 40 : 250;
  EXPECT_EQ(effen_licht(gelijk).pixels, gelijk.pixels);
}

// The form photographed three times (tests/invullen/maak_foto.py: other
// angles, light from other sides, noise and JPEG). The page's text is moved
// into each photo as a recognition of it would give; put upright and made
// black on white, the photo gives the form's own places at the upright
// page's scale.
TEST(FotoVanFormulier, PlekkenAlsOpHetFormulier) {
  struct Geval {
    const char* bestand;
    std::array<Beeldpunt, 4> hoeken;  // as maak_foto.py wrote them to foto.json
  };
  const Geval gevallen[] = {
      {"foto_0.jpg", {Beeldpunt{37.2, 35.1}, Beeldpunt{1166.5, 61.4}, Beeldpunt{1216.2, 1736.5}, Beeldpunt{62.1, 1701.4}}},
      {"foto_1.jpg", {Beeldpunt{86.9, 70.2}, Beeldpunt{1216.2, 17.5}, Beeldpunt{1166.5, 1710.2}, Beeldpunt{37.2, 1683.8}}},
      {"foto_2.jpg", {Beeldpunt{62.1, 17.5}, Beeldpunt{1179.0, 70.2}, Beeldpunt{1210.0, 1701.4}, Beeldpunt{31.0, 1718.9}}},
  };
  auto pdf = lees_bestand(invul_fixture("plat.pdf"));
  ASSERT_TRUE(pdf);
  const PdfiumTabel tabel = gekoppelde_pdfium_tabel();
  auto verwacht = zoek_plekken_in_pdf_uit(tabel, *pdf);
  ASSERT_TRUE(verwacht);
  ASSERT_EQ(verwacht->size(), 7u);
  const Scanpagina scan = scan_van_pdf(*pdf, 150);
  const double sw = scan.beeld.breedte, sh = scan.beeld.hoogte;
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.bestand);
    auto beelden = laad_beeld(invul_fixture(geval.bestand));
    ASSERT_TRUE(beelden && beelden->size() == 1);
    auto naar_foto = homografie_van({Beeldpunt{0, 0}, Beeldpunt{sw, 0}, Beeldpunt{sw, sh}, Beeldpunt{0, sh}}, geval.hoeken);
    ASSERT_TRUE(naar_foto);
    const std::vector<OcrRegel> regels = regels_in_foto(scan.regels, *naar_foto);
    auto recht = zet_foto_recht_met(beelden->front(), regels, FotoDiensten{});
    ASSERT_TRUE(recht);
    EXPECT_NEAR(static_cast<double>(recht->beeld.hoogte) / recht->beeld.breedte, std::sqrt(2.0), 0.01);
    auto plekken =
        zoek_plekken_in_beelden(std::span(&recht->beeld, 1), std::vector<std::vector<OcrRegel>>{recht->regels});
    // Every place of the form is found where it is on the form, with its
    // question and kind; a long drawn line may come apart into two places
    // of the same question, nothing else is found.
    const float k = static_cast<float>(recht->beeld.breedte) / static_cast<float>(2 * 595);
    std::vector<bool> gebruikt(plekken.size(), false);
    for (const Plek& v : *verwacht) {
      bool gevonden = false;
      for (std::size_t i = 0; i < plekken.size() && !gevonden; ++i) {
        const Plek& p = plekken[i];
        if (gebruikt[i] || p.vraagtekst != v.vraagtekst || p.soort != v.soort) continue;
        gevonden = std::fabs(p.x / k - v.x) <= 10.0f && std::fabs(p.onder / k - v.onder) <= 8.0f;
        gebruikt[i] = gevonden;
      }
      EXPECT_TRUE(gevonden) << v.vraagtekst;
    }
    for (std::size_t i = 0; i < plekken.size(); ++i)
      if (!gebruikt[i])
        EXPECT_TRUE(std::any_of(verwacht->begin(), verwacht->end(),
                                [&](const Plek& v) {
                                  return v.vraagtekst == plekken[i].vraagtekst && v.soort == PlekSoort::Tekst &&
                                         std::fabs(plekken[i].onder / k - v.onder) <= 8.0f;
                                }))
            << plekken[i].vraagtekst;
  }
}

// The pages of a scanned document: the photo is replaced by its upright page
// and its lines move along; the scan, and a page that cannot be unpacked,
// stay exactly as they were.
TEST(FotoVanFormulier, AlleenFotosWordenRechtgezet) {
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  ASSERT_TRUE(foto && !foto->empty());
  auto pdf = lees_bestand(invul_fixture("plat.pdf"));
  ASSERT_TRUE(pdf);
  const Scanpagina scan = scan_van_pdf(*pdf, 150);
  std::vector<Paginabeeld> beelden = {pak_in(scan.beeld), pak_in(foto->front()), Paginabeeld{}};
  const std::vector<Paginabeeld> voor = beelden;
  std::vector<std::vector<OcrRegel>> regels = {scan.regels, scan.regels};
  auto terug = zet_fotos_recht_met(beelden, regels, FotoDiensten{});
  ASSERT_EQ(terug.size(), 3u);
  EXPECT_FALSE(terug[0]);
  EXPECT_TRUE(terug[1]);
  EXPECT_FALSE(terug[2]);
  EXPECT_EQ(beelden[0].bytes, voor[0].bytes);
  EXPECT_EQ(beelden[2].bytes, voor[2].bytes);
  EXPECT_NE(beelden[1].bytes, voor[1].bytes);
  EXPECT_LT(beelden[1].breedte, foto->front().breedte);
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_EQ(regels[0].size(), scan.regels.size());
  ASSERT_EQ(regels[1].size(), scan.regels.size());
  EXPECT_NE(regels[1].front().x, scan.regels.front().x);
}

// The upright page is recognised again, cleaned: the reading with more
// lines is kept, its own or the photo's (moved along), with the lines that
// only the other read added (a label that one reading dropped); a line on
// the spot of a kept one is not. The photo's alone when recognition fails.
TEST(FotoVanFormulier, OpnieuwHerkendVultDeFotoAan) {
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  ASSERT_TRUE(foto && !foto->empty());
  auto regel = [](const char* t, float x, float y) { return OcrRegel{t, {{t, x, 60}}, y, 20, x, 60}; };
  const std::vector<OcrRegel> van_foto{regel("Naam", 100, 300), regel("Adres", 100, 500)};
  // Where the photo's lines lie on the upright page.
  const auto alleen_foto = zet_foto_recht_met(foto->front(), van_foto, FotoDiensten{});
  ASSERT_TRUE(alleen_foto && alleen_foto->regels.size() == 2u);
  const OcrRegel naam = alleen_foto->regels[0];
  const float onder = std::max(naam.y, alleen_foto->regels[1].y) + 100;
  struct Geval {
    const char* naam;
    std::optional<std::vector<OcrRegel>> herkend;  // a failure when none
    std::vector<std::string> verwacht;             // in reading order
  };
  OcrRegel naam_weer = naam;
  naam_weer.tekst = naam_weer.woorden[0].tekst = "Naam:";
  const std::vector<Geval> gevallen = {
      {"meer eigen regels, de foto vult aan",
       std::vector<OcrRegel>{naam_weer, regel("Plaats", 100, onder), regel("Datum", 100, onder + 100)},
       {"Naam:", "Adres", "Plaats", "Datum"}},
      {"minder eigen regels, die vullen de foto aan", std::vector<OcrRegel>{regel("Plaats", 100, onder)},
       {"Naam", "Adres", "Plaats"}},
      {"herkenning mislukt", std::nullopt, {"Naam", "Adres"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::uint32_t gezien_breedte = 0;
    bool wit_papier = false;
    const FotoDiensten diensten{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
      gezien_breedte = b.breedte;
      // The engine gets the cleaned page: paper near the middle is white.
      const std::size_t midden = (static_cast<std::size_t>(b.hoogte) * 9 / 10 * b.breedte + b.breedte / 2) * 4;
      wit_papier = b.pixels.size() > midden && b.pixels[midden] >= 240;
      return g.herkend;
    }};
    auto recht = zet_foto_recht_met(foto->front(), van_foto, diensten);
    ASSERT_TRUE(recht);
    EXPECT_EQ(gezien_breedte, recht->beeld.breedte);
    EXPECT_TRUE(wit_papier);
    std::vector<std::string> teksten;
    for (const OcrRegel& r : recht->regels) teksten.push_back(r.tekst);
    EXPECT_EQ(teksten, g.verwacht);
  }
}

// Recognition drops a line of the photo that it reads once the ink is
// darkened: the second reading's new line is added in reading order, its
// lines that cover the first reading's are not.
TEST(FotoVanFormulier, TweedeLezingVultOntbrekendeRegelsAan) {
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  ASSERT_TRUE(foto && !foto->empty());
  const OcrRegel naam{"Naam:", {{"Naam:", 100, 80}}, 100, 30, 100, 80};
  const OcrRegel plaats{"Plaats:", {{"Plaats:", 100, 90}}, 300, 30, 100, 90};
  const OcrRegel postcode{"Postcode ....", {{"Postcode", 100, 120}, {"....", 230, 200}}, 200, 30, 100, 330};
  std::size_t keer = 0;
  std::vector<std::uint8_t> eerste, tweede;
  const FotoDiensten diensten{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
    ++keer;
    (keer == 1 ? eerste : tweede) = b.pixels;
    if (keer == 1) return std::vector<OcrRegel>{naam, plaats};
    // "Naam:" read a little lower and shorter, and the line in between.
    OcrRegel naam_weer = naam;
    naam_weer.y += 4, naam_weer.breedte -= 10, naam_weer.tekst = "Naam";
    return std::vector<OcrRegel>{naam_weer, postcode, plaats};
  }};
  auto recht = zet_foto_recht_met(foto->front(), {}, diensten);
  ASSERT_TRUE(recht);
  EXPECT_EQ(keer, 2u);
  EXPECT_NE(eerste, tweede);  // the ink darkened the second time
  ASSERT_EQ(recht->regels.size(), 3u);
  EXPECT_EQ(recht->regels[0].tekst, "Naam:");
  EXPECT_EQ(recht->regels[1].tekst, "Postcode ....");
  EXPECT_EQ(recht->regels[2].tekst, "Plaats:");
}

// foto_0.jpg put upright, with the copies that recognition got (it reads
// nothing on them) in gelezen.
std::optional<RechtePagina> foto_0_recht(std::vector<Beeld>& gelezen) {
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  if (!foto || foto->empty()) return std::nullopt;
  const FotoDiensten diensten{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
    gelezen.push_back(b);
    return std::vector<OcrRegel>{};
  }};
  return zet_foto_recht_met(foto->front(), {}, diensten);
}

// Recognition gets the upright page without its leader dots ("Naam ....."),
// which it would read as letters that hide the label: the rows of dots that
// the finder sees on the black-and-white page are white in both readings,
// though taking the noise down has rubbed out some of their dots.
TEST(FotoVanFormulier, HerkenningZonderStippels) {
  std::vector<Beeld> gelezen;
  const auto recht = foto_0_recht(gelezen);
  ASSERT_TRUE(recht);
  ASSERT_EQ(gelezen.size(), 2u);
  const std::size_t w = recht->beeld.breedte, h = recht->beeld.hoogte;
  const auto rijen = zoek_stippelrijen(grijs_van(recht->beeld), std::max<std::size_t>(3, w / 250), 140);
  ASSERT_FALSE(rijen.empty());
  for (const Beeld& b : gelezen) {
    ASSERT_EQ(b.breedte, w);
    const std::vector<std::uint8_t> grijs = grijs_van(b).pixels;
    for (const Stippelrij& r : rijen) {
      std::size_t inkt = 0;
      for (std::size_t y = r.y0; y < r.y1; ++y)
        for (std::size_t x = r.x0; x < r.x1; ++x) inkt += grijs[y * w + x] < 200;
      EXPECT_EQ(inkt, 0u) << r.x0 << "," << r.y0;
    }
  }
}

// The photo's own reading also reads the table around the page, as letters
// beside it or on its edge: those lines are not the page's. The page's
// corners in foto_0.jpg: (37, 35), (1167, 61), (1216, 1737), (62, 1701).
TEST(FotoVanFormulier, RegelsNaastDePaginaVallenWeg) {
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  ASSERT_TRUE(foto && !foto->empty());
  auto regel = [](const char* t, float x, float y, float b, float h) { return OcrRegel{t, {{t, x, b}}, y, h, x, b}; };
  const std::vector<OcrRegel> regels{regel("Naam", 300, 300, 80, 20), regel("mmm", 5, 900, 25, 20),
                                     regel("an on ann", 300, 1718, 200, 30), regel("Slot", 300, 1650, 60, 20)};
  auto recht = zet_pagina_recht(foto->front(), regels);
  ASSERT_TRUE(recht);
  std::vector<std::string> gebleven;
  for (const OcrRegel& r : recht->regels) gebleven.push_back(r.tekst);
  EXPECT_EQ(gebleven, (std::vector<std::string>{"Naam", "Slot"}));
}

// The seam where the table around the page shows at its edge is white on the
// copies that are recognised and on the page the finder gets.
TEST(FotoVanFormulier, RandVanDePaginaWit) {
  std::vector<Beeld> beelden;
  const auto recht = foto_0_recht(beelden);
  ASSERT_TRUE(recht);
  beelden.push_back(recht->beeld);
  for (const Beeld& b : beelden) {
    const std::size_t w = b.breedte, h = b.hoogte, rand = std::min(w, h) / 100;
    const std::vector<std::uint8_t> grijs = grijs_van(b).pixels;
    std::size_t donker = 0;
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x)
        donker += (y < rand || y + rand >= h || x < rand || x + rand >= w) && grijs[y * w + x] < 200;
    EXPECT_EQ(donker, 0u);
  }
}

// A line of marks alone that one reading made of grey letters gives way to
// the other reading's line of words on the same spot.
TEST(FotoVanFormulier, TekensWijkenVoorWoorden) {
  auto regel = [](const char* t, float x, float y, float b, float h) { return OcrRegel{t, {{t, x, b}}, y, h, x, b}; };
  std::vector<OcrRegel> regels{regel("Naam:", 100, 100, 200, 30), regel("z", 100, 400, 28, 30),
                               regel("Slot", 100, 800, 100, 30)};
  voeg_ontbrekende_regels_toe(regels, {regel("Woonplaats", 100, 402, 130, 28), regel("| -", 100, 104, 150, 28)});
  std::vector<std::string> teksten;
  for (const OcrRegel& r : regels) teksten.push_back(r.tekst);
  EXPECT_EQ(teksten, (std::vector<std::string>{"Naam:", "Woonplaats", "Slot"}));
}

TEST(FotoVanFormulier, OntbrekendeRegelsToevoegen) {
  auto regel = [](const char* t, float x, float y, float b, float h) {
    return OcrRegel{t, {{t, x, b}}, y, h, x, b};
  };
  struct Geval {
    const char* naam;
    OcrRegel extra;
    bool erbij;
  };
  for (const Geval& g : {
           Geval{"elders op de pagina", regel("Adres:", 100, 400, 80, 30), true},
           Geval{"naast de regel op dezelfde rij", regel("Ja", 600, 102, 40, 30), true},
           Geval{"over de regel, iets lager", regel("Naam", 120, 110, 60, 30), false},
           Geval{"rakend aan de onderkant", regel("Datum", 100, 125, 80, 30), true},
           Geval{"zonder hoogte", regel("Adres:", 100, 400, 80, 0), false},
           Geval{"alleen tekens, over de rij erboven", regel("- , |", 100, 118, 500, 45), false},
           Geval{"een letter", regel("J", 100, 400, 20, 30), false},
       }) {
    SCOPED_TRACE(g.naam);
    std::vector<OcrRegel> regels{regel("Naam:", 100, 100, 200, 30), regel("Slot", 100, 800, 100, 30)};
    voeg_ontbrekende_regels_toe(regels, {g.extra});
    ASSERT_EQ(regels.size(), g.erbij ? 3u : 2u);
    EXPECT_EQ(regels.front().tekst, "Naam:");
    EXPECT_EQ(regels.back().tekst, "Slot");
  }
}

// A label's colon that one reading lost is taken from the other reading of
// the same spot; a colon after another word or elsewhere is not.
TEST(FotoVanFormulier, DubbelepuntUitDeAndereLezing) {
  const OcrRegel eerste{"Geboren te Plaats", {{"Geboren", 100, 90}, {"te", 200, 20}, {"Plaats", 230, 70}}, 100, 30, 100, 200};
  struct Geval {
    std::vector<OcrWoord> tweede;
    const char* verwacht;
  };
  for (const Geval& g : {
           Geval{{{"Plaats:", 232, 76}}, "Geboren te Plaats:"},
           Geval{{{"Plaats", 232, 76}}, "Geboren te Plaats"},
           Geval{{{"Plaatsen:", 232, 90}}, "Geboren te Plaats"},
           Geval{{{"Plaats:", 600, 76}}, "Geboren te Plaats"},
       }) {
    SCOPED_TRACE(g.verwacht);
    std::vector<OcrRegel> regels{eerste};
    voeg_ontbrekende_regels_toe(regels, {OcrRegel{"", g.tweede, 102, 28, 100, 600}});
    ASSERT_EQ(regels.size(), 1u);
    EXPECT_EQ(regels[0].tekst, g.verwacht);
    EXPECT_EQ(regels[0].woorden.back().tekst, std::string(g.verwacht).substr(11));
  }
}

// A colon that neither reading kept but that stands in the pixels right
// after the word, or at the end of its box, is put back; other marks there
// are no colon.
TEST(FotoVanFormulier, DubbelepuntUitDePixels) {
  struct Vak {
    std::size_t x0, y0, x1, y1;
  };
  struct Geval {
    const char* naam;
    std::vector<Vak> inkt;  // besides the word itself, 100..180 x 104..124
    std::vector<OcrWoord> woorden;
    const char* verwacht;
  };
  const std::vector<OcrWoord> alleen{{"Beroep", 100, 80}};
  const Vak boven{184, 109, 188, 113}, onder{184, 119, 188, 123};
  for (const Geval& g : {
           Geval{"dubbelepunt", {boven, onder}, alleen, "Beroep:"},
           Geval{"laatste letter steekt een pixel uit", {boven, onder, {180, 112, 182, 120}}, alleen, "Beroep:"},
           Geval{"al een dubbelepunt", {boven, onder}, {{"Beroep:", 100, 80}}, "Beroep:"},
           Geval{"alleen een punt", {onder}, alleen, "Beroep"},
           Geval{"twee punten naast elkaar", {onder, {190, 119, 194, 123}}, alleen, "Beroep"},
           Geval{"stippels op de grondlijn", {onder, {190, 119, 194, 123}, {196, 119, 200, 123}}, alleen, "Beroep"},
           Geval{"een streep", {{184, 104, 187, 124}}, alleen, "Beroep"},
           Geval{"punt boven een streep", {boven, {184, 116, 188, 127}}, alleen, "Beroep"},
           Geval{"niets", {}, alleen, "Beroep"},
           Geval{"volgend woord vlak erna", {boven, onder}, {{"Beroep", 100, 80}, {"x", 186, 10}}, "Beroep x"},
           // Recognition boxed the colon with the word and did not read it.
           Geval{"dubbelepunt in het vak van het woord", {boven, onder}, {{"Beroep", 100, 90}}, "Beroep:"},
           Geval{"een streep in het vak van het woord", {{184, 104, 187, 124}}, {{"Beroep", 100, 90}}, "Beroep"},
           Geval{"punt boven een streep in het vak van het woord", {boven, {184, 116, 188, 127}},
                 {{"Beroep", 100, 90}}, "Beroep"},
       }) {
    SCOPED_TRACE(g.naam);
    Grijsbeeld beeld;
    beeld.breedte = 400;
    beeld.hoogte = 200;
    beeld.pixels.assign(400 * 200, 255);
    std::vector<Vak> inkt = g.inkt;
    inkt.push_back({100, 104, 180, 124});
    for (const Vak& v : inkt)
      for (std::size_t y = v.y0; y < v.y1; ++y)
        for (std::size_t x = v.x0; x < v.x1; ++x) beeld.pixels[y * 400 + x] = 0;
    std::string tekst;
    for (const OcrWoord& w : g.woorden) tekst += (tekst.empty() ? "" : " ") + w.tekst;
    std::vector<OcrRegel> regels{OcrRegel{tekst, g.woorden, 100, 26, 100, 100}};
    vul_dubbelepunten_aan(beeld, regels);
    EXPECT_EQ(regels[0].tekst, g.verwacht);
    EXPECT_EQ(regels[0].woorden[0].tekst, std::string(g.verwacht).substr(0, std::string(g.verwacht).find(' ')));
  }
}

// A page photographed in dim, even light is kept as a scan of it would be:
// paper white and ink black, not all dark.
TEST(FotoVanFormulier, SchemerigeFotoWordtWitPapier) {
  const Grijsbeeld g = foto_van_vierhoek(700, 960, {Beeldpunt{40, 30}, Beeldpunt{660, 45}, Beeldpunt{680, 930}, Beeldpunt{25, 910}});
  Beeld foto;
  foto.breedte = 700;
  foto.hoogte = 960;
  for (std::uint8_t p : g.pixels) {
    const auto v = static_cast<std::uint8_t>(p / 2);  // paper 117, ink 15, background 45
    foto.pixels.insert(foto.pixels.end(), {v, v, v, 255});
  }
  auto recht = zet_foto_recht_met(foto, {}, FotoDiensten{});
  ASSERT_TRUE(recht);
  auto pixel = [&](double fx, double fy) {
    const auto x = static_cast<std::size_t>(fx * recht->beeld.breedte);
    const auto y = static_cast<std::size_t>(fy * recht->beeld.hoogte);
    return recht->beeld.pixels[(y * recht->beeld.breedte + x) * 4];
  };
  EXPECT_EQ(pixel(0.85, 0.5), 255);  // paper right of the text
  EXPECT_EQ(pixel(0.3, 0.206), 0);   // a bar of text
}

}  // namespace
