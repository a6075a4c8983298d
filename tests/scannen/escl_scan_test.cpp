// eSCL scanning against the stand-in scanner (escl_nep.py), whose base path
// asks for each misbehaviour; the one-second waits are counted, not slept.
#include "scannen/escl_scan.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "documenten/paginabeeld.h"
#include "documenten/pdfium.h"
#include "kern/bestand.h"
#include "kern/http.h"
#include "kern/slotbestand.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

std::string stand_in(const char* bestand) {
  auto tekst = lees_bestand(fs::path(ESCL_MAP) / bestand);
  return tekst ? *tekst : "";
}

// The base address of the stand-in with these misbehaviours.
std::string basis(const std::string& vlaggen) {
  std::string b = "http://127.0.0.1:" + stand_in("poort");
  return vlaggen.empty() ? b + "/eSCL" : b + "/nep/" + vlaggen + "/eSCL";
}

// How many jobs with this mark were deleted on the scanner.
long wissingen(const std::string& merk) {
  std::string log = stand_in("wissingen.txt");
  long n = 0;
  for (std::size_t p = 0; (p = log.find("merk=" + merk + ",", p)) != std::string::npos; ++p)
    n += log.compare(log.find(' ', p), 5, " 200\n") == 0;
  return n;
}

// How many documents of jobs with this mark were fetched.
long ophalingen(const std::string& merk) {
  std::string log = stand_in("verzoeken.txt");
  long n = 0;
  for (std::size_t p = 0; (p = log.find("merk=" + merk + ",", p)) != std::string::npos; ++p) ++n;
  return n;
}

struct Geteld {
  int wachten = 0;
  EsclScanKeuzes keuzes(std::size_t grens = ESCL_DOCUMENT_GRENS) {
    EsclScanKeuzes k;
    k.wacht_een_seconde = [this] { ++wachten; };
    k.document_grens = grens;
    return k;
  }
};

std::atomic<int> merken{0};
std::string nieuw_merk() { return std::to_string(procesnummer()) + "x" + std::to_string(merken++); }

}  // namespace

TEST(EsclScan, InstellingenZoalsDeScannerZeLeest) {
  EXPECT_EQ(escl_scaninstellingen(true, 300),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<scan:ScanSettings xmlns:scan=\"http://schemas.hp.com/imaging/escl/2011/05/03\" "
            "xmlns:pwg=\"http://www.pwg.org/schemas/2010/12/sm\">\n"
            "<pwg:Version>2.0</pwg:Version>\n"
            "<scan:Intent>Document</scan:Intent>\n"
            "<pwg:ScanRegions><pwg:ScanRegion><pwg:ContentRegionUnits>escl:ThreeHundredthsOfInches"
            "</pwg:ContentRegionUnits><pwg:XOffset>0</pwg:XOffset><pwg:YOffset>0</pwg:YOffset><pwg:Width>2480"
            "</pwg:Width><pwg:Height>3508</pwg:Height></pwg:ScanRegion></pwg:ScanRegions>\n"
            "<pwg:InputSource>Feeder</pwg:InputSource>\n"
            "<scan:ColorMode>Grayscale8</scan:ColorMode>\n"
            "<scan:XResolution>300</scan:XResolution>\n"
            "<scan:YResolution>300</scan:YResolution>\n"
            "<pwg:DocumentFormat>image/jpeg</pwg:DocumentFormat>\n"
            "<scan:DocumentFormatExt>image/jpeg</scan:DocumentFormatExt>\n"
            "</scan:ScanSettings>");
  const std::string glas = escl_scaninstellingen(false, 600);
  EXPECT_THAT(glas, HasSubstr("\n<pwg:InputSource>Platen</pwg:InputSource>\n"));
  EXPECT_THAT(glas, HasSubstr("\n<scan:XResolution>600</scan:XResolution>\n<scan:YResolution>600</scan:YResolution>\n"));
}

TEST(EsclScan, AdresVanDeOpdracht) {
  struct Geval {
    const char *basis, *locatie, *verwacht;
  };
  const Geval gevallen[] = {
      {"http://h:8080/eSCL", "http://h:8080/eSCL/ScanJobs/1/", "http://h:8080/eSCL/ScanJobs/1"},
      {"http://h:8080/eSCL", "https://ander:9/j//", "https://ander:9/j"},
      {"http://h:8080/eSCL", "/eSCL/ScanJobs/2", "http://h:8080/eSCL/ScanJobs/2"},
      {"https://h:443/pad/eSCL", "/ScanJobs/3/", "https://h:443/ScanJobs/3"},
      {"http://h:80", "/j/4", "http://h:80/j/4"},
      // Relative to the job request, never glued to the port.
      {"http://h:80/eSCL", "ScanJobs/5", "http://h:80/eSCL/ScanJobs/5"},
      {"http://h:80/eSCL/", "ScanJobs/6/", "http://h:80/eSCL/ScanJobs/6"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(escl_opdrachtadres(g.basis, g.locatie), g.verwacht) << g.locatie;
}

TEST(EsclScan, PaginasUitDeNepscanner) {
  struct Geval {
    std::string vlaggen;
    bool invoer;
    std::size_t paginas;
    std::string fout;          // the failure; "" for pages
    std::string meegegeven;    // the failure carried with the pages
    int wachten;
    long ophalingen;           // -1: not counted
  };
  const Geval gevallen[] = {
      {"", false, 1, "", "", 0, 1},  // the glass plate: one fetch, never a second
      {"paginas=3", true, 3, "", "", 0, 4},
      {"paginas=0", true, 0, "de scanner antwoordde 404", "", 0, 1},
      {"locatie=pad", false, 1, "", "", 0, 1},
      {"locatie=relatief", false, 1, "", "", 0, 1},
      // A job elsewhere than on the scanner asked is never fetched.
      {"locatie=anderepoort,paginas=2", true, 0, "*", "", 0, 0},
      {"locatie=anderehost", false, 0, "*", "", 0, 0},
      {"locatie=geen", false, 0, "geen opdracht van de scanner", "", 0, 0},
      {"post=200", false, 0, "de scanner antwoordde 200", "", 0, 0},
      {"post=500", true, 0, "de scanner antwoordde 500", "", 0, 0},
      {"bezig=59", false, 1, "", "", 59, 60},
      {"bezig=60", false, 0, "de scanner antwoordde 503", "", 59, 60},
      {"bezig=2,paginas=2", true, 2, "", "", 6, 9},
      // An undecodable document is reported by its number; the good pages stay.
      {"kapot=0", false, 0, "*", "", 0, 1},
      {"kapot=1,paginas=3", true, 2, "", "*", 0, 4},
      {"reus=0", false, 0, "*", "", 0, 1},
      // A document cut off: the pages before it stay, with the failure.
      {"afgebroken=0", false, 0, "*", "", 0, 1},
      {"afgebroken=1,paginas=3", true, 1, "", "*", 0, 2},
      {"eindeloos=1,paginas=3", true, 1, "", "het document van de scanner is groter dan 1 MB", 0, 2},
      // A document sent as a PDF (of two pages here): its pages drawn at the
      // scan's resolution, in their place among the others.
      {"pdf=0", false, 2, "", "", 0, 1},
      {"pdf=1,paginas=3", true, 4, "", "", 0, 4},
      {"pdfkapot=1,paginas=3", true, 2, "", "*", 0, 4},
  };
  zet_onderdelen_map(pad(PDF_ONDERDELEN));
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.vlaggen);
    const std::string merk = nieuw_merk();
    Geteld geteld;
    auto r = escl_scan_met(basis("merk=" + merk + "," + g.vlaggen), g.invoer, 75, geteld.keuzes(1024 * 1024));
    EXPECT_EQ(geteld.wachten, g.wachten);
    EXPECT_EQ(ophalingen(merk), g.ophalingen);
    if (!g.fout.empty()) {
      ASSERT_FALSE(r.has_value());
      if (g.fout != "*") {
        EXPECT_EQ(r.error(), g.fout);
      }
      if (g.vlaggen.starts_with("locatie=andere")) {
        EXPECT_THAT(r.error(), StartsWith("de scanner gaf een opdracht op een ander adres: "));
      }
      if (g.vlaggen.starts_with("kapot=") || g.vlaggen.starts_with("reus=")) {
        EXPECT_THAT(r.error(), StartsWith("pagina 1 van de scanner kon niet worden gelezen"));
      }
      continue;
    }
    ASSERT_TRUE(r.has_value()) << r.error();
    ASSERT_EQ(r->beelden.size(), g.paginas);
    for (const auto& b : r->beelden) {
      // An A4 sheet at 75 dpi, in the order the scanner sent them, kept in
      // far less than its pixels (a drawn PDF page may be a pixel smaller).
      const int speling = g.vlaggen.find("pdf=") == std::string::npos ? 0 : 1;
      EXPECT_NEAR(b.breedte, 620, speling);
      EXPECT_NEAR(b.hoogte, 877, speling);
      EXPECT_LT(b.bytes.size(), 620u * 877u / 4);
      const Beeld uit = pak_uit(b);
      EXPECT_EQ(uit.breedte, b.breedte);
      EXPECT_EQ(uit.hoogte, b.hoogte);
      // The page's lines of text are there: some pixels dark, most white.
      std::size_t donker = 0;
      for (std::size_t i = 1; i < uit.pixels.size(); i += 4) donker += uit.pixels[i] < 100;
      EXPECT_GT(donker, 100u);
      EXPECT_LT(donker, uit.pixels.size() / 4 / 10);
    }
    if (g.meegegeven.empty()) {
      EXPECT_EQ(r->fout, std::nullopt);
    } else if (g.meegegeven == "*") {
      ASSERT_TRUE(r->fout.has_value());
      if (g.vlaggen.starts_with("kapot=1") || g.vlaggen.starts_with("pdfkapot=1")) {
        EXPECT_THAT(*r->fout, StartsWith("pagina 2 van de scanner kon niet worden gelezen"));
      }
    } else {
      EXPECT_EQ(r->fout, g.meegegeven);
    }
  }
  // No temporary file of these scans is left behind.
  const std::string eigen = "escl-" + std::to_string(procesnummer()) + "-";
  std::error_code fout;
  for (const auto& e : fs::directory_iterator(tijdelijke_map() / "Quorvel", fout))
    EXPECT_FALSE(e.path().filename().string().starts_with(eigen)) << e.path();
}

TEST(EsclScan, ZonderScannerDeFoutVanHetVerzoek) {
  Geteld geteld;
  auto r = escl_scan_met("http://127.0.0.8:80/eSCL", false, 300, geteld.keuzes());
  ASSERT_FALSE(r.has_value());
  EXPECT_THAT(r.error(), HasSubstr("mislukt"));
  EXPECT_EQ(geteld.wachten, 0);
}

TEST(EsclScan, VolgnummersVerschillen) {
  const auto a = scan_volgnummer(), b = scan_volgnummer();
  EXPECT_NE(a, b);
}

// Every job the scanner made is deleted again, whether the scan went well,
// broke off or gave nothing readable.
TEST(EsclScan, OpdrachtWordtAltijdVerwijderd) {
  const struct Geval {
    std::string vlaggen;
    bool invoer;
  } gevallen[] = {
      {"", false},          {"paginas=3", true},     {"paginas=0", true}, {"kapot=0", false},
      {"afgebroken=1,paginas=3", true}, {"bezig=60", false}, {"locatie=pad", false},
      {"locatie=relatief", false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.vlaggen);
    const std::string merk = nieuw_merk();
    Geteld geteld;
    (void)escl_scan_met(basis("merk=" + merk + "," + g.vlaggen), g.invoer, 75, geteld.keuzes(1024 * 1024));
    EXPECT_EQ(wissingen(merk), 1);
  }
}

TEST(EsclScan, ZelfdeScanner) {
  struct Geval {
    const char *basis, *adres;
    bool zelfde;
  } gevallen[] = {
      {"http://h:8080/eSCL", "http://H:8080/eSCL/ScanJobs/1", true},
      {"http://h:80/eSCL", "http://h/eSCL/ScanJobs/1", true},
      {"http://h:8080/eSCL", "http://h:8081/eSCL/ScanJobs/1", false},
      {"http://h:8080/eSCL", "http://ander:8080/eSCL/ScanJobs/1", false},
      {"http://h:443/eSCL", "https://h:443/eSCL/ScanJobs/1", false},
      {"http://h:80/eSCL", "http://h:80@ander:80/ScanJobs/1", false},
  };
  for (const auto& g : gevallen) EXPECT_EQ(escl_zelfde_scanner(g.basis, g.adres), g.zelfde) << g.adres;
}

TEST(EsclScan, ResolutieUitDeMogelijkheden) {
  const std::string glas_en_invoer =
      "<scan:Platen><scan:PlatenInputCaps><scan:XResolution>300</scan:XResolution>"
      "<scan:XResolution>150</scan:XResolution><scan:XResolution>300</scan:XResolution></scan:PlatenInputCaps>"
      "</scan:Platen><scan:Adf><scan:AdfSimplexInputCaps><scan:XResolution>200</scan:XResolution>"
      "</scan:AdfSimplexInputCaps></scan:Adf>";
  EXPECT_EQ(escl_resoluties(glas_en_invoer, false), (std::vector<std::uint32_t>{150, 300}));
  EXPECT_EQ(escl_resoluties(glas_en_invoer, true), (std::vector<std::uint32_t>{200}));
  EXPECT_EQ(escl_resoluties("<XResolution>75</XResolution><XResolution>x</XResolution><XResolution>0<"
                            "<XResolution>9999999</XResolution><XResolution>12",
                            true),
            (std::vector<std::uint32_t>{75}));
  struct Geval {
    std::vector<std::uint32_t> aangeboden;
    std::uint32_t gewenst, gekozen;
  } gevallen[] = {
      {{75, 150, 300, 600}, 600, 600}, {{75, 150, 300, 600}, 400, 600}, {{100, 300}, 600, 300},
      {{300}, 300, 300},               {{}, 600, 600},                  {{200, 1200}, 150, 200},
  };
  for (const auto& g : gevallen) EXPECT_EQ(escl_kies_resolutie(g.aangeboden, g.gewenst), g.gekozen) << g.gewenst;
}

// A scanner that offers only 300 dpi gets a small-print scan (600 dpi) at 300
// instead of refusing it, and the logbook says which was used.
TEST(EsclScan, AlleenDeAangebodenResolutie) {
  TijdelijkeGegevensmap map;
  Geteld geteld;
  auto r = escl_scan_met(basis("merk=" + nieuw_merk() + ",dpi=300"), false, 600, geteld.keuzes());
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_EQ(r->beelden.size(), 1u);
  EXPECT_EQ(r->beelden[0].breedte, 2480u);
  EXPECT_THAT(map.logboek(), HasSubstr("eSCL: 600 dpi wordt niet aangeboden; gescand met 300 dpi."));
}

// Scanners that answer a byte at a time, or send a page that is too large and
// never ends: each is given up within its own bound, and the pages that came
// before stay.
TEST(EsclScan, TrageEnTeGroteDocumentenBinnenHunGrens) {
  struct Geval {
    std::string vlaggen;
    bool invoer;
    std::size_t paginas;  // kept pages; 0 with a failure of its own
    std::string fout;     // how the failure begins, or "tijd" for a time-out
  };
  const Geval gevallen[] = {
      // The capabilities are given up on; the scan goes on at the asked resolution.
      {"capsdruppel=1", false, 1, ""},
      {"druppel=0", false, 0, "tijd"},
      {"druppel=1,paginas=3", true, 1, "tijd"},
      // Refused from its header, not after the whole document limit.
      {"reuseindeloos=0", false, 0, "pagina 1 van de scanner kon niet worden gelezen: "},
      {"reuseindeloos=1,paginas=3", true, 2, "pagina 2 van de scanner kon niet worden gelezen: "},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.vlaggen);
    Geteld geteld;
    EsclScanKeuzes k = geteld.keuzes();
    k.mogelijkheden_tijd_ms = 500;
    k.document_tijd_ms = 1'500;
    const auto begin = std::chrono::steady_clock::now();
    auto r = escl_scan_met(basis("merk=" + nieuw_merk() + "," + g.vlaggen), g.invoer, 75, k);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(8));
    std::optional<std::string> fout;
    if (g.paginas == 0) {
      ASSERT_FALSE(r.has_value());
      fout = r.error();
    } else {
      ASSERT_TRUE(r.has_value()) << r.error();
      EXPECT_EQ(r->beelden.size(), g.paginas);
      fout = r->fout;
    }
    if (g.fout.empty()) {
      EXPECT_EQ(fout, std::nullopt);
    } else if (g.fout == "tijd") {
      ASSERT_TRUE(fout);
      EXPECT_TRUE(http_is_tijdfout(*fout)) << *fout;
    } else {
      ASSERT_TRUE(fout);
      EXPECT_THAT(*fout, StartsWith(g.fout));
      EXPECT_THAT(*fout, HasSubstr("65000"));
    }
  }
}

// A feeder that gives no later document: the scanner's status says whether
// it is simply empty or why it stopped. The pages so far are kept with the
// reason, and the logbook names the status.
TEST(EsclScan, InvoerDieStoptZegtWaarom) {
  struct Geval {
    std::string vlaggen;
    std::size_t paginas;
    std::optional<Invoerstop> stop;
    std::string fout;  // the failure carried with the pages
    std::string log;   // what the logbook says of the status
  };
  const Geval gevallen[] = {
      {"paginas=3", 3, std::nullopt, "", "de scanner antwoordde 404 op document 4 na 3 pagina('s); de scanner meldt "
                                         "Idle, ScannerAdfEmpty."},
      {"paginas=3,stop=1:404:ScannerAdfJam", 1, Invoerstop::vastgelopen,
       "de scanner antwoordde 404 op document 2 (Idle, ScannerAdfJam)", "de scanner meldt Idle, ScannerAdfJam."},
      {"paginas=3,stop=1:500:ScannerAdfJam", 1, Invoerstop::vastgelopen,
       "de scanner antwoordde 500 op document 2 (Idle, ScannerAdfJam)", "de scanner meldt Idle, ScannerAdfJam."},
      {"paginas=4,stop=2:404:ScannerAdfHatchOpen", 2, Invoerstop::klep_open, "*", "ScannerAdfHatchOpen"},
      {"paginas=3,stop=1:404:ScannerAdfMultipickDetected", 1, Invoerstop::papierfout, "*", "Multipick"},
      {"paginas=3,stop=1:404:ScannerAdfLoaded", 1, Invoerstop::vellen_over, "*", "ScannerAdfLoaded"},
      // An empty feeder ends the job, whatever the fetch answered.
      {"paginas=3,stop=1:500:ScannerAdfEmpty", 1, std::nullopt, "", "ScannerAdfEmpty"},
      // Without a status, "no more documents" is the end, another answer is not.
      {"paginas=3,stop=1:404:ScannerAdfJam,status=404", 1, std::nullopt, "",
       "de status kwam niet binnen (antwoord 404)."},
      {"paginas=3,stop=1:500:ScannerAdfJam,status=404", 1, Invoerstop::onbekend,
       "de scanner antwoordde 500 op document 2 (status onbekend)", "de status kwam niet binnen (antwoord 404)."},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.vlaggen);
    TijdelijkeGegevensmap map;
    Geteld geteld;
    auto r = escl_scan_met(basis("merk=" + nieuw_merk() + "," + g.vlaggen), true, 75, geteld.keuzes());
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->beelden.size(), g.paginas);
    EXPECT_EQ(r->invoerstop, g.stop);
    if (g.fout.empty()) {
      EXPECT_EQ(r->fout, std::nullopt);
    } else {
      ASSERT_TRUE(r->fout);
      if (g.fout != "*") {
        EXPECT_EQ(*r->fout, g.fout);
      }
    }
    EXPECT_THAT(map.logboek(), HasSubstr(g.log));
  }
}

// The most documents of one job: sheets that may be left are said, unless
// the scanner says its feeder is empty.
TEST(EsclScan, GrensVanDocumentenPerOpdracht) {
  for (const auto& [vlaggen, stop] : {std::pair<std::string, bool>{"paginas=5", true}, {"paginas=3", false}}) {
    SCOPED_TRACE(vlaggen);
    TijdelijkeGegevensmap map;
    Geteld geteld;
    EsclScanKeuzes k = geteld.keuzes();
    k.max_documenten = 3;
    const std::string merk = nieuw_merk();
    auto r = escl_scan_met(basis("merk=" + merk + "," + vlaggen), true, 75, k);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->beelden.size(), 3u);
    EXPECT_EQ(ophalingen(merk), 3);
    EXPECT_EQ(r->invoerstop, stop ? std::optional(Invoerstop::paginagrens) : std::nullopt);
    EXPECT_EQ(r->fout.has_value(), stop);
    EXPECT_THAT(map.logboek(), HasSubstr(stop ? "ScannerAdfLoaded" : "ScannerAdfEmpty"));
  }
}

// The pages of a job together stay within its bound: a page that would
// pass it is given up on while it comes in, and the job stops with the
// pages before it.
TEST(EsclScan, OpdrachtBinnenHaarGrens) {
  Geteld geteld;
  EsclScanKeuzes k = geteld.keuzes();
  k.taak_grens = 5 * 1024 * 1024 / 2;  // two pages of 1 MB and part of a third
  const std::string merk = nieuw_merk();
  auto r = escl_scan_met(basis("merk=" + merk + ",paginas=5,groot=1"), true, 75, k);
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_EQ(r->beelden.size(), 2u);
  std::uint64_t bewaard = 0;
  for (const auto& p : r->beelden) {
    EXPECT_GE(p.bytes.size(), 1000u * 1000u);
    bewaard += p.bytes.capacity();
  }
  EXPECT_LE(bewaard, k.taak_grens);
  EXPECT_EQ(r->invoerstop, Invoerstop::te_groot);
  EXPECT_EQ(r->fout, "de pagina's van deze scan werden samen groter dan 2 MB");
  EXPECT_EQ(ophalingen(merk), 3);
  EXPECT_EQ(wissingen(merk), 1);
}

TEST(EsclScan, StatusLezen) {
  struct Geval {
    std::string document;
    std::optional<EsclStatus> status;
  };
  const Geval gevallen[] = {
      {"<?xml version=\"1.0\"?>\n<scan:ScannerStatus xmlns:scan=\"x\" xmlns:pwg=\"y\"><pwg:Version>2.6</pwg:Version>"
       "<pwg:State> Idle </pwg:State><scan:AdfState>ScannerAdfJam</scan:AdfState>"
       "<scan:Jobs><scan:JobInfo><pwg:JobState>Aborted</pwg:JobState><pwg:State>Stopped</pwg:State></scan:JobInfo>"
       "</scan:Jobs></scan:ScannerStatus>",
       EsclStatus{"Idle", "ScannerAdfJam"}},
      {"<ScannerStatus><State>Processing</State></ScannerStatus>", EsclStatus{"Processing", ""}},
      {"<ScannerStatus/>", EsclStatus{}},
      {"<scan:ScannerStatus><pwg:State>Idle", EsclStatus{"Idle", ""}},  // cut off: what came
      {"<scan:ScannerCapabilities><pwg:State>Idle</pwg:State></scan:ScannerCapabilities>", std::nullopt},
      {"<ScannerStatus><State>Idle</Staat></ScannerStatus>", std::nullopt},
      {"", std::nullopt},
      {"geen xml", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(escl_lees_status(g.document), g.status) << g.document;
}
