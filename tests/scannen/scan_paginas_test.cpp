// One scan by scanner kind over stand-in interfaces: which roads are tried in
// which order, what the logbook says, and the text the user gets.
#include "scannen/scan_paginas.h"

#include <gmock/gmock.h>

#include <map>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAreArray;

namespace {

GescandePaginas paginas(std::size_t n, std::optional<std::string> fout = std::nullopt) {
  GescandePaginas p;
  for (std::size_t i = 0; i < n; ++i) p.beelden.push_back(pak_in(*wit_beeld(2, 3)));
  p.fout = std::move(fout);
  return p;
}

// What each road answers, by its call: a road that is not in the table fails
// the test when it is called.
struct Nep {
  std::map<std::string, Resultaat<GescandePaginas>> wia, escl;
  std::vector<std::expected<GescandePaginas, ScanWinFout>> windows;  // own settings, then defaults
  std::vector<std::string> wegen;

  ScanWegen wegen_() {
    ScanWegen w;
    w.wia = [this](const std::string& id, bool, std::uint32_t) -> Resultaat<GescandePaginas> {
      wegen.push_back("wia " + id);
      if (!wia.count(id)) return Fout("onverwacht");
      return wia.at(id);
    };
    w.escl = [this](const std::string& basis, bool, std::uint32_t) -> Resultaat<GescandePaginas> {
      wegen.push_back("escl " + basis);
      if (!escl.count(basis)) return Fout("onverwacht");
      return escl.at(basis);
    };
    w.windows = [this](const std::string& id, bool, std::uint32_t,
                       bool eigen) -> std::expected<GescandePaginas, ScanWinFout> {
      wegen.push_back(std::string("windows ") + (eigen ? "eigen " : "standaard ") + id);
      std::size_t i = eigen ? 0 : 1;
      if (i >= windows.size()) return std::unexpected(ScanWinFout{0x8000FFFF, "onverwacht"});
      return windows[i];
    };
    return w;
  }
};

std::unexpected<ScanWinFout> winfout(std::uint32_t code, std::string bericht) {
  return std::unexpected(ScanWinFout{code, std::move(bericht)});
}

// The logbook lines without their time stamps.
std::vector<std::string> logregels() {
  std::vector<std::string> regels;
  std::string t = lees_bestand(instellingen_map() / "logboek.txt").value_or("");
  for (std::size_t p = 0; p < t.size();) {
    auto e = t.find("\r\n", p);
    if (e == std::string::npos) e = t.size();
    if (e - p > 20) regels.push_back(t.substr(p + 20, e - p - 20));
    p = e + 2;
  }
  return regels;
}

class ScanPaginas : public ::testing::Test {
 protected:
  void SetUp() override { laad_instellingen(); }
  TijdelijkeGegevensmap map_;
};

const std::string NET = "http://127.0.0.1:8080/eSCL";

}  // namespace

TEST_F(ScanPaginas, WegenPerSoort) {
  struct Geval {
    const char* naam;
    Scanner scanner;
    std::function<void(Nep&)> vul;
    std::vector<std::string> wegen;
    std::vector<std::string> log;
    std::size_t pagina_s;  // pages on success
    std::string fout;      // the user's text on failure
  };
  const std::string alg = tekst("ScanFoutAlgemeen");
  const Geval gevallen[] = {
      {"escl", {ScannerSoort::Escl, NET, "Net"}, [](Nep& n) { n.escl.emplace(NET, paginas(2)); }, {"escl " + NET},
       {"Gescand met Net: 2 pagina('s), 300 dpi, documentinvoer."}, 2, ""},
      {"escl faalt", {ScannerSoort::Escl, NET, "Net"},
       [](Nep& n) { n.escl.emplace(NET, Fout("de scanner antwoordde 500")); }, {"escl " + NET},
       {"Scannen met Net: " + alg + " (de scanner antwoordde 500)"}, 0, alg + " (de scanner antwoordde 500)"},
      {"wia zonder reserve, E_FAIL", {ScannerSoort::Wia, "W1", "Wia"},
       [](Nep& n) { n.wia.emplace("W1", Fout("WIA: Transfer mislukt (0x80004005)")); }, {"wia W1"},
       {"Scannen met Wia via WIA lukte niet: WIA: Transfer mislukt (0x80004005)",
        "Scannen met Wia: " + alg + " (WIA: Transfer mislukt (0x80004005))"},
       0, alg + " (WIA: Transfer mislukt (0x80004005))"},
      {"wia met reserve", {ScannerSoort::Wia, "W1", "Wia", NET},
       [](Nep& n) {
         n.wia.emplace("W1", Fout("WIA: Connect mislukt (0x80210005)"));
         n.escl.emplace(NET, paginas(1));
       },
       {"wia W1", "escl " + NET},
       {"Scannen met Wia via WIA lukte niet: WIA: Connect mislukt (0x80210005)",
        "Gescand met Wia: 1 pagina('s), 300 dpi, documentinvoer."},
       1, ""},
      // Both failures are logged and said.
      {"wia en reserve falen", {ScannerSoort::Wia, "W1", "Wia", NET},
       [](Nep& n) {
         n.wia.emplace("W1", Fout("WIA: Connect mislukt (0x80210005)"));
         n.escl.emplace(NET, Fout("verbinden mislukt (12029)"));
       },
       {"wia W1", "escl " + NET},
       {"Scannen met Wia via WIA lukte niet: WIA: Connect mislukt (0x80210005)",
        "Scannen via het netwerk lukte ook niet: verbinden mislukt (12029)",
        "Scannen met Wia: " + scanfout_tekst(0x80210005) + " " +
            tekst_met("ScanOokNetwerk", {"verbinden mislukt (12029)"})},
       0, scanfout_tekst(0x80210005) + " " + tekst_met("ScanOokNetwerk", {"verbinden mislukt (12029)"})},
      // A jam or a stop by the user ends the scan: the network road would feed the letter again.
      {"wia vastgelopen", {ScannerSoort::Wia, "W1", "Wia", NET},
       [](Nep& n) { n.wia.emplace("W1", Fout("WIA: Transfer mislukt (0x80210002)")); }, {"wia W1"},
       {"Scannen met Wia via WIA lukte niet: WIA: Transfer mislukt (0x80210002)",
        "Scannen met Wia: " + scanfout_tekst(0x80210002)},
       0, scanfout_tekst(0x80210002)},
      {"windows", {ScannerSoort::Windows, "D1", "Win"}, [](Nep& n) { n.windows = {paginas(3)}; },
       {"windows eigen D1"}, {"Gescand met Win: 3 pagina('s), 300 dpi, documentinvoer."}, 3, ""},
      {"windows geen papier zonder reserve", {ScannerSoort::Windows, "D1", "Win", std::nullopt, "W9"},
       [](Nep& n) { n.windows = {winfout(0x80210003, "Geen papier.")}; }, {"windows eigen D1"},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x80210003 Geen papier.",
        "Scannen met Win: " + scanfout_tekst(0x80210003, "Geen papier.")},
       0, scanfout_tekst(0x80210003, "Geen papier.")},
      {"windows klep open, via het netwerk", {ScannerSoort::Windows, "D1", "Win", NET, "W9"},
       [](Nep& n) {
         n.windows = {winfout(0x80210064, "Klep.")};
         n.escl.emplace(NET, paginas(1));
       },
       {"windows eigen D1", "escl " + NET},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x80210064 Klep.",
        "Scannen met Win: nu via het netwerk (" + NET + ").", "Gescand met Win: 1 pagina('s), 300 dpi, documentinvoer."},
       1, ""},
      {"windows geannuleerd, niet via het netwerk", {ScannerSoort::Windows, "D1", "Win", NET, "W9"},
       [](Nep& n) { n.windows = {winfout(0x800704C7, "Gestopt.")}; }, {"windows eigen D1"},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x800704c7 Gestopt.",
        "Scannen met Win: " + scanfout_tekst(0x800704C7, "Gestopt.")},
       0, scanfout_tekst(0x800704C7, "Gestopt.")},
      {"windows, dan klassieke wia", {ScannerSoort::Windows, "D1", "Win", NET, "W9"},
       [](Nep& n) {
         n.windows = {winfout(0x80070005, "Geweigerd.")};
         n.wia.emplace("W9", paginas(2));
       },
       {"windows eigen D1", "wia W9"},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x80070005 Geweigerd.", "Gescand met Win via de klassieke WIA."},
       2, ""},
      {"windows tweemaal, dan het netwerk dat ook faalt", {ScannerSoort::Windows, "D1", "Win", NET, "W9"},
       [](Nep& n) {
         n.windows = {winfout(0x80070005, "Geweigerd."), winfout(0x80210006, "Bezig.")};
         n.wia.emplace("W9", Fout("WIA: Connect mislukt (0x80210015)"));
         n.escl.emplace(NET, Fout("de scanner antwoordde 503"));
       },
       {"windows eigen D1", "wia W9", "windows standaard D1", "escl " + NET},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x80070005 Geweigerd.",
        "Scannen met Win via de klassieke WIA lukte niet: WIA: Connect mislukt (0x80210015)",
        "Scannen met Win (standaardinstellingen) lukte niet: 0x80210006 Bezig.",
        "Scannen met Win: nu via het netwerk (" + NET + ").", "Scannen via het netwerk lukte ook niet: de scanner antwoordde 503",
        "Scannen met Win: " + scanfout_tekst(0x80210006, "Bezig.") + " " +
            tekst_met("ScanOokNetwerk", {"de scanner antwoordde 503"})},
       0, scanfout_tekst(0x80210006, "Bezig.") + " " + tekst_met("ScanOokNetwerk", {"de scanner antwoordde 503"})},
      {"windows zonder wia en reserve, tweede keer goed", {ScannerSoort::Windows, "D1", "Win"},
       [](Nep& n) { n.windows = {winfout(0x80004005, "Fout."), paginas(1)}; },
       {"windows eigen D1", "windows standaard D1"},
       {"Scannen met Win (eigen instellingen) lukte niet: 0x80004005 Fout.",
        "Gescand met Win: 1 pagina('s), 300 dpi, documentinvoer."},
       1, ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    Nep nep;
    g.vul(nep);
    auto r = scan_paginas_met(g.scanner, true, 300, nep.wegen_());
    EXPECT_THAT(nep.wegen, ElementsAreArray(g.wegen));
    EXPECT_THAT(logregels(), ElementsAreArray(g.log));
    if (g.fout.empty()) {
      ASSERT_TRUE(r.has_value()) << r.error();
      EXPECT_EQ(r->beelden.size(), g.pagina_s);
      EXPECT_EQ(r->fout, std::nullopt);
    } else {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error(), g.fout);
    }
  }
}

// Pages that came in before the scan broke off are kept; the failure travels
// with them in the user's words, and the logbook has both.
TEST_F(ScanPaginas, PaginasMetEenLateFout) {
  struct Geval {
    Scanner scanner;
    std::string escl_fout;
    std::string fout;
  };
  const Geval gevallen[] = {
      // A scanner that stopped answering is named.
      {{ScannerSoort::Escl, NET, "Net"}, "ontvangen mislukt (12002)",
       tekst_met("ScanFoutGeenAntwoord", {"Net"}) + " (ontvangen mislukt (12002))"},
      {{ScannerSoort::Escl, NET, "Net"}, "de scanner antwoordde 500", tekst("ScanFoutAlgemeen") + " (de scanner antwoordde 500)"},
      {{ScannerSoort::Wia, "W1", "Net"}, "", scanfout_tekst(0x80210002)},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.escl_fout);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    Nep nep;
    nep.escl.emplace(NET, paginas(2, g.escl_fout));
    nep.wia.emplace("W1", paginas(2, "WIA: Transfer mislukt (0x80210002)"));
    auto r = scan_paginas_met(g.scanner, false, 600, nep.wegen_());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->beelden.size(), 2u);
    EXPECT_EQ(r->fout, g.fout);
    EXPECT_THAT(logregels(), ElementsAreArray({std::string("Gescand met Net: 2 pagina('s), 600 dpi, glasplaat."),
                                               "Scannen met Net: " + g.fout}));
  }
}

// A feeder that stopped early: the user hears how many pages came and why
// the others did not, with the scanner's words after it.
TEST_F(ScanPaginas, InvoerGestoptInDeWoordenVanDeGebruiker) {
  struct Geval {
    Invoerstop stop;
    std::string begin;
  };
  const std::string twee = tekst_met("ScanInvoerGestopt", {"2"}) + " ";
  const Geval gevallen[] = {
      {Invoerstop::vastgelopen, twee + tekst("ScanFoutVastgelopen")},
      {Invoerstop::papierfout, twee + tekst("ScanFoutPapier")},
      {Invoerstop::klep_open, twee + tekst("ScanFoutKlep")},
      {Invoerstop::vellen_over, twee + tekst("ScanInvoerVellenOver")},
      {Invoerstop::onbekend, twee + tekst("ScanInvoerOnbekend")},
      {Invoerstop::paginagrens, tekst_met("ScanInvoerGrens", {"2"})},
      {Invoerstop::te_groot, tekst_met("ScanInvoerTeGroot", {"2", "2048"})},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.begin);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    Nep nep;
    GescandePaginas p = paginas(2, "de scanner antwoordde 404 op document 3 (Idle, ScannerAdfJam)");
    p.invoerstop = g.stop;
    nep.escl.emplace(NET, p);
    auto r = scan_paginas_met({ScannerSoort::Escl, NET, "Net"}, true, 300, nep.wegen_());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->beelden.size(), 2u);
    EXPECT_EQ(r->fout, g.begin + " (de scanner antwoordde 404 op document 3 (Idle, ScannerAdfJam))");
    EXPECT_THAT(logregels(), ElementsAreArray({std::string("Gescand met Net: 2 pagina('s), 300 dpi, documentinvoer."),
                                               "Scannen met Net: " + *r->fout}));
  }
}

// The logbook gives the resolution the scanner scanned at, not the one asked.
TEST_F(ScanPaginas, ResolutieDieDeScannerGebruikte) {
  Nep nep;
  GescandePaginas p = paginas(1);
  p.dpi = 300;
  nep.escl.emplace(NET, p);
  ASSERT_TRUE(scan_paginas_met({ScannerSoort::Escl, NET, "Net"}, false, 600, nep.wegen_()));
  EXPECT_THAT(logregels(), ElementsAreArray({std::string("Gescand met Net: 1 pagina('s), 300 dpi, glasplaat.")}));
}

TEST_F(ScanPaginas, FouttekstPerCode) {
  struct Geval {
    std::uint32_t code;
    const char* sleutel;
  };
  const Geval gevallen[] = {
      {0x80210002, "ScanFoutVastgelopen"}, {0x80210003, "ScanFoutGeenPapier"}, {0x80210065, "ScanFoutPapier"},
      {0x8021000A, "ScanFoutNietBereikbaar"}, {0x8021000D, "ScanFoutBezig"}, {0x80210016, "ScanFoutOpwarmen"},
      {0x80210008, "ScanFoutWacht"}, {0x80210064, "ScanFoutKlep"}, {0x800705B4, "ScanFoutDuurtTeLang"},
      {0x800704C7, "ScanFoutGeannuleerd"}, {0x80070005, "ScanFoutAlgemeen"}, {0, "ScanFoutAlgemeen"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(scanfout_tekst(g.code, "bericht"), tekst(g.sleutel) + " (code " + scancode_tekst(g.code) + ": bericht)");
  EXPECT_EQ(scancode_tekst(0x8021000A), "0x8021000a");
}

TEST_F(ScanPaginas, FoutUitMelding) {
  const std::string alg = tekst("ScanFoutAlgemeen");
  struct Geval {
    std::string melding, verwacht;
  };
  const Geval gevallen[] = {
      {"WIA: Connect (0x8021000a) en later (0x80210002)", scanfout_tekst(0x8021000A)},  // the first code wins
      {"Fout 0xZZZZ", alg + " (Fout 0xZZZZ)"},
      {"Transfer mislukt (0x80004005)", alg + " (Transfer mislukt (0x80004005))"},
      {"code:0x+80210064", scanfout_tekst(0x08021006)},  // the "+" is one of the eight
      {"12 0x 0x8021000D", scanfout_tekst(0x8021000D)},  // words without a code are passed by
      {"x0x80210003123", scanfout_tekst(0x80210003)},    // at most eight digits after "0x"
      {"0x1g", alg + " (0x1g)"},
      {"0x+", alg + " (0x+)"},
      {"0x80210002", scanfout_tekst(0x80210002)},
      {"", alg + " ()"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(scanfout_uit_melding(g.melding), g.verwacht) << g.melding;
}
