// The Scan command and the scanner choice with stand-in dialogs, search,
// scan passes and recognition: what is asked in which order, what is
// scanned and recognised, and what is stored and logged.
#include "scannen/scandialoog.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "scannen/scanwerk.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

Scanner scanner(const char* naam, bool glasplaat = true, bool invoer = false) {
  return {ScannerSoort::Escl, std::string("http://127.0.0.1:8080/") + naam, naam, std::nullopt, std::nullopt,
          glasplaat, invoer};
}

GescandePaginas paginas(std::size_t n, std::optional<std::string> fout = std::nullopt) {
  GescandePaginas p;
  p.beelden.resize(n);
  p.fout = std::move(fout);
  return p;
}

// Every window and job as one line of what it was asked; the answers come
// from the queues, and a queue that runs dry answers Cancel.
struct Nep {
  std::deque<std::optional<std::size_t>> keuzes;
  std::deque<std::int32_t> knoppen;
  std::deque<bool> jas;
  std::deque<std::optional<ScannerZoekResultaat>> zoekresultaten;
  std::deque<std::optional<Resultaat<GescandePaginas>>> passen;
  bool herkennen_lukt = true;
  std::function<void()> bij_scan = [] {};
  std::function<bool()> wacht = [] { return true; };
  std::vector<std::string> gebeurd;
  std::vector<Dialoog> dialogen;

  template <class T>
  static T neem(std::deque<T>& q, T leeg) {
    if (q.empty()) return leeg;
    T w = std::move(q.front());
    q.pop_front();
    return w;
  }

  ScanHulp hulp() {
    ScanHulp h;
    h.kies = [this](Venster, const std::string& label, const std::vector<std::string>&, std::size_t v) {
      gebeurd.push_back("kies " + label + " [" + std::to_string(v) + "]");
      return neem(keuzes, std::optional<std::size_t>());
    };
    h.toon = [this](Venster, const Dialoog& d) {
      gebeurd.push_back("dialoog " + d.kop);
      dialogen.push_back(d);
      return neem(knoppen, KNOP_ANNULEREN);
    };
    h.vraag = [this](Venster, const std::string& kop, const std::string&, bool standaard_ja) {
      gebeurd.push_back("vraag " + kop + (standaard_ja ? " (ja)" : ""));
      return neem(jas, false);
    };
    h.melding = [this](Venster, const std::string& kop, const std::string&, std::uint16_t) {
      gebeurd.push_back("melding " + kop);
    };
    h.zoek = [this](Venster) {
      gebeurd.push_back("zoek");
      return neem(zoekresultaten, std::optional<ScannerZoekResultaat>());
    };
    h.scan = [this](Venster, const Scanner& s, bool invoer, std::uint32_t dpi) {
      gebeurd.push_back("scan " + s.naam + (invoer ? " invoer " : " glas ") + std::to_string(dpi));
      bij_scan();
      return neem(passen, std::optional<Resultaat<GescandePaginas>>());
    };
    h.wacht_op_scanner = [this](Venster) {
      gebeurd.push_back("wacht");
      return wacht();
    };
    h.herken = [this](Venster, const std::string& naam, const std::vector<Paginabeeld>& beelden,
                      ScanInhoud) -> std::optional<Document> {
      gebeurd.push_back("herken " + naam + " " + std::to_string(beelden.size()));
      if (!herkennen_lukt) return std::nullopt;
      Document d;
      d.beelden = beelden;
      return d;
    };
    h.open_printers = [this](Venster) { gebeurd.push_back("printers"); };
    h.camera_brief = [this](Venster) { return camera("camera"); };
    h.foto = [this](Venster) { return camera("foto"); };
    h.product = [this](Venster) { return camera("product"); };
    h.nu = [] { return LokaleTijd{2026, 3, 3, 9, 5, 59}; };
    return h;
  }
  Camerauitkomst camera(const std::string& welke) {
    gebeurd.push_back(welke);
    return {std::nullopt, Venstertekst{welke, ""}};
  }
  // The Scan command with these stand-ins; what it made as the last line:
  // "toon n" for a scan of n pages, "uit <camera dialog>", or "niets".
  void scan() {
    Scanuitkomst uit = scan_dialoog_met(nullptr, hulp());
    if (uit.scan) gebeurd.push_back("toon " + std::to_string(uit.scan->beelden.size()));
    else if (uit.camera) gebeurd.push_back("uit " + (uit.camera->tekst ? uit.camera->tekst->titel : ""));
    else gebeurd.push_back("niets");
  }
};

ScannerZoekResultaat gevonden(std::vector<Scanner> scanners, std::vector<std::string> zonder = {}) {
  ScannerZoekResultaat r;
  r.scanners = std::move(scanners);
  r.zonder_scanner = std::move(zonder);
  return r;
}

class ScanDialoog : public ::testing::Test {
 protected:
  void SetUp() override { laad_instellingen(); }
  std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }
  std::string kies(const char* label, int voorkeuze) {
    return "kies " + tekst(label) + " [" + std::to_string(voorkeuze) + "]";
  }
  std::string naam() { return scan_documentnaam(LokaleTijd{2026, 3, 3, 9, 5, 59}); }
  TijdelijkeGegevensmap map_;
  Nep nep_;
};

}  // namespace

TEST_F(ScanDialoog, DocumentnaamZonderSeconden) {
  EXPECT_EQ(scan_documentnaam(LokaleTijd{2026, 3, 3, 9, 5, 59}), tekst("ScanNaam") + " 2026-03-03 09.05");
}

// One scanner is taken without a list; several are listed with the stored
// name preselected byte for byte.
TEST_F(ScanDialoog, KiesScannerEenOfMeer) {
  nep_.zoekresultaten = {gevonden({scanner("Alpha")})};
  auto een = kies_scanner_dialoog_met(nullptr, nep_.hulp()).scanner;
  ASSERT_TRUE(een);
  EXPECT_EQ(een->naam, "Alpha");
  EXPECT_EQ(laad_standaard_scanner(), een);
  EXPECT_THAT(logboek(), HasSubstr("Standaardscanner: Alpha"));
  EXPECT_THAT(nep_.gebeurd, ElementsAre("zoek"));

  struct Geval {
    const char* bewaard;
    int voorkeuze;
  };
  for (const auto& g : {Geval{"Beta", 1}, Geval{"beta", 0}}) {
    SCOPED_TRACE(g.bewaard);
    zet_instelling(INSTELLING_SCANNER, g.bewaard);
    Nep nep;
    nep.zoekresultaten = {gevonden({scanner("Alpha"), scanner("Beta")})};
    nep.keuzes = {1};
    auto gekozen = kies_scanner_dialoog_met(nullptr, nep.hulp()).scanner;
    ASSERT_TRUE(gekozen);
    EXPECT_EQ(gekozen->naam, "Beta");
    EXPECT_THAT(nep.gebeurd, ElementsAre("zoek", kies("ScannerKiezen", g.voorkeuze)));
  }
}

// No scanner: search again twice, then one is found; and the dialog's other
// ways out, with the printers that lack a scanner in its text.
TEST_F(ScanDialoog, KiesScannerGeenGevonden) {
  nep_.zoekresultaten = {gevonden({}), gevonden({}), gevonden({scanner("Alpha")})};
  nep_.knoppen = {KNOP_OPNIEUW_ZOEKEN, KNOP_OPNIEUW_ZOEKEN};
  auto gekozen = kies_scanner_dialoog_met(nullptr, nep_.hulp()).scanner;
  ASSERT_TRUE(gekozen);
  const std::string geen = "dialoog " + tekst("GeenScanner");
  EXPECT_THAT(nep_.gebeurd, ElementsAre("zoek", geen, "zoek", geen, "zoek"));
  EXPECT_EQ(nep_.dialogen[0].tekst, tekst("GeenScannerTekst"));
  EXPECT_EQ(nep_.dialogen[0].standaardknop, KNOP_OPNIEUW_ZOEKEN);

  struct Geval {
    std::int32_t knop;
    const char* daarna;  // "" for nothing
    bool camera;         // the choice says: scan with the camera
  };
  for (const auto& g : {Geval{KNOP_PRINTERS_OPENEN, "printers", false}, Geval{KNOP_CAMERA_SCANNEN, "", true},
                        Geval{KNOP_ANNULEREN, "", false}}) {
    SCOPED_TRACE(g.knop);
    Nep nep;
    nep.zoekresultaten = {gevonden({}, {"Kantoor", "Boven"})};
    nep.knoppen = {g.knop};
    auto keuze = kies_scanner_dialoog_met(nullptr, nep.hulp());
    EXPECT_FALSE(keuze.scanner);
    EXPECT_EQ(keuze.camera, g.camera);
    EXPECT_EQ(nep.dialogen.at(0).tekst, tekst_met("GeenScannerPrinters", {"- Kantoor\n- Boven"}));
    EXPECT_EQ(nep.gebeurd.size(), *g.daarna ? 3u : 2u);
    if (*g.daarna) {
      EXPECT_EQ(nep.gebeurd.back(), g.daarna);
    }
  }
  Nep geannuleerd;  // the search itself cancelled
  EXPECT_FALSE(kies_scanner_dialoog_met(nullptr, geannuleerd.hulp()).scanner);
  EXPECT_THAT(geannuleerd.gebeurd, ElementsAre("zoek"));
}

// Glass plate, three passes with Yes, Yes, No: one recognition of the three
// pages, the document made and the logbook line.
TEST_F(ScanDialoog, GlasplaatDriePassen) {
  bewaar_standaard_scanner(scanner("Alpha", true, true));
  nep_.keuzes = {0, 0};
  nep_.passen = {paginas(1), paginas(1), paginas(1)};
  nep_.jas = {true, true, false};
  nep_.scan();
  EXPECT_THAT(nep_.gebeurd,
              ElementsAre(kies("InhoudKiezen", 0), kies("BronKiezen", 0), "scan Alpha glas 300",
                          "vraag " + tekst_met("ScanNogEen", {"1"}), "scan Alpha glas 300",
                          "vraag " + tekst_met("ScanNogEen", {"2"}), "scan Alpha glas 300",
                          "vraag " + tekst_met("ScanNogEen", {"3"}), "herken " + naam() + " 3", "toon 3"));
  EXPECT_THAT(logboek(), HasSubstr("Gescand: 3 pagina('s)."));
  EXPECT_EQ(lees_instelling("scan_inhoud"), "0");
  EXPECT_EQ(lees_instelling("scan_invoer"), "nee");
}

// The choices that decide resolution and source, with the stored preselections.
TEST_F(ScanDialoog, InhoudEnBron) {
  struct Geval {
    std::optional<std::string> inhoud, invoer;  // stored before
    Scanner s;
    std::size_t keuze;
    std::vector<std::string> verwacht;
    const char* invoer_na;
  };
  const Geval gevallen[] = {
      {"4", "ja", scanner("Alpha", true, true), 2,
       {kies("InhoudKiezen", 2), kies("BronKiezen", 1), "scan Alpha glas 600"}, "nee"},
      {"abc", std::nullopt, scanner("Feeder", false, true), 1, {kies("InhoudKiezen", 0), "scan Feeder invoer 300"},
       "ja"},
      {"+1", "nee", scanner("Plaat", true, false), 0, {kies("InhoudKiezen", 1), "scan Plaat glas 300"}, "nee"},
      {std::nullopt, std::nullopt, scanner("Niets", false, false), 0, {kies("InhoudKiezen", 0), "scan Niets glas 300"},
       "nee"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.s.naam);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    if (g.inhoud) zet_instelling("scan_inhoud", *g.inhoud);
    if (g.invoer) zet_instelling("scan_invoer", *g.invoer);
    bewaar_standaard_scanner(g.s);
    Nep nep;
    nep.keuzes = {g.keuze, 0};
    nep.scan();
    ASSERT_GE(nep.gebeurd.size(), g.verwacht.size());
    EXPECT_EQ(std::vector<std::string>(nep.gebeurd.begin(), nep.gebeurd.begin() + g.verwacht.size()), g.verwacht);
    EXPECT_EQ(lees_instelling("scan_invoer"), g.invoer_na);
    EXPECT_EQ(nep.gebeurd.back(), "niets");  // the cancelled pass scanned nothing
  }
}

// Cancelled choices make nothing; photo and product give what the camera
// made and leave the stored content choice alone.
TEST_F(ScanDialoog, AfgebrokenKeuzesEnCamera) {
  struct Geval {
    std::deque<std::optional<std::size_t>> keuzes;
    bool scanner_bewaard;
    std::vector<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {{std::nullopt}, true, {kies("InhoudKiezen", 0), "niets"}},
      {{3}, true, {kies("InhoudKiezen", 0), "foto", "uit foto"}},
      {{4}, true, {kies("InhoudKiezen", 0), "product", "uit product"}},
      {{0, std::nullopt}, true, {kies("InhoudKiezen", 0), kies("BronKiezen", 0), "niets"}},
      {{0}, false, {kies("InhoudKiezen", 0), "zoek", "niets"}},
  };
  for (const auto& g : gevallen) {
    TijdelijkeGegevensmap map;
    laad_instellingen();
    if (g.scanner_bewaard) bewaar_standaard_scanner(scanner("Alpha", true, true));
    Nep nep;
    nep.keuzes = g.keuzes;
    nep.scan();
    EXPECT_EQ(nep.gebeurd, g.verwacht);
    if (nep.gebeurd.back() == "uit foto" || nep.gebeurd.back() == "uit product") {
      EXPECT_FALSE(lees_instelling("scan_inhoud"));
    }
  }
}

// A failure dialog after each kind of failed pass: try again goes straight
// on, a new search replaces the scanner, Cancel still recognises the pages
// so far, also those that came in with the failure.
TEST_F(ScanDialoog, MisluktePassen) {
  bewaar_standaard_scanner(scanner("Alpha", true, false));
  nep_.keuzes = {0};
  nep_.passen = {paginas(1), Resultaat<GescandePaginas>(Fout("Vastgelopen")), paginas(1, "Klep open"),
                 paginas(0), Resultaat<GescandePaginas>(Fout("Weg"))};
  nep_.jas = {true, true};
  nep_.knoppen = {KNOP_SCAN_OPNIEUW, KNOP_SCANNER_ZOEKEN, KNOP_ANNULEREN};
  nep_.zoekresultaten = {gevonden({scanner("Beta", true, false)})};
  nep_.scan();
  const std::string mislukt = "dialoog " + tekst("ScanMislukt");
  EXPECT_THAT(nep_.gebeurd,
              ElementsAre(kies("InhoudKiezen", 0), "scan Alpha glas 300", "vraag " + tekst_met("ScanNogEen", {"1"}),
                          "scan Alpha glas 300", mislukt, "scan Alpha glas 300", mislukt, "zoek",
                          "scan Beta glas 300", "melding " + tekst("ScanLeeg"),
                          "vraag " + tekst_met("ScanNogEen", {"2"}), "scan Beta glas 300", mislukt,
                          "herken " + naam() + " 2", "toon 2"));
  ASSERT_EQ(nep_.dialogen.size(), 3u);
  EXPECT_EQ(nep_.dialogen[0].tekst, tekst_met("ScanMisluktTekst", {"Vastgelopen"}));
  EXPECT_EQ(nep_.dialogen[1].tekst, tekst_met("ScanMisluktTekst", {"Klep open"}));
  EXPECT_EQ(nep_.dialogen[0].standaardknop, KNOP_SCAN_OPNIEUW);
  EXPECT_THAT(logboek(), HasSubstr("Melding: scannen lukte niet | Klep open"));
  EXPECT_EQ(laad_standaard_scanner()->naam, "Beta");
}

// Nothing scanned at all, and a recognition that was cancelled: no document.
TEST_F(ScanDialoog, NietsGescandOfNietHerkend) {
  bewaar_standaard_scanner(scanner("Feeder", false, true));
  nep_.keuzes = {0};
  nep_.passen = {paginas(0)};
  nep_.scan();
  EXPECT_THAT(nep_.gebeurd,
              ElementsAre(kies("InhoudKiezen", 0), "scan Feeder invoer 300", "melding " + tekst("ScanLeeg"), "niets"));

  Nep nep;
  nep.keuzes = {0};
  nep.passen = {paginas(2)};
  nep.herkennen_lukt = false;
  nep.scan();
  EXPECT_THAT(nep.gebeurd,
              ElementsAre(kies("InhoudKiezen", 0), "scan Feeder invoer 300", "herken " + naam() + " 2", "niets"));
}

// A glass pass cancelled after earlier pages runs on, slow to notice the
// cancel, while the another-page question is answered: the next pass starts
// only once it has ended. When it does not end within the bound, the user is
// told, no pass starts, and the pages so far are still read.
TEST_F(ScanDialoog, AfgebrokenPasWordtAfgewacht) {
  using namespace std::chrono_literals;
  struct Geval {
    std::chrono::milliseconds traag;  // how long the cancelled pass runs on
    std::chrono::milliseconds grens;  // how long the next one waits for it
    bool volgende_pas;
  };
  for (const auto& g : {Geval{300ms, 10'000ms, true}, Geval{2'000ms, 100ms, false}}) {
    SCOPED_TRACE(g.volgende_pas);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    bewaar_standaard_scanner(scanner("Alpha", true, false));
    Nep nep;
    nep.keuzes = {0};
    nep.passen = {paginas(1), std::nullopt, paginas(1)};
    nep.jas = {true, true, false};
    std::atomic<bool> oude_klaar{false};
    std::optional<bool> oude_klaar_bij_volgende;
    std::thread oude;
    int n = 0;
    nep.bij_scan = [&] {
      if (++n == 2) {
        // Counted before its worker runs, as the Scan command's own passes are.
        oude = std::thread([&, loopt = std::make_shared<LopendeScanpas>()]() mutable {
          std::this_thread::sleep_for(g.traag);
          oude_klaar = true;
          loopt.reset();
        });
      } else if (n == 3) {
        oude_klaar_bij_volgende = oude_klaar.load();
      }
    };
    nep.wacht = [&] { return lopende_scanpassen().wacht_tot_geen(g.grens); };
    nep.scan();
    oude.join();
    const std::string nog_een = "vraag " + tekst_met("ScanNogEen", {"1"});
    if (g.volgende_pas) {
      EXPECT_THAT(nep.gebeurd, ElementsAre(kies("InhoudKiezen", 0), "scan Alpha glas 300", nog_een,
                                           "scan Alpha glas 300", nog_een, "wacht", "scan Alpha glas 300",
                                           "vraag " + tekst_met("ScanNogEen", {"2"}), "herken " + naam() + " 2",
                                           "toon 2"));
      EXPECT_EQ(oude_klaar_bij_volgende, true);
    } else {
      EXPECT_THAT(nep.gebeurd, ElementsAre(kies("InhoudKiezen", 0), "scan Alpha glas 300", nog_een,
                                           "scan Alpha glas 300", nog_een, "wacht", "melding " + tekst("ScanNogBezig"),
                                           "herken " + naam() + " 1", "toon 1"));
      EXPECT_FALSE(oude_klaar_bij_volgende);
      EXPECT_THAT(logboek(), HasSubstr("de scanner is nog bezig met de afgebroken scan"));
    }
  }
}

// The count of running passes: a wait ends when the last one does, at its
// bound while one runs on, and at once when its cancel flag is set.
TEST(Scanpassen, WachtTotGeenPasMeerLoopt) {
  using namespace std::chrono_literals;
  Scanpassen passen;
  EXPECT_TRUE(passen.wacht_tot_geen(0ms));
  passen.begin();
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(passen.wacht_tot_geen(100ms));
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 100ms);
  std::atomic<bool> afbreken{true};
  EXPECT_FALSE(passen.wacht_tot_geen(10'000ms, &afbreken));
  std::thread klaar([&] {
    std::this_thread::sleep_for(100ms);
    passen.einde();
  });
  EXPECT_TRUE(passen.wacht_tot_geen(10'000ms));
  klaar.join();
}
