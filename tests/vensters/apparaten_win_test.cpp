// The printer-and-scanner set-up with its real dialogs and list windows under
// Wine: a stand-in search result (none, one, several) and the real search,
// answered as a user would, with the stored choices and the summary read back.
#include <windows.h>

#include <gmock/gmock.h>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/apparaten.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

Scanner scanner(const char* naam) { return {ScannerSoort::Escl, std::string("http://127.0.0.1:80/") + naam, naam}; }

// The set-up with the real windows and the given search.
std::shared_ptr<bestuurder::Spel> stel_in(HWND eigenaar, bool uitleg, std::optional<ScannerZoekResultaat> gevonden,
                                          std::vector<bestuurder::Stap> stappen) {
  ApparatenHulp hulp = echte_apparatenhulp();
  hulp.zoek = [gevonden](Venster) { return gevonden; };
  auto spel = bestuurder::speel(std::move(stappen));
  apparaten_instellen_met(eigenaar, uitleg, hulp);
  return spel;
}

std::string alles(const bestuurder::Gezien& g) {
  std::string t;
  for (const auto& s : g.teksten) t += s + "\n";
  return t;
}

}  // namespace

TEST_F(Vensters, ApparatenZonderEenMetEnMeerdereGevonden) {
  HWND eigenaar = maak_eigenaar();
  const std::string klaar = tekst("ApparatenKlaar");

  {  // Nothing found: the explanation first, then the warning with the hint.
    auto spel = stel_in(eigenaar, true, ScannerZoekResultaat{},
                        {bestuurder::knop(IDOK, tekst("ApparatenKop")), bestuurder::knop(IDOK, klaar)});
    ASSERT_EQ(spel->fout, "");
    ASSERT_EQ(spel->gezien.size(), 2u);
    EXPECT_THAT(alles(spel->gezien[0]), HasSubstr(tekst("ApparatenUitleg").substr(0, 40)));
    EXPECT_THAT(alles(spel->gezien[1]), HasSubstr(tekst("GeenScannerTekst").substr(0, 40)));
    EXPECT_EQ(laad_standaard_scanner(), std::nullopt);
    EXPECT_EQ(lees_instelling("standaard_printer"), std::nullopt);
    EXPECT_EQ(lees_instelling("apparaten_gezocht"), "ja");
  }
  {  // One of each: stored without a question.
    auto spel = stel_in(eigenaar, false, ScannerZoekResultaat{{scanner("Alpha")}, {}, {"Kantoor"}},
                        {bestuurder::knop(IDOK, klaar)});
    ASSERT_EQ(spel->fout, "");
    ASSERT_EQ(spel->gezien.size(), 1u);
    EXPECT_THAT(alles(spel->gezien[0]), HasSubstr("Alpha"));
    EXPECT_THAT(alles(spel->gezien[0]), HasSubstr("Kantoor"));
    EXPECT_EQ(laad_standaard_scanner(), scanner("Alpha"));
    EXPECT_EQ(lees_instelling("standaard_printer"), "Kantoor");
  }
  {  // Several: both lists, preselected on what was stored, then the choice.
    auto spel = stel_in(eigenaar, false,
                        ScannerZoekResultaat{{scanner("Alpha"), scanner("Beta")}, {}, {"Eerste", "Kantoor", "Derde"}},
                        {bestuurder::rij(1), bestuurder::rij(2), bestuurder::knop(IDOK, klaar)});
    ASSERT_EQ(spel->fout, "");
    ASSERT_EQ(spel->gezien.size(), 3u);
    EXPECT_EQ(spel->gezien[0].klasse, "QuorvelKeuze");
    EXPECT_THAT(spel->gezien[0].rijen, ElementsAre("Alpha", "Beta"));
    EXPECT_EQ(spel->gezien[0].gekozen, 0);
    EXPECT_THAT(alles(spel->gezien[0]), HasSubstr(tekst("ApparatenKiesScanner")));
    EXPECT_THAT(spel->gezien[1].rijen, ElementsAre("Eerste", "Kantoor", "Derde"));
    EXPECT_EQ(spel->gezien[1].gekozen, 1);
    EXPECT_THAT(alles(spel->gezien[2]), HasSubstr("Beta"));
    EXPECT_THAT(alles(spel->gezien[2]), HasSubstr("Derde"));
    EXPECT_EQ(laad_standaard_scanner(), scanner("Beta"));
    EXPECT_EQ(lees_instelling("standaard_printer"), "Derde");
  }
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  DestroyWindow(eigenaar);
}

// The real search behind its progress dialog: under Wine in the test network
// nothing answers, so the summary warns and nothing is stored.
TEST_F(Vensters, ApparatenMetHetEchteZoeken) {
  HWND eigenaar = maak_eigenaar();
  auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst("ApparatenKlaar"))});
  apparaten_instellen(eigenaar, false);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 1u);
  EXPECT_THAT(alles(spel->gezien[0]), HasSubstr(tekst("GeenScannerTekst").substr(0, 40)));
  EXPECT_EQ(laad_standaard_scanner(), std::nullopt);
  EXPECT_EQ(lees_instelling("standaard_printer"), std::nullopt);
  EXPECT_THAT(logboek(), HasSubstr("Scanners gevonden: "));
  DestroyWindow(eigenaar);
}
