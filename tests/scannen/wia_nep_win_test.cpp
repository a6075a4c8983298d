// The WIA scanner list, WIA scans and "--proef-wia" against the stand-in
// automation server (wia_nep), registered under the DeviceManager class in
// this Wine prefix for the length of a test; and "--proef-wia" without it.
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/win_eigenaars.h"
#include "scannen/wia.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"
#include "tests/scannen/wia_nep_win.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string IDISPATCH_REGEL = "IDispatch-hulpjes: goed (Count 2, Item 42, Quorvel, na zetten 7)\r\n";
const std::string ZONDER_NAAM = "{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0002";

// The steps of the stand-in's Transfer calls and its report file, until the
// end of the scope.
class NepScan {
 public:
  NepScan(const TijdelijkeGegevensmap& map, const std::string& stappen) : verslag_(map.map() / "wia-verslag.txt") {
    zet_omgeving("WIA_NEP_SCAN", stappen);
    zet_omgeving("WIA_NEP_VERSLAG", pad_tekst(verslag_));
  }
  ~NepScan() {
    zet_omgeving("WIA_NEP_SCAN", "");
    zet_omgeving("WIA_NEP_VERSLAG", "");
  }
  std::string verslag() const { return lees_bestand(verslag_).value_or(""); }

 private:
  fs::path verslag_;
};

std::vector<std::uint32_t> breedtes(const GescandePaginas& p) {
  std::vector<std::uint32_t> b;
  for (const auto& beeld : p.beelden) b.push_back(beeld.breedte);
  return b;
}

// The stand-in's pages left in the program's temporary folder.
int achtergebleven_paginas() {
  int n = 0;
  std::error_code fout;
  for (const auto& e : fs::directory_iterator(tijdelijke_map() / "Quorvel", fout))
    if (e.path().filename().string().starts_with("wia-")) ++n;
  return n;
}

std::string proef_wia(const TijdelijkeGegevensmap& map, std::optional<int>& code) {
  code = draai_programma({"--proef-wia", "wia.txt"}, map.map(), 120);
  return lees_bestand(map.map() / "wia.txt").value_or("");
}

}  // namespace

TEST(NepWia, ScannersMetBronnenEnEenDieNietVerbindt) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  NepWia wia(true);
  auto lijst = wia_apparaten();
  ASSERT_TRUE(lijst.has_value()) << lijst.error();
  EXPECT_EQ(*lijst, (std::vector<WiaApparaat>{{"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001", "Nepscanner", true, true},
                                              {ZONDER_NAAM, ZONDER_NAAM, true, false}}));
  const std::string logboek = lees_bestand(instellingen_map() / "logboek.txt").value_or("");
  EXPECT_THAT(logboek, HasSubstr("WIA " + ZONDER_NAAM + " verbinden: Connect: 0x80210005 "));
  EXPECT_THAT(logboek, HasSubstr("Het apparaat is offline."));
}

TEST(NepWia, ProefWiaMetEnZonderWia) {
  {
    TijdelijkeGegevensmap map;
    NepWia wia;
    std::optional<int> code;
    EXPECT_EQ(proef_wia(map, code), IDISPATCH_REGEL + "WIA ziet 1 scanner(s): Nepscanner\r\n");
    EXPECT_EQ(code, 0);
  }
  TijdelijkeGegevensmap map;
  std::optional<int> code;
  const std::string verslag = proef_wia(map, code);
  EXPECT_EQ(code, 0);
  EXPECT_THAT(verslag, ::testing::StartsWith(IDISPATCH_REGEL + "WIA niet beschikbaar op deze computer (ter informatie): "
                                                                "WIA.DeviceManager: 0x80040154"));
}

TEST(NepWia, GlasplaatZetBronEnResolutieEnDraagtEenBladOver) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  NepWia wia;
  NepScan scan(map, "p,p");
  auto r = wia_scan(NEPSCANNER, false, 300);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_THAT(breedtes(*r), ElementsAreArray({40u}));
  EXPECT_EQ(r->beelden[0].hoogte, 30u);
  EXPECT_FALSE(r->fout);
  const std::string verslag = scan.verslag();
  EXPECT_THAT(verslag, ::testing::StartsWith("Connect " + NEPSCANNER +
                                             "\napparaat 3088=2\nitem 6146=2\nitem 6147=300\nitem 6148=300\n"
                                             "Transfer {B96B3CAB-0728-11D3-9D7B-0000F81EF32E}\nSaveFile "));
  EXPECT_THAT(verslag, Not(HasSubstr("3096")));
  EXPECT_EQ(std::count(verslag.begin(), verslag.end(), '\n'), 7);
  EXPECT_THAT(verslag, HasSubstr("\\wia-"));
  EXPECT_EQ(achtergebleven_paginas(), 0);
}

TEST(NepWia, OnbekendeScannerVerbindtNiet) {
  TijdelijkeGegevensmap map;
  NepWia wia;
  NepScan scan(map, "p");
  auto r = wia_scan("{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0009", true, 300);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "WIA: scanner niet gevonden (0x80210005)");
  EXPECT_EQ(scan.verslag(), "");
}

// The feeder's road for the stand-in's steps: which pages come back, with
// which failure, or which failure alone, and what the logbook says.
TEST(NepWia, DocumentinvoerTotDeEersteMislukteOverdracht) {
  struct Geval {
    const char* stappen;
    bool invoer;
    std::vector<std::uint32_t> breedtes;  // empty: the scan fails
    const char* fout;                     // in the failure, or carried with the pages; "" for none
    const char* logboek;
  };
  const Geval gevallen[] = {
      {"p,p,p", true, {40, 41, 42}, "", "WIA documentinvoer klaar na 3 pagina('s): Transfer: 0x80210003"},
      {"0x80210003", true, {}, "Transfer: 0x80210003", ""},
      {"0x80210064", false, {}, "Transfer: 0x80210064", ""},
      {"p,s,p", true, {40}, "SaveFile: 0x80070070", ""},
      {"s", true, {}, "SaveFile: 0x80070070", ""},
      {"p,0x80210002", true, {40}, "Transfer: 0x80210002", "klaar na 1 pagina('s): Transfer: 0x80210002"},
      {"p,p,0x80210065", true, {40, 41}, "Transfer: 0x80210065", ""},
      // Any other stop after the first page travels with the pages: a
      // general failure, a cancel on the device, an open lid.
      {"p,0x80004005", true, {40}, "Transfer: 0x80004005", "klaar na 1 pagina('s): Transfer: 0x80004005"},
      {"p,0x80210064", true, {40}, "Transfer: 0x80210064", ""},
      {"p,p,0x80210016", true, {40, 41}, "Transfer: 0x80210016", ""},
      // A page that cannot be read is named; the others stay.
      {"p,k,p", true, {40, 42}, "pagina 2 van de scanner kon niet worden gelezen", "WIA-pagina lezen: "},
  };
  NepWia wia;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.stappen);
    TijdelijkeGegevensmap map;
    laad_instellingen();
    NepScan scan(map, g.stappen);
    auto r = wia_scan(NEPSCANNER, g.invoer, 200);
    if (g.breedtes.empty()) {
      ASSERT_FALSE(r.has_value());
      EXPECT_THAT(r.error(), HasSubstr(g.fout));
    } else {
      ASSERT_TRUE(r.has_value()) << r.error();
      EXPECT_THAT(breedtes(*r), ElementsAreArray(g.breedtes));
      if (*g.fout) {
        ASSERT_TRUE(r->fout);
        EXPECT_THAT(*r->fout, HasSubstr(g.fout));
      } else {
        EXPECT_FALSE(r->fout) << *r->fout;
      }
    }
    if (g.invoer) {
      EXPECT_THAT(scan.verslag(), HasSubstr("apparaat 3088=1\napparaat 3096=1\n"));
    }
    EXPECT_THAT(lees_bestand(instellingen_map() / "logboek.txt").value_or(""), HasSubstr(g.logboek));
    EXPECT_EQ(achtergebleven_paginas(), 0);
  }
}

// A device that does not answer: the scan gives up after its bound instead of
// holding its threads, and says so.
TEST(NepWia, ScannerDieNietAntwoordtWordtNietEindeloosGewacht) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  NepWia wia;
  NepScan scan(map, "p,h");
  const auto begin = std::chrono::steady_clock::now();
  auto r = wia_scan_binnen(NEPSCANNER, true, 200, std::chrono::milliseconds(2000));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "WIA: het apparaat antwoordde niet binnen 2 s");
}
