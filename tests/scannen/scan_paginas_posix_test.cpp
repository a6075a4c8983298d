// The Linux build scans over the network only: the WIA and Windows roads
// fail at once, and the user hears why; and the road of a scanned letter
// from the stand-in eSCL scanner to its recognised words.
#include <gmock/gmock.h>

#include "documenten/lezen.h"
#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "scannen/scan_paginas.h"
#include "tests/hulp/testhulp.h"

TEST(ScanPaginasLinux, ZonderWiaEnWindowsInDezeBouw) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  auto r = scan_paginas({ScannerSoort::Wia, "W1", "Wia"}, false, 300);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), tekst("ScanFoutAlgemeen") + " (WIA is er niet in deze bouw.)");
  auto w = scan_paginas({ScannerSoort::Windows, "D1", "Win"}, false, 300);
  ASSERT_FALSE(w.has_value());
  EXPECT_EQ(w.error(), scanfout_tekst(0x80004001, "Windows.Devices.Scanners is er niet in deze bouw."));
}

// The stand-in draws three lines of text on each page; the recogniser reads
// them from the scanned pages.
TEST(ScanPaginasLinux, GescandeBriefWordtGelezen) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  const std::string basis =
      "http://127.0.0.1:" + lees_bestand(fs::path(ESCL_MAP) / "poort").value_or("") + "/nep/paginas=2/eSCL";
  auto r = scan_paginas({ScannerSoort::Escl, basis, "Nepscanner"}, true, 300);
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_EQ(r->beelden.size(), 2u);
  Document d = document_uit_paginabeelden("Scan", r->beelden, nullptr, nullptr, ScanInhoud::Brief);
  EXPECT_EQ(d.beelden.size(), 2u);
  EXPECT_THAT(d.tekst, ::testing::HasSubstr("Pagina 1 van de nepscanner"));
  EXPECT_THAT(d.tekst, ::testing::HasSubstr("Pagina 2 van de nepscanner"));
  EXPECT_THAT(d.tekst, ::testing::HasSubstr("vriendelijke groet"));
  EXPECT_THAT(lees_bestand(instellingen_map() / "logboek.txt").value_or(""),
              ::testing::HasSubstr("Gescand met Nepscanner: 2 pagina('s), 300 dpi, documentinvoer."));
}
