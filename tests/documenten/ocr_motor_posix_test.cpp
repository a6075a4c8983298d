// Real recognition of rendered pages (tests/documenten/maak_ocr_fixtures.py).
#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "documenten/pagina_herkenning.h"
#include "kern/teksten.h"
#include "tests/documenten/korrelige_foto.h"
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

// Sparse pages, which a reading of vertical text could take for pages on
// their side, in each of the four ways they can lie: the page kept is the
// upright one, and the user hears of a turn only when there was one.
TEST_F(Tesseract, IjlePaginasInElkeStand) {
  struct Geval {
    const char* naam;
    const char* woord;     // in the text when it is read the right way up
    const char* envelop;   // the envelope notice, when it is one
  };
  const Geval gevallen[] = {
      {"formulier.png", "Vrouw", nullptr},
      {"briefje.png", "schuur", nullptr},
      {"envelop_zegel.png", "Dorpsstraat",
       "This is an envelope from Postbus 77, 2500 AA Den Haag, to Familie de Jong, Dorpsstraat 5, 1234 AB Ergens."},
  };
  for (const Geval& g : gevallen) {
    const Beeld rechtop = laad(g.naam);
    for (int stand = 0; stand < 4; ++stand) {
      SCOPED_TRACE(std::string(g.naam) + " turned " + std::to_string(stand) + " quarters");
      auto d = herken(draai_beeld(rechtop, stand));
      ASSERT_EQ(d.beelden.size(), 1u);
      const Beeld bewaard = pak_uit(d.beelden[0]);
      EXPECT_TRUE(bewaard.breedte == rechtop.breedte && bewaard.hoogte == rechtop.hoogte &&
                  bewaard.pixels == rechtop.pixels)
          << bewaard.breedte << " x " << bewaard.hoogte;
      const auto standmeldingen = std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding);
      EXPECT_EQ(standmeldingen, stand == 0 ? 0 : 1) << d.tekst;
      EXPECT_NE(d.tekst.find(g.woord), std::string::npos) << d.tekst;
      if (g.envelop) EXPECT_NE(std::find(d.meldingen.begin(), d.meldingen.end(), g.envelop), d.meldingen.end()) << d.tekst;
    }
  }
}

// A sparse Dutch form photographed by a phone in poor light (grain, a lamp
// lighting one side, the table around it), lying every way, read as a Dutch
// user's program reads it: its words are read and the page kept is the
// upright photo.
TEST_F(Tesseract, KorreligeFotoInElkeStand) {
  zet_taal_engels(false);
  const Beeld foto = korrelige_foto(verklein_beeld(laad("formulier.png"), 2339));
  for (int stand = 0; stand < 4; ++stand) {
    SCOPED_TRACE(std::to_string(stand) + " quarters");
    auto d = herken(draai_beeld(foto, stand));
    ASSERT_EQ(d.beelden.size(), 1u);
    EXPECT_TRUE(is_dezelfde_foto(pak_uit(d.beelden[0]), foto));
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), stand == 0 ? 0 : 1) << d.tekst;
    EXPECT_NE(d.tekst.find("Vrouw"), std::string::npos) << d.tekst;
  }
}

TEST_F(Tesseract, LabelsVoorStippelsBlijven) {
  // Read with their leader dots, these lines came out as nothing at all.
  auto d = herken(laad("stippels.png"));
  for (const char* label : {"Beroep", "Naam", "Postcode", "Datum"})
    EXPECT_NE(d.tekst.find(label), std::string::npos) << label << ": " << d.tekst;
  EXPECT_EQ(d.tekst.find("\u2026"), std::string::npos) << d.tekst;
}

TEST_F(Tesseract, LegeBladzijde) {
  Beeld wit{std::vector<std::uint8_t>(800 * 600 * 4, 255), 800, 600};
  auto d = herken(wit);
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  EXPECT_EQ(d.tekst, tekst("OcrNiets") + "\r\n");
}

namespace {

// A large page full of text: the letter four times over, two by two.
Beeld grote_pagina() {
  Beeld brief = laad("brief.png");
  Beeld groot{std::vector<std::uint8_t>(static_cast<std::size_t>(brief.breedte) * 2 * brief.hoogte * 2 * 4, 255),
              brief.breedte * 2, brief.hoogte * 2};
  for (std::uint32_t y = 0; y < groot.hoogte; ++y)
    for (std::uint32_t x = 0; x < groot.breedte; ++x) {
      const std::uint8_t* van = &brief.pixels[(static_cast<std::size_t>(y % brief.hoogte) * brief.breedte +
                                              x % brief.breedte) * 4];
      std::copy(van, van + 4, &groot.pixels[(static_cast<std::size_t>(y) * groot.breedte + x) * 4]);
    }
  return groot;
}

// The processor time a thread has used: the machine running the tests may
// be busy, so what the recognition costs is measured on its own thread.
std::chrono::milliseconds rekentijd(pthread_t draad) {
  clockid_t klok;
  timespec t{};
  if (pthread_getcpuclockid(draad, &klok) != 0 || clock_gettime(klok, &t) != 0) return {};
  return std::chrono::milliseconds(static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
}

}  // namespace

// Cancel during a page's recognition stops Tesseract between two words:
// once the flag is up, the engine works less than a second more. The flag
// goes up after one second of the engine's own processor time, well before
// the page's three or more: on a loaded machine the button's thread may
// wake late, and the page must still be unread when it does.
TEST_F(Tesseract, AfbrekenStoptLopendeHerkenning) {
  Beeld pagina = grote_pagina();
  auto motor = maak_ocr_motor();
  ASSERT_TRUE(motor) << motor.error();
  std::atomic<bool> afbreken{false};
  zet_ocr_afbreekvlag(&afbreken);
  const pthread_t herkenner = pthread_self();
  const auto begin = rekentijd(herkenner);
  std::chrono::milliseconds bij_afbreken{};
  std::atomic<bool> klaar{false};
  std::thread knop([&] {
    while (!klaar && rekentijd(herkenner) - begin < std::chrono::milliseconds(1000))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bij_afbreken = rekentijd(herkenner);
    afbreken = true;
  });
  auto uitslag = herken_tekst(*motor, pagina);
  const auto eind = rekentijd(herkenner);
  klaar = true;
  knop.join();
  zet_ocr_afbreekvlag(nullptr);
  ASSERT_FALSE(uitslag) << "the page was read before Cancel";
  EXPECT_EQ(uitslag.error(), tekst("OcrAfgebroken"));
  EXPECT_LT(eind - bij_afbreken, std::chrono::milliseconds(1000)) << (bij_afbreken - begin).count();
  std::printf("cancel: %lld ms before, %lld ms after\n", static_cast<long long>((bij_afbreken - begin).count()),
              static_cast<long long>((eind - bij_afbreken).count()));
  // The engine reads the next page as usual once the flag is down again.
  afbreken = false;
  auto weer = herken_tekst(*motor, laad("envelop.png"));
  ASSERT_TRUE(weer) << weer.error();
  EXPECT_FALSE(weer->regels.empty());
}

// A page that takes longer than the limit is given up with a text that says so.
TEST_F(Tesseract, TijdsgrensStoptHerkenning) {
  Beeld pagina = grote_pagina();
  auto motor = maak_ocr_motor_met_grens(300);
  ASSERT_TRUE(motor) << motor.error();
  const auto begin = rekentijd(pthread_self());
  auto uitslag = herken_tekst(*motor, pagina);
  const auto duur = rekentijd(pthread_self()) - begin;
  ASSERT_FALSE(uitslag);
  EXPECT_EQ(uitslag.error(), tekst_met("OcrTeLang", {"1"}));
  std::printf("limit: %lld ms\n", static_cast<long long>(duur.count()));
}

// Cancel set before a page starts: nothing is recognised, the page says why.
TEST_F(Tesseract, AfgebrokenVoorDeStart) {
  std::atomic<bool> afbreken{true};
  zet_ocr_afbreekvlag(&afbreken);
  auto d = herken(laad("brief.png"));
  zet_ocr_afbreekvlag(nullptr);
  EXPECT_EQ(d.herkenning_fout, tekst("OcrAfgebroken"));
}

// The engine gives a page's skew as Windows' engine does: the clockwise
// turn of its text, in degrees; the page kept is turned back by as much.
TEST_F(Tesseract, ScheefteIsDeDraaiingMetDeKlokMee) {
  const Beeld brief = laad("brief.png");
  for (double graden : {3.0, -3.0}) {
    auto motor = maak_ocr_motor();
    ASSERT_TRUE(motor) << motor.error();
    auto uitslag = herken_tekst(*motor, draai_over_hoek(brief, graden));
    ASSERT_TRUE(uitslag) << uitslag.error();
    EXPECT_NEAR(uitslag->hoek, graden, 0.5) << graden;
    auto motor2 = maak_ocr_motor();
    ASSERT_TRUE(motor2) << motor2.error();
    auto lezing = lees_pagina(draai_over_hoek(brief, graden), ScanInhoud::Brief, *motor2);
    ASSERT_TRUE(lezing) << lezing.error();
    EXPECT_NEAR(lezing->rechtgezet, -graden, 0.5) << graden;
  }
}
