// Task dialogs and progress dialogs for real, driven from a second thread
// that finds the dialog and presses its buttons.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/spraak.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"

using namespace bestuurder;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string logboek(const TijdelijkeGegevensmap& t) { return lees_bestand(t.gegevens() / "logboek.txt").value_or(""); }

bool heeft_knop(HWND dialoog, std::string_view tekst) {
  for (const auto& k : kinderen(dialoog))
    if (k.klasse == "Button" && k.tekst.find(tekst) != std::string::npos) return true;
  return false;
}

// Runs the driver beside the dialog that the test shows on this thread.
class Bestuurder {
 public:
  explicit Bestuurder(std::function<void()> werk) : draad_(std::move(werk)) {}
  ~Bestuurder() { draad_.join(); }

 private:
  std::thread draad_;
};

}  // namespace

TEST(TaakDialoog, OpdrachtknoppenMetAnnuleren) {
  Dialoog d;
  d.knoppen = {{"Brief\nLees een brief", 3601}, {"Envelop\nLees een envelop", 3602}};
  d.titel = "Kiezen";
  d.kop = "Wat wil je doen?";
  d.tekst = "Kies een van beide.";
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  d.voetregel = "Een voetregel";
  d.pictogram = PICTOGRAM_INFORMATIE;

  std::vector<Kind> gezien;
  std::string titel;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      titel = venstertekst(h);
      gezien = kinderen(h);
      klik(h, 3602);
      sluit_het_af(h);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), 3602);
  }
  EXPECT_EQ(titel, "Kiezen");
  auto heeft = [&](std::string_view tekst) {
    for (const auto& k : gezien)
      if (k.tekst.find(tekst) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(heeft("Wat wil je doen?"));
  EXPECT_TRUE(heeft("Brief"));
  EXPECT_TRUE(heeft("Envelop"));
  EXPECT_TRUE(heeft("Een voetregel"));

  // Escape gives Cancel.
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      toets(h, VK_ESCAPE);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), KNOP_ANNULEREN);
  }
  // So does the close box, also without a Cancel button. No footer, no icon.
  d.gewone_knoppen = GEWOON_OK;
  d.voetregel.reset();
  d.pictogram = PICTOGRAM_GEEN;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      EXPECT_FALSE(heeft_kind_met_tekst(h, "Een voetregel"));
      for (const auto& k : kinderen(h)) EXPECT_FALSE(k.klasse == "Static" && (k.stijl & SS_TYPEMASK) == SS_ICON);
      PostMessageW(h, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), KNOP_ANNULEREN);
  }
}

TEST(TaakDialoog, Vraag) {
  struct Geval {
    bool standaard_ja;
    std::function<void(HWND)> doe;
    bool antwoord;
  };
  const Geval gevallen[] = {
      {false, [](HWND h) { toets(h, VK_RETURN); }, false},
      {true, [](HWND h) { toets(h, VK_RETURN); }, true},
      // The close box. (Windows also turns Escape into Cancel here; Wine's
      // task dialog ignores Escape when there is no Cancel button.)
      {true, [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }, false},
      {false, [](HWND h) { klik(h, IDYES); }, true},
      {true, [](HWND h) { klik(h, IDNO); }, false},
  };
  zet_taal_engels(false);
  int i = 0;
  for (const auto& g : gevallen) {
    std::string titel;
    bool gesloten = false;
    {
      Bestuurder b([&] {
        HWND h = wacht_op_dialoog();
        ASSERT_NE(h, nullptr);
        titel = venstertekst(h);
        // Give the dialog its focus and default button before the key.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        g.doe(h);
        gesloten = sluit_het_af(h);
      });
      EXPECT_EQ(vraag(nullptr, "Opslaan?", "Wil je de brief bewaren?", g.standaard_ja), g.antwoord) << i;
    }
    EXPECT_TRUE(gesloten) << i;
    EXPECT_EQ(titel, "Quorvel");
    ++i;
  }
}

TEST(TaakDialoog, MeldingToontDeTekstOngewijzigd) {
  TijdelijkeGegevensmap tijdelijk;
  bool gevonden = false;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      for (const auto& k : kinderen(h))
        if (k.tekst.find("regel 1\r\nregel 2") != std::string::npos || k.tekst.find("regel 1\nregel 2") != std::string::npos)
          gevonden = true;
      klik(h, IDOK);
    });
    melding(nullptr, "Let op", "regel 1\r\nregel 2", PICTOGRAM_WAARSCHUWING);
  }
  EXPECT_TRUE(gevonden);
  EXPECT_EQ(logboek(tijdelijk).substr(20), "Melding: Let op | regel 1\r regel 2\r\n");
}

TEST(TaakDialoog, Rondleiding) {
  zet_taal_engels(false);
  struct Stap {
    int pagina;
    std::function<void(HWND)> doe;
  };
  const Stap stappen[] = {
      {1, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {2, [](HWND h) { klik(h, KNOP_VORIGE); }},
      {1, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {2, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {3, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {4, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {5, [](HWND h) { klik(h, KNOP_VORIGE); }},   {4, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {5, [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }},
  };
  std::vector<std::string> fouten;
  {
    Bestuurder b([&] {
      HWND vorige = nullptr;
      for (const auto& s : stappen) {
        std::string titel = "Rondleiding (" + std::to_string(s.pagina) + " van 5)";
        HWND h = wacht_op_dialoog([&](HWND d) { return d != vorige && venstertekst(d) == titel; });
        if (!h) {
          fouten.push_back("geen pagina " + std::to_string(s.pagina));
          return;
        }
        bool vorig = heeft_knop(h, "Vorige"), volgend = heeft_knop(h, "Volgende");
        bool sluit = heeft_knop(h, "Sluiten"), begin = heeft_knop(h, "Aan de slag");
        if (vorig != (s.pagina > 1)) fouten.push_back("Vorige op pagina " + std::to_string(s.pagina));
        if (volgend != (s.pagina < 5) || sluit != (s.pagina < 5) || begin != (s.pagina == 5))
          fouten.push_back("knoppen van pagina " + std::to_string(s.pagina));
        if (!heeft_kind_met_tekst(h, tekst("Rondleiding" + std::to_string(s.pagina) + "Kop")))
          fouten.push_back("kop van pagina " + std::to_string(s.pagina));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s.doe(h);
        wacht_tot([&] { return !IsWindow(h); });
        vorige = h;
      }
    });
    rondleiding(nullptr);
  }
  EXPECT_TRUE(fouten.empty()) << ::testing::PrintToString(fouten);
  // The tour has ended: no dialog is left.
  EXPECT_TRUE(dialogen_van(GetCurrentProcessId()).empty());
}

TEST(Voortgangsvenster, SnelWerkSluitBijDeEersteTik) {
  TijdelijkeGegevensmap tijdelijk;
  auto begin = std::chrono::steady_clock::now();
  auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Proef", [](Voortgang&) { return 42; });
  EXPECT_EQ(uitkomst, 42);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  EXPECT_EQ(logboek(tijdelijk), "");
}

TEST(Voortgangsvenster, ProcentenBereikenDeBalk) {
  TijdelijkeGegevensmap tijdelijk;
  std::atomic<int> stap{0};
  std::vector<std::string> fouten;
  HWND gevonden = nullptr;
  std::optional<HWND> uitkomst;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog([](HWND d) { return venstertekst(d) == "Titel"; });
      if (!h) {
        fouten.push_back("geen dialoog");
        stap = 99;
        return;
      }
      gevonden = h;
      HWND balk = voortgangsbalk(h);
      if (!balk) fouten.push_back("geen balk");
      auto positie = [&] { return balk ? static_cast<int>(SendMessageW(balk, PBM_GETPOS, 0, 0)) : -1; };
      if (!wacht_tot([&] { return positie() == 40 && heeft_kind_met_tekst(h, "Veertig procent"); }))
        fouten.push_back("40 niet op de balk: " + std::to_string(positie()));
      if (balk && (GetWindowLongPtrW(balk, GWL_STYLE) & PBS_MARQUEE)) fouten.push_back("nog marquee");
      stap = 1;
      if (!wacht_tot([&] { return positie() == 100; })) fouten.push_back("150 geeft geen 100: " + std::to_string(positie()));
      stap = 2;
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      if (positie() != 100) fouten.push_back("0 veranderde de balk: " + std::to_string(positie()));
      stap = 3;
    });
    uitkomst = werk_met_voortgang(nullptr, "Titel", "Bezig", [&](Voortgang& v) {
      zet_voortgang(v, "Veertig procent", 40);
      while (stap < 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      zet_voortgang(v, "Meer", 150);
      while (stap < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      zet_voortgang(v, "Meer", 0);
      while (stap < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // The dialog's window, for jobs that speak.
      spreek(v.venster.load(), "Klaar");
      return v.venster.load();
    });
  }
  EXPECT_TRUE(fouten.empty()) << ::testing::PrintToString(fouten);
  ASSERT_TRUE(uitkomst.has_value());
  EXPECT_EQ(*uitkomst, gevonden);
  EXPECT_EQ(logboek(tijdelijk), "");
}

TEST(Voortgangsvenster, AnnulerenLaatHetWerkLopen) {
  TijdelijkeGegevensmap tijdelijk;
  auto los = std::make_shared<std::atomic<bool>>(false);
  auto klaar = std::make_shared<std::atomic<bool>>(false);
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog([](HWND d) { return heeft_kind_met_tekst(d, "Wachten"); });
      ASSERT_NE(h, nullptr);
      klik(h, IDCANCEL);
    });
    auto begin = std::chrono::steady_clock::now();
    auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Bezig met wachten", [los, klaar](Voortgang& v) {
      zet_voortgang(v, "Wachten", 0);
      while (!*los) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      *klaar = true;
      return 42;
    });
    EXPECT_EQ(uitkomst, std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  }
  EXPECT_FALSE(*klaar);
  EXPECT_EQ(logboek(tijdelijk).substr(20), "Geannuleerd: Bezig met wachten\r\n");
  // The abandoned worker finishes on its own; its value is dropped.
  *los = true;
  EXPECT_TRUE(wacht_tot([&] { return klaar->load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(Voortgangsvenster, FoutInHetWerkWordtGemeld) {
  TijdelijkeGegevensmap tijdelijk;
  zet_taal_engels(true);
  std::string kop, inhoud;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog([](HWND d) { return heeft_kind_met_tekst(d, "Something went wrong"); });
      ASSERT_NE(h, nullptr);
      for (const auto& k : kinderen(h))
        if (k.tekst.find("(schijf vol)") != std::string::npos) inhoud = k.tekst;
      klik(h, IDOK);
    });
    auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Reading", [](Voortgang&) -> int {
      throw std::runtime_error("schijf vol");
    });
    EXPECT_EQ(uitkomst, std::nullopt);
  }
  zet_taal_engels(false);
  EXPECT_THAT(inhoud, HasSubstr("Quorvel could not finish this: Reading"));
  std::string log = logboek(tijdelijk);
  EXPECT_THAT(log, HasSubstr("Fout in het werk op de achtergrond: schijf vol\r\n"));
  EXPECT_THAT(log, HasSubstr("Melding: Something went wrong | Quorvel could not finish this: Reading"));
  EXPECT_THAT(log, Not(HasSubstr("(Fout in het werk")));
}
