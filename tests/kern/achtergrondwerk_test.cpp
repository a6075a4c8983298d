// The portable parts of background jobs, in both builds: the progress
// state, the ticks, cancelling and the runner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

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
    EXPECT_EQ(tijdelijk.logboek(), "");
  }
  {
    Voortgang v;
    Uitkomst<int> u;
    v.afbreken = true;
    bool geannuleerd = false;
    EXPECT_EQ(wacht_op_uitkomst<int>(nullptr, "Bezig met scannen", v, u, &geannuleerd), std::nullopt);
    EXPECT_EQ(tijdelijk.logboek().substr(20), "Geannuleerd: Bezig met scannen\r\n");
    EXPECT_TRUE(geannuleerd);
  }
  {
    // Without a dialog the runner waits for the value.
    Voortgang v;
    Uitkomst<std::string> u;
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      u.waarde.met([](std::optional<std::string>& w) { w = "laat"; });
    });
    bool geannuleerd = true;
    EXPECT_EQ(wacht_op_uitkomst<std::string>(nullptr, "Kop", v, u, &geannuleerd), "laat");
    EXPECT_FALSE(geannuleerd);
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
  EXPECT_EQ(tijdelijk.logboek(), "");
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


// A value stored after a Cancel that came before the job was done: used,
// unless the caller said it lapses; without a Cancel it is always used.
TEST(Voortgang, WaardeNaAnnulerenVervaltAlsGevraagd) {
  struct Geval {
    bool geannuleerd;
    NaAnnuleren na;
    std::optional<int> verwacht;
  };
  const Geval gevallen[] = {
      {true, NaAnnuleren::Gebruiken, 7},
      {true, NaAnnuleren::Vervalt, std::nullopt},
      {false, NaAnnuleren::Vervalt, 7},
      {false, NaAnnuleren::Gebruiken, 7},
  };
  zet_taal_engels(true);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(::testing::Message() << g.geannuleerd << " " << static_cast<int>(g.na));
    TijdelijkeGegevensmap tijdelijk;
    Voortgang v;
    Uitkomst<int> u;
    if (g.geannuleerd) voortgang_annuleer(v);
    u.waarde.met([](std::optional<int>& w) { w = 7; });
    v.staat.met([](Voortgangsstaat& s) { s.klaar = true; });
    bool geannuleerd = !g.verwacht;
    EXPECT_EQ(wacht_op_uitkomst<int>(nullptr, "Kop", v, u, &geannuleerd, g.na), g.verwacht);
    EXPECT_EQ(geannuleerd, !g.verwacht);
    EXPECT_EQ(tijdelijk.logboek().empty(), g.verwacht.has_value()) << tijdelijk.logboek();
  }
}
