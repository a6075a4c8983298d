// The Scan command under Wine with its real dialogs, progress windows and
// jobs, scanning from the stand-in eSCL scanner (escl_nep.py) as the stored
// scanner: three glass passes with the another-page question, the feeder,
// and a failing scanner with its failure dialog; and from the stand-in WIA
// server. Wine has no recognition language, so the pages arrive without
// text; the reading window shows them.
#include <windows.h>

#include <gmock/gmock.h>

#include "invullen/handtekening.h"
#include "kern/bestand.h"
#include "kern/http.h"
#include "scannen/scandialoog.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/scannen/wia_nep_win.h"
#include "tests/vensters/leeshulp.h"

using namespace bestuurder;
using ::testing::HasSubstr;

namespace {

// The stand-in as a scanner with glass plate and feeder; its base path asks
// for the stand-in's misbehaviours.
Scanner nepscanner(const std::string& vlaggen) {
  const std::string poort = lees_bestand(fs::path(ESCL_MAP) / "poort").value_or("");
  const std::string basis = "http://127.0.0.1:" + poort + (vlaggen.empty() ? "" : "/nep/" + vlaggen) + "/eSCL";
  return {ScannerSoort::Escl, basis, "Nepscanner", std::nullopt, std::nullopt, true, true};
}

std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

class ScanOpdracht : public Leesvenster {
 protected:
  // The stand-in that ctest started must answer, or the failures below
  // would only say that scanning failed.
  void SetUp() override {
    Leesvenster::SetUp();
    std::string lichaam;
    const std::string adres = nepscanner("").id + "/ScannerCapabilities";
    auto antwoord = http_verzoek("GET", adres, "", std::nullopt, 10000, &lichaam, &verzamel_antwoord);
    ASSERT_TRUE(antwoord && antwoord->status == 200)
        << "de nepscanner antwoordt niet op " << adres << ": " << (antwoord ? std::to_string(antwoord->status)
                                                                           : antwoord.error())
        << " (zie " << ESCL_MAP << "/log.txt)";
  }
  // Runs the Scan command of a new reading window with the script; the
  // reading window's state afterwards.
  std::shared_ptr<Spel> scan(std::vector<Stap> stappen) {
    EXPECT_TRUE(toon_leesvenster(nullptr));
    auto spel = speel(std::move(stappen));
    opdracht(LEES_SCANNEN);
    pomp();
    EXPECT_EQ(spel->fout, "");
    return spel;
  }
  void TearDown() override {
    if (leesvenster_hwnd()) DestroyWindow(leesvenster_hwnd());
    pomp();
  }
};

}  // namespace

TEST_F(ScanOpdracht, DrieKeerDeGlasplaat) {
  bewaar_standaard_scanner(nepscanner(""));
  auto spel = scan({rij(0), rij(0), knop(IDYES, tekst_met("ScanNogEen", {"1"})),
                    knop(IDYES, tekst_met("ScanNogEen", {"2"})), knop(IDNO, tekst_met("ScanNogEen", {"3"})),
                    ok_tot_en_met(tekst("ScanKlaar"))});
  ASSERT_GE(spel->gezien.size(), 2u);
  EXPECT_EQ(spel->gezien[0].rijen.size(), 5u);
  EXPECT_EQ(spel->gezien[1].rijen, (std::vector<std::string>{tekst("BronGlasplaat"), tekst("BronInvoer")}));
  EXPECT_THAT(logboek(), HasSubstr("Gescand: 3 pagina('s)."));
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_EQ(staat->document->beelden.size(), 3u);
  EXPECT_THAT(staat->document->titel, ::testing::StartsWith(tekst("ScanNaam") + " "));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  EXPECT_EQ(lees_instelling("scan_invoer"), "nee");
}

TEST_F(ScanOpdracht, DocumentinvoerZonderVraagPerPagina) {
  bewaar_standaard_scanner(nepscanner("paginas=3"));
  auto spel = scan({rij(0), rij(1), ok_tot_en_met(tekst("ScanKlaar"))});
  EXPECT_THAT(logboek(), HasSubstr("Gescand: 3 pagina('s)."));
  for (const auto& g : spel->gezien) EXPECT_FALSE(toont(g, tekst_met("ScanNogEen", {"1"})));
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_EQ(staat->document->beelden.size(), 3u);
  EXPECT_EQ(lees_instelling("scan_invoer"), "ja");
}

// A scanner that refuses the job: the failure dialog with its two ways on;
// trying again meets the same failure, Cancel ends with nothing scanned.
TEST_F(ScanOpdracht, MisluktDialoog) {
  bewaar_standaard_scanner(nepscanner("post=500"));
  auto spel = scan({rij(0), rij(0), knop(KNOP_SCAN_OPNIEUW, tekst("ScanMislukt")),
                    knop(IDCANCEL, tekst("ScanMislukt"))});
  ASSERT_EQ(spel->gezien.size(), 4u);
  for (std::size_t i : {2u, 3u}) {
    EXPECT_TRUE(toont(spel->gezien[i], tekst("KnopScanOpnieuw").substr(0, tekst("KnopScanOpnieuw").find('\n'))));
    EXPECT_TRUE(toont(spel->gezien[i], "de scanner antwoordde 500"));
  }
  EXPECT_THAT(logboek(), HasSubstr("Melding: scannen lukte niet | "));
  EXPECT_EQ(logboek().find("Gescand: "), std::string::npos);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

// Through the stand-in WIA server: a feeder that jams after two sheets. The
// two pages come with the failure dialog, and Cancel there still recognises
// and shows them.
TEST_F(ScanOpdracht, WiaInvoerLooptVast) {
  NepWia wia;
  SetEnvironmentVariableW(L"WIA_NEP_SCAN", L"p,p,0x80210002");
  bewaar_standaard_scanner({ScannerSoort::Wia, NEPSCANNER, "Nepscanner", std::nullopt, std::nullopt, true, true});
  auto spel = scan({rij(0), rij(1), knop(IDCANCEL, tekst("ScanMislukt")), ok_tot_en_met(tekst("ScanKlaar"))});
  SetEnvironmentVariableW(L"WIA_NEP_SCAN", nullptr);
  ASSERT_GE(spel->gezien.size(), 3u);
  EXPECT_TRUE(toont(spel->gezien[2], "0x80210002"));
  EXPECT_THAT(logboek(), HasSubstr("Gescand met Nepscanner: 2 pagina('s), 300 dpi, documentinvoer."));
  EXPECT_THAT(logboek(), HasSubstr("Gescand: 2 pagina('s)."));
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_EQ(staat->document->beelden.size(), 2u);
}

// My signature, Scan signature: the stored scanner scans one page at 300 dpi
// from the glass plate behind the progress dialog, and the signature taken
// out of it is stored; a scanner that fails gives the failure message and
// stores nothing.
TEST_F(ScanOpdracht, HandtekeningScannen) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  bewaar_standaard_scanner(nepscanner("post=500"));
  auto mislukt = speel({rij(0), knop(IDOK, tekst("ScanMislukt"))});
  handtekening_venster(leesvenster_hwnd());
  pomp();
  EXPECT_EQ(mislukt->fout, "");
  EXPECT_TRUE(toont(mislukt->gezien.back(), "de scanner antwoordde 500"));
  EXPECT_FALSE(handtekening_bestaat());

  bewaar_standaard_scanner(nepscanner(""));
  const std::string klaar = tekst("HandtekeningKlaarMaat").substr(0, tekst("HandtekeningKlaarMaat").find('{'));
  auto gelukt = speel({rij(0), ok_tot_en_met(klaar)});
  handtekening_venster(leesvenster_hwnd());
  pomp();
  EXPECT_EQ(gelukt->fout, "");
  EXPECT_THAT(logboek(), HasSubstr("Gescand met Nepscanner: 1 pagina('s), 300 dpi, glasplaat."));
  EXPECT_TRUE(handtekening_bestaat());
  (void)verwijder_handtekening();
}
