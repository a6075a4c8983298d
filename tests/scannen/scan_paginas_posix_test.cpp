// The Linux build scans over the network only: the WIA and Windows roads
// fail at once, and the user hears why.
#include <gtest/gtest.h>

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
