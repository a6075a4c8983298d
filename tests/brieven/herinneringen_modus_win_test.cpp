// "Quorvel.exe --herinneringen" as the scheduled task starts it, watched from
// this process under Wine: a due reminder shows its task dialog; Done removes
// it, Later and closing it mark it announced today; with nothing due there is no
// window, no logbook line and exit code 0. The ordinary start announces a
// due reminder over the main window.
#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>

#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/versie.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/programma_win.h"
#include "tests/hulp/testhulp.h"

using namespace bestuurder;

namespace {

std::string vandaag_iso() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  return buf;
}

// A task dialog of the program that shows the text in one of its controls.
HWND wacht_op_melding(const Programma& p, const std::string& wat) {
  HWND h = wacht_op_dialoog(p.id, [&](HWND d) { return toont(lees(d), wat); }, 60000);
  if (h) Sleep(static_cast<DWORD>(pauze_ms()));
  return h;
}

}  // namespace

TEST(HerinneringenModus, NietsTeMelden) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  ASSERT_TRUE(maak_mappen(t.gegevens()));
  ASSERT_TRUE(bewaar_herinneringen({{"2099-01-01", "later", "", "", 1}}));
  const auto log_voor = lees_bestand(t.gegevens() / "logboek.txt").value_or("");
  Programma p = start_programma({"--herinneringen"}, t.map());
  ASSERT_TRUE(p.proces);
  EXPECT_EQ(wacht_op_programma(p, 60), 0);
  EXPECT_EQ(lees_bestand(t.gegevens() / "logboek.txt").value_or(""), log_voor);
  ASSERT_TRUE(bewaar_herinneringen({}));
}

TEST(HerinneringenModus, DialoogEnAntwoorden) {
  struct Geval {
    const char* wat;
    std::function<void(HWND)> antwoord;
    bool weg;
  };
  const Geval gevallen[] = {
      {"gedaan", [](HWND h) { klik(h, 4001); }, true},
      {"later", [](HWND h) { klik(h, 4002); }, false},
      // Closed without an answer. (Wine's task dialog ignores Escape when it
      // has no Cancel button; its close button gives the same answer.)
      {"gesloten", [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    TijdelijkeGegevensmap t;
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(t.gegevens()));
    ASSERT_TRUE(bewaar_herinneringen({{"2020-01-01", "Betaal de waterrekening", "brief.pdf", "", 7}}));
    Programma p = start_programma({"--herinneringen"}, t.map());
    ASSERT_TRUE(p.proces);
    HWND h = wacht_op_melding(p, "Betaal de waterrekening");
    if (!h) (void)wacht_op_programma(p, 1);
    // A first start under Wine can take a while; a dialog that never comes
    // ends the program, which would otherwise wait on it for ever.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(venstertekst(h), "Herinnering van Quorvel");
    // The letter's name follows the text in the same control.
    EXPECT_TRUE(heeft_kind_met_tekst(h, "Betaal de waterrekening\n\nUit: brief.pdf"));
    g.antwoord(h);
    EXPECT_TRUE(sluit_het_af(h));
    EXPECT_EQ(wacht_op_programma(p, 60), 0);
    auto lijst = laad_herinneringen();
    if (g.weg) {
      EXPECT_TRUE(lijst.empty());
    } else {
      ASSERT_EQ(lijst.size(), 1u);
      EXPECT_EQ(lijst[0].gemeld, vandaag_iso());
    }
    EXPECT_THAT(lees_bestand(t.gegevens() / "logboek.txt").value_or(""),
                ::testing::HasSubstr("Herinneringen gemeld vanuit de geplande taak."));
    ASSERT_TRUE(bewaar_herinneringen({}));
  }
}

TEST(HerinneringenModus, GewoneStartMeldtOverHetHoofdvenster) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  ASSERT_TRUE(maak_mappen(t.gegevens()));
  // Settings that keep the tour, device set-up and update check away.
  ASSERT_TRUE(schrijf_bestand(t.gegevens() / "instellingen.txt",
                              maak_instellingentekst({{"apparaten_gezocht", "ja"},
                                                      {"laatste_versie", std::string(VERSIE)},
                                                      {"rondleiding_gehad", "ja"},
                                                      {"taal", "nl"},
                                                      {"updates_bij_start", "nee"}})));
  ASSERT_TRUE(bewaar_herinneringen({{"2020-01-01", "Bel de huisarts", "", "", 3}}));
  Programma p = start_programma({}, t.map());
  ASSERT_TRUE(p.proces);
  HWND h = wacht_op_melding(p, "Bel de huisarts");
  if (!h) (void)wacht_op_programma(p, 1);
  ASSERT_NE(h, nullptr);
  const Gezien g = lees(h);
  EXPECT_EQ(g.titel, "Herinnering van Quorvel");
  EXPECT_TRUE(toont(g, "Let op: deze datum is voorbij"));
  HWND hoofd = GetWindow(h, GW_OWNER);
  EXPECT_EQ(klasse(hoofd), "QuorvelHoofdvenster");
  klik(h, 4002);
  EXPECT_TRUE(sluit_het_af(h));
  // The program stores the answer after the dialog has closed; on a busy
  // machine that may take longer than the default wait.
  EXPECT_TRUE(wacht_tot(
      [] {
        auto lijst = laad_herinneringen();
        return lijst.size() == 1 && lijst[0].gemeld == vandaag_iso();
      },
      60000))
      << lees_bestand(t.gegevens() / "logboek.txt").value_or("(geen logboek)");
  // Closing the main window asks first.
  PostMessageW(hoofd, WM_CLOSE, 0, 0);
  HWND vraag = wacht_op_melding(p, "Quorvel afsluiten?");
  ASSERT_NE(vraag, nullptr);
  klik(vraag, IDYES);
  EXPECT_EQ(wacht_op_programma(p, 60), 0);
  ASSERT_TRUE(bewaar_herinneringen({}));
}
