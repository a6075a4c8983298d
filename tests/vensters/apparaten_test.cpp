// The printer-and-scanner set-up with a stand-in search and stand-in
// windows: what it asks, what it stores and what its summary says.
#include "vensters/apparaten.h"

#include <gmock/gmock.h>

#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

// One message window as the set-up asked for it; the icon tells a plain summary from a warning.
struct Melding {
  std::string kop, tekst;
  std::uint16_t pictogram;
};
// One list window; voorkeuze is the row the set-up wanted preselected, counted from 0.
struct Vraag {
  std::string label;
  std::vector<std::string> rijen;
  std::size_t voorkeuze;
};

// Records every window the set-up opens; the lists answer from antwoorden.
struct Nep {
  // No value plays a search the user cancelled; an empty result is a search that finished and
  // found nothing.
  std::optional<ScannerZoekResultaat> gevonden;
  // Used up from the front, one per list. An entry without a value cancels that list, and once the
  // entries run out each list accepts its preselected row.
  std::vector<std::optional<std::size_t>> antwoorden;
  std::string windows_printer;
  int zoekopdrachten = 0;
  std::vector<Melding> meldingen;
  std::vector<Vraag> vragen;

  // The functions hold a pointer to this Nep, so it has to stay alive and in place for as long as
  // the returned set is used.
  ApparatenHulp hulp() {
    ApparatenHulp h;
    h.zoek = [this](Venster) {
      ++zoekopdrachten;
      return gevonden;
    };
    h.melding = [this](Venster, const std::string& kop, const std::string& tekst, std::uint16_t p) {
      meldingen.push_back({kop, tekst, p});
    };
    h.kies = [this](Venster, const std::string& label, const std::vector<std::string>& rijen, std::size_t v) {
      // Recorded before the answer is worked out, so a cancelled list counts as asked too.
      vragen.push_back({label, rijen, v});
      // The answer is copied here, before the next line erases the entry it came from.
      auto a = antwoorden.empty() ? std::optional<std::size_t>(v) : antwoorden.front();
      if (!antwoorden.empty()) antwoorden.erase(antwoorden.begin());
      return a;
    };
    h.standaard_printer = [this] { return windows_printer; };
    return h;
  }
};

// The name is part of the address as well, so two scanners with different names differ in both
// fields.
Scanner scanner(const char* naam) { return {ScannerSoort::Escl, std::string("http://10.0.0.1:80/") + naam, naam}; }

class Apparaten : public ::testing::Test {
 protected:
  // The member map_ is built with the fixture, before SetUp runs, so the settings are loaded after
  // the temporary data folder is in place.
  void SetUp() override { laad_instellingen(); }
  TijdelijkeGegevensmap map_;
  Nep nep_;
};

}  // namespace

TEST_F(Apparaten, EenScannerEnEenPrinterZonderVragen) {
  // The three lists are the scanners, the names of devices without a scanner, which only feed the
  // hint, and the printers to choose from.
  nep_.gevonden = ScannerZoekResultaat{{scanner("Alpha")}, {}, {"Kantoor"}};
  apparaten_instellen_met(nullptr, true, nep_.hulp());
  EXPECT_EQ(lees_instelling("apparaten_gezocht"), "ja");
  EXPECT_TRUE(nep_.vragen.empty());
  EXPECT_EQ(laad_standaard_scanner(), scanner("Alpha"));
  EXPECT_EQ(lees_instelling("standaard_printer"), "Kantoor");
  // With the explanation asked for there are two windows, the explanation first and the summary
  // last.
  ASSERT_EQ(nep_.meldingen.size(), 2u);
  EXPECT_EQ(nep_.meldingen[0].tekst, tekst("ApparatenUitleg"));
  EXPECT_EQ(nep_.meldingen[1].kop, tekst("ApparatenKlaar"));
  EXPECT_EQ(nep_.meldingen[1].tekst, tekst_met("ApparatenKlaarTekst", {"Alpha", "Kantoor"}));
  EXPECT_EQ(nep_.meldingen[1].pictogram, PICTOGRAM_INFORMATIE);
}

TEST_F(Apparaten, VoorkeuzeVanDeLijsten) {
  struct Geval {
    const char* bewaarde_scanner;  // "" for none
    const char* instelling_printer;
    const char* windows_printer;
    std::size_t scannerrij, printerrij;
  };
  // Row two: Beta is stored and Tweede is the Windows default, so both lists start at row 1. Row
  // four: the stored Tweede wins over the Windows default Eerste. Where nothing matches, row 0 is
  // preselected.
  const Geval gevallen[] = {
      {"", "", "", 0, 0},
      {"Beta", "", "Tweede", 1, 1},
      {"beta", "", "Derde", 0, 0},  // letter case counts; an unlisted default does not
      {"Alpha", "Tweede", "Eerste", 0, 1},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.bewaarde_scanner);
    // Each case gets its own data folder and a fresh load, because the set-up stores its choices
    // and they would otherwise decide the next case's preselection.
    TijdelijkeGegevensmap map;
    laad_instellingen();
    if (*g.bewaarde_scanner) zet_instelling("standaard_scanner", scanner_naar_json(scanner(g.bewaarde_scanner)));
    if (*g.instelling_printer) zet_instelling("standaard_printer", g.instelling_printer);
    Nep nep;
    nep.gevonden = ScannerZoekResultaat{{scanner("Alpha"), scanner("Beta")}, {}, {"Eerste", "Tweede"}};
    nep.windows_printer = g.windows_printer;
    apparaten_instellen_met(nullptr, false, nep.hulp());
    ASSERT_EQ(nep.vragen.size(), 2u);
    EXPECT_EQ(nep.vragen[0].label, tekst("ApparatenKiesScanner"));
    EXPECT_EQ(nep.vragen[0].voorkeuze, g.scannerrij);
    EXPECT_EQ(nep.vragen[1].label, tekst("ApparatenKiesPrinter"));
    EXPECT_EQ(nep.vragen[1].voorkeuze, g.printerrij);
    // The menu never explains first.
    ASSERT_EQ(nep.meldingen.size(), 1u);
  }
}

TEST_F(Apparaten, GeannuleerdeLijstHoudtDeBewaardeKeuze) {
  zet_instelling("standaard_scanner", scanner_naar_json(scanner("Oud")));
  nep_.gevonden = ScannerZoekResultaat{{scanner("Alpha"), scanner("Beta")}, {}, {"Eerste", "Tweede"}};
  // The scanner list is cancelled and the printer list answered with row 1. Cancelling the first
  // must not skip the second, and the summary then names the stored scanner beside the new
  // printer.
  nep_.antwoorden = {std::nullopt, 1};
  apparaten_instellen_met(nullptr, false, nep_.hulp());
  EXPECT_EQ(laad_standaard_scanner(), scanner("Oud"));
  EXPECT_EQ(lees_instelling("standaard_printer"), "Tweede");
  EXPECT_EQ(nep_.meldingen.back().tekst, tekst_met("ApparatenKlaarTekst", {"Oud", "Tweede"}));
}

TEST_F(Apparaten, GeenScannerGeeftEenWaarschuwingMetHint) {
  struct Geval {
    std::vector<std::string> zonder_scanner;
    std::string hint;
  };
  // Without names the general hint is used; with names they are filled in as one dashed line each.
  const Geval gevallen[] = {
      {{}, tekst("GeenScannerTekst")},
      {{"Kantoor", "Boven"}, tekst_met("GeenScannerPrinters", {"- Kantoor\n- Boven"})},
  };
  for (const auto& g : gevallen) {
    TijdelijkeGegevensmap map;
    laad_instellingen();
    Nep nep;
    nep.gevonden = ScannerZoekResultaat{{}, g.zonder_scanner, {}};
    apparaten_instellen_met(nullptr, false, nep.hulp());
    ASSERT_EQ(nep.meldingen.size(), 1u);
    // Neither device is known, so the word for "none" fills both places, and the hint follows
    // after a blank line.
    EXPECT_EQ(nep.meldingen[0].tekst,
              tekst_met("ApparatenKlaarTekst", {tekst("ApparatenGeen"), tekst("ApparatenGeen")}) + "\n\n" + g.hint);
    EXPECT_EQ(nep.meldingen[0].pictogram, PICTOGRAM_WAARSCHUWING);
  }
  // A scanner stored earlier is still named.
  zet_instelling("standaard_scanner", scanner_naar_json(scanner("Oud")));
  nep_.gevonden = ScannerZoekResultaat{};
  apparaten_instellen_met(nullptr, false, nep_.hulp());
  EXPECT_THAT(nep_.meldingen.back().tekst, HasSubstr(tekst_met("ApparatenKlaarTekst", {"Oud", tekst("ApparatenGeen")})));
  // The icon follows this search, which found nothing, even though the summary can name a scanner
  // from before.
  EXPECT_EQ(nep_.meldingen.back().pictogram, PICTOGRAM_WAARSCHUWING);
}

TEST_F(Apparaten, GeannuleerdZoekenVeranderdNiets) {
  zet_instelling("standaard_printer", "Kantoor");
  nep_.gevonden = std::nullopt;
  apparaten_instellen_met(nullptr, true, nep_.hulp());
  // A cancelled search still counts as done; the mark is set although no choice is stored and no
  // summary is shown.
  EXPECT_EQ(lees_instelling("apparaten_gezocht"), "ja");
  EXPECT_EQ(lees_instelling("standaard_printer"), "Kantoor");
  EXPECT_FALSE(laad_standaard_scanner().has_value());
  ASSERT_EQ(nep_.meldingen.size(), 1u);  // the explanation only
  // Cancelling does not start the search again.
  EXPECT_EQ(nep_.zoekopdrachten, 1);
}
