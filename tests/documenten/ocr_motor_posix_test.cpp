// Real recognition of rendered pages (tests/documenten/maak_ocr_fixtures.py).
#include <gtest/gtest.h>

#include "documenten/pagina_herkenning.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

Beeld laad(const char* naam) {
  auto beelden = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / naam);
  EXPECT_TRUE(beelden) << (beelden ? "" : beelden.error());
  return beelden && !beelden->empty() ? beelden->front() : Beeld{};
}

Document herken(const Beeld& b, ScanInhoud inhoud = ScanInhoud::Brief) {
  DocumentBouwer bouwer = nieuw_document("proef");
  herken_paginatekst(bouwer, b, 1, inhoud);
  return document_klaar(std::move(bouwer));
}

class Tesseract : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
  TijdelijkeGegevensmap map;
};

}  // namespace

TEST_F(Tesseract, RechtopMetKopEnAfgebrokenWoord) {
  auto d = herken(laad("brief.png"));
  EXPECT_TRUE(d.meldingen.empty());
  EXPECT_NE(d.tekst.find("Geachte heer Jansen,"), std::string::npos) << d.tekst;
  EXPECT_NE(d.tekst.find("verbinding met uw bank"), std::string::npos) << d.tekst;
  ASSERT_FALSE(d.koppen.empty()) << d.tekst;
  EXPECT_EQ(d.koppen[0].titel, "Aanslag belasting");
  EXPECT_FALSE(d.ocr_regels[0].empty());
}

TEST_F(Tesseract, OndersteBovenWordtGedraaid) {
  auto d = herken(draai_beeld(laad("brief.png"), 2));
  ASSERT_FALSE(d.meldingen.empty()) << d.tekst;
  EXPECT_TRUE(d.meldingen[0].starts_with("Please note: page 1 was upside down")) << d.meldingen[0];
  EXPECT_NE(d.tekst.find("Geachte heer Jansen,"), std::string::npos) << d.tekst;
}

// Tesseract turns a page with upright lines by a quarter itself before it
// reads, so a page on its side may come out as turned by a half: what
// matters is that it is read and that the user hears it was turned.
TEST_F(Tesseract, OpZijnKant) {
  auto d = herken(draai_beeld(laad("brief.png"), 1));
  ASSERT_FALSE(d.meldingen.empty()) << d.tekst;
  EXPECT_TRUE(d.meldingen[0].starts_with("Please note: page 1 was ")) << d.meldingen[0];
  EXPECT_NE(d.tekst.find("Geachte heer Jansen,"), std::string::npos) << d.tekst;
}

TEST_F(Tesseract, ScheveBladzijdeWordtGemeld) {
  auto d = herken(draai_over_hoek(laad("brief.png"), 3.0));
  ASSERT_FALSE(d.meldingen.empty()) << d.tekst;
  EXPECT_NE(d.meldingen[0].find("degrees crooked"), std::string::npos) << d.meldingen[0];
  EXPECT_NE(d.tekst.find("Jansen"), std::string::npos) << d.tekst;
}

TEST_F(Tesseract, EnvelopMetAfzenderEnAdres) {
  auto d = herken(laad("envelop.png"));
  ASSERT_EQ(d.meldingen.size(), 1u) << d.tekst;
  EXPECT_EQ(d.meldingen[0],
            "This is an envelope from Gemeente Voorbeeld, to Mevrouw J. de Vries, Kerkstraat 12, 1234 AB Plaats.");
}

TEST_F(Tesseract, LegeBladzijde) {
  Beeld wit{std::vector<std::uint8_t>(800 * 600 * 4, 255), 800, 600};
  auto d = herken(wit);
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  EXPECT_EQ(d.tekst, tekst("OcrNiets") + "\r\n");
}
