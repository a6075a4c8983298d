// The progress dialog for real: quick jobs, percentages, Cancel and a
// failure inside the job.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/spraak.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"

using namespace bestuurder;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(Voortgangsvenster, SnelWerkSluitBijDeEersteTik) {
  TijdelijkeGegevensmap tijdelijk;
  auto begin = std::chrono::steady_clock::now();
  auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Proef", [](Voortgang&) { return 42; });
  EXPECT_EQ(uitkomst, 42);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  EXPECT_EQ(tijdelijk.logboek(), "");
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
  EXPECT_EQ(tijdelijk.logboek(), "");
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
  EXPECT_EQ(tijdelijk.logboek().substr(20), "Geannuleerd: Bezig met wachten\r\n");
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
  std::string log = tijdelijk.logboek();
  EXPECT_THAT(log, HasSubstr("Fout in het werk op de achtergrond: schijf vol\r\n"));
  EXPECT_THAT(log, HasSubstr("Melding: Something went wrong | Quorvel could not finish this: Reading"));
  EXPECT_THAT(log, Not(HasSubstr("(Fout in het werk")));
}
