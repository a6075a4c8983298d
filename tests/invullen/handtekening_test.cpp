// The signature: the marker and the question test, the stored file, the
// extraction from a scan and its place on a saved PDF.
#include <gtest/gtest.h>

#include "invullen/handtekening.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "tests/invullen/invul_hulp.h"

namespace {

TEST(Handtekening, Merk) {
  std::pair<const char*, bool> gevallen[] = {
      {"[my signature]", true},       {"[mijn handtekening]", true}, {"  [my signature]\r\n", true},
      {"\n[mijn handtekening] ", true}, {"[My Signature]", false},     {"[my signature] x", false},
      {"", false},                    {"   ", false},
  };
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    for (auto [tekst, merk] : gevallen) EXPECT_EQ(is_handtekening_merk(tekst), merk) << tekst << engels;
  }
  zet_taal_engels(false);
}

TEST(Handtekening, Vraag) {
  std::pair<const char*, bool> gevallen[] = {
      {"HANDTEKENING", true},      {"Handtekeningen", true}, {"Datum en ondertekening", true},
      {"Your signature", true},    {"Please sign here", true}, {"Paraaf", true},
      {"sign", false},             {"Ondertekenaar", false}, {"Naam", false},
  };
  for (auto [tekst, vraag] : gevallen) EXPECT_EQ(is_handtekening_vraag(tekst), vraag) << tekst;
}

TEST(Handtekening, WitDoek) {
  Beeld b = wit_doek(3, 2);
  EXPECT_EQ(b.pixels, std::vector<std::uint8_t>(24, 255));
}

TEST(Handtekening, CentimetersBij300Dpi) {
  EXPECT_EQ(centimeters_bij_300_dpi(600), "5,1");
  EXPECT_EQ(centimeters_bij_300_dpi(210), "1,8");
  EXPECT_EQ(centimeters_bij_300_dpi(900), "7,6");
}

// --- Extraction

Beeld vlak(std::uint32_t b, std::uint32_t h, std::uint8_t grijs = 255) {
  Beeld beeld = wit_doek(b, h);
  for (std::size_t i = 0; i < beeld.pixels.size(); ++i)
    if (i % 4 != 3) beeld.pixels[i] = grijs;
  return beeld;
}

void vul(Beeld& b, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
         std::array<std::uint8_t, 3> bgr = {0, 0, 0}) {
  for (std::uint32_t y = y0; y <= y1; ++y)
    for (std::uint32_t x = x0; x <= x1; ++x)
      for (int k = 0; k < 3; ++k) b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4 + k] = bgr[k];
}

// A frame two pixels thick around the box left..right, top..bottom.
void omlijn(Beeld& b, std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t o) {
  vul(b, l, t, r, t + 1);
  vul(b, l, o - 1, r, o);
  vul(b, l, t, l + 1, o);
  vul(b, r - 1, t, r, o);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> maat_van(const Beeld& b) {
  auto h = haal_handtekening_uit_beeld(b);
  if (!h) return std::nullopt;
  return std::pair{h->breedte, h->hoogte};
}

TEST(Uitknippen, WanneerEenHandtekeningGevondenWordt) {
  using Maat = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  struct Geval {
    const char* naam;
    Beeld beeld;
    Maat maat;
  };
  std::vector<Geval> gevallen;
  gevallen.push_back({"te smal", vlak(19, 500), std::nullopt});
  gevallen.push_back({"leeg", vlak(20, 20), std::nullopt});
  {
    // 7 rows by 12 columns in a 20 x 20 image: the smallest mark, margin 4
    // cut off at the edges.
    Beeld b = vlak(20, 20);
    vul(b, 4, 6, 15, 12);
    gevallen.push_back({"7 x 12", b, std::pair{20u, 15u}});
    Beeld laag = vlak(40, 40);
    vul(laag, 4, 6, 15, 11);
    gevallen.push_back({"6 rijen", laag, std::nullopt});
    Beeld smal = vlak(40, 40);
    vul(smal, 4, 6, 14, 12);
    gevallen.push_back({"11 kolommen", smal, std::nullopt});
  }
  {
    // Only a scanner's edge shadow, within one fiftieth of the sides.
    Beeld b = vlak(500, 500);
    vul(b, 0, 0, 499, 8);
    vul(b, 0, 0, 8, 499);
    gevallen.push_back({"randschaduw", b, std::nullopt});
  }
  {
    // An ink box 600 wide gets a margin of 20; one 90 x 40 a margin of 4.
    Beeld b = vlak(1000, 1000);
    omlijn(b, 200, 300, 800, 500);
    gevallen.push_back({"marge 20", b, std::pair{641u, 241u}});
    Beeld k = vlak(300, 300);
    omlijn(k, 100, 100, 190, 140);
    gevallen.push_back({"marge 4", k, std::pair{99u, 49u}});
  }
  {
    // A crop of 1200 x 300 comes back as 900 x 225; 800 x 1000 unscaled.
    Beeld breed = vlak(1400, 500);
    omlijn(breed, 100, 100, 1225, 325);
    gevallen.push_back({"verkleind", breed, std::pair{900u, 225u}});
    Beeld hoog = vlak(1000, 1200);
    omlijn(hoog, 100, 100, 837, 1037);
    gevallen.push_back({"niet verkleind", hoog, std::pair{800u, 1000u}});
  }
  for (const auto& g : gevallen) EXPECT_EQ(maat_van(g.beeld), g.maat) << g.naam;
}

TEST(Uitknippen, InktEnPapier) {
  Beeld b = vlak(200, 200);
  vul(b, 50, 50, 120, 60);                  // black ink
  vul(b, 50, 70, 120, 80, {200, 40, 20});  // a blue pen (blue, green, red)
  auto h = haal_handtekening_uit_beeld(b);
  ASSERT_TRUE(h);
  auto pixel = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &h->pixels[(static_cast<std::size_t>(y) * h->breedte + x) * 4];
    return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
  };
  // The crop starts 4 pixels before the ink (margin 4).
  EXPECT_EQ(pixel(0, 0), (std::array<std::uint8_t, 4>{120, 120, 120, 0}));
  EXPECT_EQ(pixel(10, 10), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  auto blauw = pixel(10, 30);
  EXPECT_EQ(blauw[0], 120);
  EXPECT_EQ(blauw[1], 40);
  EXPECT_EQ(blauw[2], 20);
  EXPECT_GT(blauw[3], 0);
  // A flat grey page (paper and ink at the same level) with a few darker
  // marks: found, but transparent everywhere.
  Beeld grijs = vlak(200, 200, 128);
  vul(grijs, 20, 20, 31, 26, {20, 20, 20});
  auto g = haal_handtekening_uit_beeld(grijs);
  ASSERT_TRUE(g);
  for (std::size_t i = 3; i < g->pixels.size(); i += 4) ASSERT_EQ(g->pixels[i], 0);
}

// --- The stored file

class OpgeslagenHandtekening : public InvulTest {
 protected:
  void SetUp() override {
    InvulTest::SetUp();
    // Nothing may pass through the temporary folder.
    tijdelijk_ = map_.map() / "tijdelijk";
    ASSERT_TRUE(maak_mappen(tijdelijk_));
    for (const char* naam : {"TMPDIR", "TMP", "TEMP"}) {
      oud_.emplace_back(naam, omgevingsvariabele(naam).value_or(""));
      zet_omgeving(naam, pad_tekst(tijdelijk_));
    }
  }
  void TearDown() override {
    EXPECT_TRUE(fs::is_empty(tijdelijk_));
    for (const auto& [naam, waarde] : oud_) zet_omgeving(naam.c_str(), waarde);
    InvulTest::TearDown();
  }
  fs::path tijdelijk_;
  std::vector<std::pair<std::string, std::string>> oud_;
};

Beeld proefbeeld() {
  Beeld b = wit_doek(5, 3);
  for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(i * 17);
  return b;
}

TEST_F(OpgeslagenHandtekening, BewarenLadenVerwijderen) {
  EXPECT_FALSE(handtekening_bestaat());
  EXPECT_FALSE(laad_handtekening());
  EXPECT_TRUE(verwijder_handtekening());  // nothing to remove is no failure
  const Beeld b = proefbeeld();
  ASSERT_TRUE(bewaar_handtekening(b));
  EXPECT_TRUE(handtekening_bestaat());
  auto terug = laad_handtekening();
  ASSERT_TRUE(terug);
  EXPECT_EQ(terug->breedte, 5u);
  EXPECT_EQ(terug->hoogte, 3u);
  EXPECT_EQ(terug->pixels, b.pixels);  // alpha included
  ASSERT_TRUE(verwijder_handtekening());
  EXPECT_FALSE(handtekening_bestaat());
}

// A removal that fails is reported (here the name is taken by a folder that
// is not empty).
TEST_F(OpgeslagenHandtekening, VerwijderenMislukt) {
  ASSERT_TRUE(maak_mappen(instellingen_map() / "handtekening.dat" / "iets"));
  EXPECT_FALSE(verwijder_handtekening());
  EXPECT_TRUE(handtekening_bestaat());
}

// Another user's file cannot be decrypted: it exists, but gives no image; a
// payload that is no picture gives none either.
TEST_F(OpgeslagenHandtekening, Onleesbaar) {
  ASSERT_TRUE(maak_mappen(instellingen_map()));
  ASSERT_TRUE(schrijf_bestand(instellingen_map() / "handtekening.dat", "van een ander"));
  EXPECT_TRUE(handtekening_bestaat());
  EXPECT_FALSE(laad_handtekening());
  ASSERT_TRUE(bewaar_beschermd(HANDTEKENING_BESTAND, "\x89PNG\r\n\x1a\n kapot"));
  EXPECT_FALSE(laad_handtekening());
  EXPECT_FALSE(handtekening_uit_png(""));
  // A new signature is saved beside both: neither is written over.
  const std::string geen_beeld = lees_bestand(instellingen_map() / "handtekening.dat").value_or("");
  ASSERT_TRUE(bewaar_handtekening(vlak(40, 20, 0)));
  EXPECT_TRUE(laad_handtekening());
  EXPECT_EQ(lees_bestand(instellingen_map() / "handtekening.dat.kapot").value_or(""), "van een ander");
  EXPECT_EQ(lees_bestand(instellingen_map() / "handtekening.dat.kapot-2").value_or(""), geen_beeld);
}

// --- On a saved PDF

TEST(Handtekening, Maat) {
  struct Geval {
    float breedte, hoogte;
    std::uint32_t bb, bh;
    double w, h;
  } gevallen[] = {
      {200, 40, 600, 200, 120, 40},   // the height limits
      {50, 20, 600, 200, 60, 20},     // at least 60 wide, wider than the place
      {100, 100, 6000, 20, 90, 0.3},  // the width limits: as wide as 0.9 of the place
      {10, 200, 20000, 100, 60, 0.3},
      // A very wide image (v = 0.005) where the height limits: v counts as
      // 0.01, so the image is 32 / 0.01 wide.
      {10000, 20, 1000, 5, 3200, 32},
  };
  for (const auto& g : gevallen) {
    HandtekeningPlek p{0, 0, 0, 0, 0, g.breedte, g.hoogte};
    Handtekeningmaat m = handtekening_maat(p, g.bb, g.bh);
    EXPECT_NEAR(m.breedte, g.w, 0.01) << g.breedte << "x" << g.hoogte;
    EXPECT_NEAR(m.hoogte, g.h, 0.01) << g.breedte << "x" << g.hoogte;
  }
}

std::string fout_van(const Resultaat<void>& r) { return r ? std::string() : r.error(); }

int vlaggen_van_widget(const std::string& pdf, int pagina, int widget) {
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(pdf);
  FPDF_PAGE p = FPDF_LoadPage(d, pagina);
  FPDF_ANNOTATION a = FPDFPage_GetAnnot(p, widget);
  int f = FPDFAnnot_GetFlags(a);
  FPDFPage_CloseAnnot(a);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return f;
}

int geladen_paginas = 0;

// Places on pages 3 and 1: each page loaded once, the images in place, the
// field's own widget hidden; a widget index that does not exist still gets
// the image.
TEST_F(InvulTest, HandtekeningOpDePagina) {
  PdfiumTabel t = gekoppelde_pdfium_tabel();
  t.FPDF_LoadPage = [](FPDF_DOCUMENT d, int i) {
    ++geladen_paginas;
    return ::FPDF_LoadPage(d, i);
  };
  const std::string pdf = maak_formulier(
      {{"", {"/FT /Tx /T (a) /Rect [100 100 300 140]"}}, {"", {}}, {"", {"/FT /Tx /T (b) /Rect [10 10 200 60]"}}});
  Beeld beeld = wit_doek(60, 20);
  geladen_paginas = 0;
  auto uit = handtekening_in_pdf(t, pdf,
                                 {{0, 0, 2, 10, 10, 190, 50}, {1, 99, 2, 300, 300, 100, 30}, {1, 0, 0, 100, 100, 200, 40}},
                                 beeld);
  ASSERT_TRUE(uit) << uit.error();
  EXPECT_EQ(geladen_paginas, 2);
  EXPECT_EQ(beelden_per_pagina(*uit), (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(vlaggen_van_widget(*uit, 0, 0) & FPDF_ANNOT_FLAG_HIDDEN);
  EXPECT_FALSE(vlaggen_van_widget(*uit, 2, 0) & FPDF_ANNOT_FLAG_HIDDEN);
}

// A place that cannot get its image (the library refuses it, the page is not
// there) fails the whole call with "OpslaanMislukt": a form that says it is
// signed must carry the signature.
TEST_F(InvulTest, HandtekeningZonderBeeldMislukt) {
  const std::string pdf = maak_formulier({{"", {"/FT /Tx /T (a) /Rect [100 100 300 140]"}}});
  PdfiumTabel weigert = gekoppelde_pdfium_tabel();
  weigert.FPDFImageObj_SetBitmap = [](FPDF_PAGE*, int, FPDF_PAGEOBJECT, FPDF_BITMAP) -> FPDF_BOOL { return 0; };
  const PdfiumTabel t = gekoppelde_pdfium_tabel();
  struct Geval {
    const PdfiumTabel* tabel;
    std::uint32_t pagina;
  } gevallen[] = {{&weigert, 0}, {&t, 5}};
  for (const auto& g : gevallen) {
    auto uit = handtekening_in_pdf(*g.tabel, pdf, {{1, 0, g.pagina, 100, 100, 200, 40}}, wit_doek(30, 10));
    ASSERT_FALSE(uit);
    EXPECT_EQ(uit.error(), tekst("OpslaanMislukt"));
  }
}

// Through the build's library on a file: a failure leaves the file as it was;
// no places leave it untouched.
TEST_F(InvulTest, HandtekeningInBestand) {
  const fs::path bestand = map_.map() / "getekend.pdf";
  const std::string pdf = maak_formulier({{"", {"/FT /Tx /T (a) /Rect [100 100 300 140]"}}});
  ASSERT_TRUE(schrijf_bestand(bestand, pdf));
  EXPECT_TRUE(zet_handtekening_in_pdf(bestand, {}, wit_doek(30, 10)));
  auto buiten = zet_handtekening_in_pdf(bestand, {{1, 0, 4, 100, 100, 200, 40}}, wit_doek(30, 10));
  EXPECT_EQ(fout_van(buiten), tekst("OpslaanMislukt"));
  EXPECT_EQ(lees_bestand(bestand), pdf);
  const fs::path geen_pdf = map_.map() / "geen.pdf";
  ASSERT_TRUE(schrijf_bestand(geen_pdf, "geen pdf"));
  EXPECT_EQ(fout_van(zet_handtekening_in_pdf(geen_pdf, {{0, 0, 0, 1, 1, 1, 1}}, wit_doek(30, 10))), tekst("LezenKapot"));
  EXPECT_EQ(lees_bestand(geen_pdf), "geen pdf");
  ASSERT_TRUE(zet_handtekening_in_pdf(bestand, {{1, 0, 0, 100, 100, 200, 40}}, wit_doek(30, 10)));
  EXPECT_EQ(beelden_per_pagina(*lees_bestand(bestand)), (std::vector<int>{1}));
}

}  // namespace
