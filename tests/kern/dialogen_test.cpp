// The portable parts of task dialogs and background jobs, in both builds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

std::string logboek(const TijdelijkeGegevensmap& t) { return lees_bestand(t.gegevens() / "logboek.txt").value_or(""); }

}  // namespace

TEST(Dialoog, InstellingVolgtDeBeschrijving) {
  Dialoog d;
  d.knoppen = {{"Brief\nMet de camera", 3601}, {"Envelop", 3602}};
  d.titel = "Titel";
  d.kop = "Kop";
  d.tekst = "Regel 1\nRegel 2";
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  d.standaardknop = 3602;
  d.voetregel = "Voet";
  DialoogInstelling c = maak_dialooginstelling(d);
  EXPECT_EQ(c.vlaggen, 0x1018u);
  EXPECT_EQ(c.gewone_knoppen, 8u);
  EXPECT_EQ(c.titel, u"Titel");
  EXPECT_EQ(c.tekst, u"Regel 1\nRegel 2");
  EXPECT_THAT(c.knoppen, ElementsAre(Pair(3601, u"Brief\nMet de camera"), Pair(3602, u"Envelop")));
  EXPECT_EQ(c.standaardknop, 3602);
  EXPECT_EQ(c.voetregel, u"Voet");
  EXPECT_EQ(c.pictogram, std::nullopt);

  Dialoog kaal;
  kaal.pictogram = PICTOGRAM_WAARSCHUWING;
  DialoogInstelling k = maak_dialooginstelling(kaal);
  EXPECT_EQ(k.vlaggen, 0x1008u);
  EXPECT_EQ(k.voetregel, std::nullopt);
  EXPECT_EQ(k.pictogram, 0xFFFF);
  EXPECT_TRUE(k.knoppen.empty());
}

TEST(Dialoog, HresultAlsHexadecimaal) {
  EXPECT_EQ(hresult_tekst(static_cast<std::int32_t>(0x80004005)), "0x80004005");
  EXPECT_EQ(hresult_tekst(0x57), "0x57");
  EXPECT_EQ(hresult_tekst(-1), "0xffffffff");
}

TEST(Dialoog, VraagEnMelding) {
  zet_taal_engels(false);
  Dialoog ja = vraag_dialoog("Kop", "Tekst", true);
  EXPECT_EQ(ja.titel, "Quorvel");
  EXPECT_EQ(ja.gewone_knoppen, GEWOON_JA | GEWOON_NEE);
  EXPECT_EQ(ja.standaardknop, KNOP_JA);
  EXPECT_EQ(ja.pictogram, PICTOGRAM_INFORMATIE);
  EXPECT_EQ(vraag_dialoog("Kop", "Tekst", false).standaardknop, KNOP_NEE);

  Dialoog m = melding_dialoog("Kop", "a\r\nb", PICTOGRAM_WAARSCHUWING);
  EXPECT_EQ(m.gewone_knoppen, GEWOON_OK);
  EXPECT_EQ(m.standaardknop, 0);
  EXPECT_EQ(m.tekst, "a\r\nb");
  EXPECT_EQ(melding_logregel("Kop", "a\r\nb\nc", PICTOGRAM_WAARSCHUWING), "Melding: Kop | a\r b c");
  EXPECT_EQ(melding_logregel("Kop", "a\nb", PICTOGRAM_INFORMATIE), std::nullopt);
}


TEST(Rondleiding, Paginas) {
  zet_taal_engels(true);
  Dialoog een = rondleiding_pagina(1);
  EXPECT_EQ(een.titel, "Guided tour (1 of 5)");
  EXPECT_EQ(een.kop, "Welcome to Quorvel");
  EXPECT_EQ(een.tekst, tekst("Rondleiding1"));
  EXPECT_THAT(een.knoppen, ElementsAre(Pair("Next", KNOP_VOLGENDE), Pair("Close", KNOP_SLUITEN)));
  EXPECT_EQ(een.standaardknop, KNOP_VOLGENDE);
  EXPECT_EQ(een.gewone_knoppen, 0u);
  EXPECT_EQ(een.pictogram, PICTOGRAM_INFORMATIE);
  EXPECT_FALSE(een.opdrachtknoppen);

  EXPECT_EQ(rondleiding_pagina(3).titel, "Guided tour (3 of 5)");
  EXPECT_THAT(rondleiding_pagina(4).knoppen,
              ElementsAre(Pair("Previous", KNOP_VORIGE), Pair("Next", KNOP_VOLGENDE), Pair("Close", KNOP_SLUITEN)));
  Dialoog vijf = rondleiding_pagina(5);
  EXPECT_EQ(vijf.kop, "Privacy and contact");
  EXPECT_THAT(vijf.knoppen, ElementsAre(Pair("Previous", KNOP_VORIGE), Pair("Get started", KNOP_SLUITEN)));
  EXPECT_EQ(vijf.standaardknop, KNOP_SLUITEN);

  zet_taal_engels(false);
  EXPECT_EQ(rondleiding_pagina(3).titel, "Rondleiding (3 van 5)");
}

TEST(Rondleiding, Wandeling) {
  struct Geval {
    std::vector<std::int32_t> knoppen;
    std::vector<int> paginas;
  };
  const Geval gevallen[] = {
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_SLUITEN}, {1, 2, 3, 4, 5}},
      {{KNOP_VOLGENDE, KNOP_VORIGE, KNOP_SLUITEN}, {1, 2, 1}},
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_ANNULEREN}, {1, 2, 3}},
      {{KNOP_ANNULEREN}, {1}},
      // Page 5 has no Next; a stray id ends the tour.
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE}, {1, 2, 3, 4, 5}},
  };
  zet_taal_engels(true);
  for (const auto& g : gevallen) {
    std::vector<int> gezien;
    std::size_t i = 0;
    rondleiding_met(nullptr, [&](Venster, const Dialoog& d) {
      gezien.push_back(d.titel[13] - '0');  // "Guided tour (n of 5)"
      return i < g.knoppen.size() ? g.knoppen[i++] : KNOP_ANNULEREN;
    });
    EXPECT_EQ(gezien, g.paginas);
  }
  EXPECT_EQ(rondleiding_volgende(1, KNOP_VORIGE), 0);
}

TEST(Voortgang, ZetVoortgangBegrenstOp100) {
  Voortgang v;
  EXPECT_EQ(v.staat.met([](Voortgangsstaat& s) { return s.tekst; }), "\u00A0");
  zet_voortgang(v, "Bezig", 150);
  auto s = v.staat.met([](Voortgangsstaat& s) { return s; });
  EXPECT_EQ(s.tekst, "Bezig");
  EXPECT_EQ(s.procent, 100u);
  EXPECT_FALSE(s.klaar);
  voortgang_doorgeven(&v, "Pagina 2");
  EXPECT_EQ(v.staat.met([](Voortgangsstaat& s) { return s.procent; }), 0u);
}

TEST(Voortgang, TikStuurtAlleenVeranderingen) {
  Voortgang v;
  Tikactie a = voortgang_tik(v);
  EXPECT_EQ(a.tekst, "\u00A0");
  EXPECT_EQ(a.procent, std::nullopt);
  EXPECT_FALSE(a.sluiten);

  zet_voortgang(v, "Stap", 40);
  a = voortgang_tik(v);
  EXPECT_EQ(a.tekst, "Stap");
  EXPECT_EQ(a.procent, 40u);
  EXPECT_TRUE(a.verlaat_marquee);

  // Same text again: nothing to send; 0 keeps the bar at 40.
  zet_voortgang(v, "Stap", 0);
  a = voortgang_tik(v);
  EXPECT_EQ(a.tekst, std::nullopt);
  EXPECT_EQ(a.procent, std::nullopt);

  zet_voortgang(v, "Stap", 150);
  a = voortgang_tik(v);
  EXPECT_EQ(a.procent, 100u);
  EXPECT_FALSE(a.verlaat_marquee);

  v.staat.met([](Voortgangsstaat& s) { s.klaar = true; });
  EXPECT_TRUE(voortgang_tik(v).sluiten);
}

TEST(Voortgang, AnnulerenNaKlaarTeltNiet) {
  Voortgang bezig;
  voortgang_annuleer(bezig);
  EXPECT_TRUE(bezig.afbreken.load());
  Voortgang klaar;
  klaar.staat.met([](Voortgangsstaat& s) { s.klaar = true; });
  voortgang_annuleer(klaar);
  EXPECT_FALSE(klaar.afbreken.load());
}

TEST(Voortgang, UitkomstNaSluiten) {
  TijdelijkeGegevensmap tijdelijk;
  zet_taal_engels(true);
  {
    // Cancelled, but the value was stored in time: it is used, no log line.
    Voortgang v;
    Uitkomst<int> u;
    v.afbreken = true;
    u.waarde.met([](std::optional<int>& w) { w = 7; });
    EXPECT_EQ(wacht_op_uitkomst<int>(nullptr, "Kop", v, u), 7);
    EXPECT_EQ(logboek(tijdelijk), "");
  }
  {
    Voortgang v;
    Uitkomst<int> u;
    v.afbreken = true;
    EXPECT_EQ(wacht_op_uitkomst<int>(nullptr, "Bezig met scannen", v, u), std::nullopt);
    EXPECT_EQ(logboek(tijdelijk).substr(20), "Geannuleerd: Bezig met scannen\r\n");
  }
  {
    // Without a dialog the runner waits for the value.
    Voortgang v;
    Uitkomst<std::string> u;
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      u.waarde.met([](std::optional<std::string>& w) { w = "laat"; });
    });
    EXPECT_EQ(wacht_op_uitkomst<std::string>(nullptr, "Kop", v, u), "laat");
    later.join();
  }
}

TEST(Werk, GeeftDeWaardeTerug) {
  TijdelijkeGegevensmap tijdelijk;
  auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Proef", [](Voortgang& v) {
    zet_voortgang(v, "Bezig", 10);
    return std::string("klaar");
  });
  EXPECT_EQ(uitkomst, "klaar");
  EXPECT_EQ(logboek(tijdelijk), "");
}


TEST(Werk, ZetDeWaardeVoorKlaar) {
  // The worker stores its value before it marks the job done, so a done job
  // always has its value.
  for (int i = 0; i < 50; ++i) {
    auto v = std::make_shared<Voortgang>();
    Uitkomst<int> u;
    auto taak = [](Voortgang&) { return 3; };
    std::thread t([&] { voer_werk_uit<int>(*v, u, taak); });
    while (!v->staat.met([](Voortgangsstaat& s) { return s.klaar; })) std::this_thread::yield();
    EXPECT_EQ(u.waarde.neem(), 3);
    t.join();
  }
}

