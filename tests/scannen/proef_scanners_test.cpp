// "--proef-scanners" with nothing on the network: two report lines, exit 0,
// and every source's failure or late line in the logbook.
#include <gmock/gmock.h>

#include <iostream>

#include "tests/scannen/proef_scanners_hulp.h"

using ::testing::HasSubstr;

TEST(ProefScanners, NietsGevonden) {
  TijdelijkeGegevensmap map;
  auto u = draai_proef_scanners(map);
  EXPECT_EQ(u.code, 0);
  EXPECT_EQ(u.verslag, "Scanners gevonden: 0\r\nPrinters zonder scanner: \r\n");
  EXPECT_THAT(u.logboek, HasSubstr("Scanners gevonden:  | printers in Windows:  | eSCL in het netwerk:  | "
                                   "zonder scanner:  ("));
  EXPECT_THAT(u.logboek, HasSubstr("Scanners van Windows zoeken: "));
  EXPECT_THAT(u.logboek, HasSubstr("Scanners zoeken via WIA: "));
#ifdef _WIN32
  // Wine answers the enumeration with a kind E_NOTIMPL and has no
  // ImageScanner class and no WIA automation.
  EXPECT_THAT(u.logboek, HasSubstr("Scanners van Windows zoeken: 0x80040154"));
  EXPECT_THAT(u.logboek, HasSubstr("Scanners zoeken via WIA: WIA.DeviceManager: 0x80040154"));
  for (const char* soort : {"_uscan._tcp", "_uscans._tcp", "_ipp._tcp", "_ipps._tcp", "_pdl-datastream._tcp",
                            "_printer._tcp"})
    EXPECT_THAT(u.logboek, HasSubstr("Zoeken naar " + std::string(soort) + " via Windows: ")) << soort;
#endif
  // Every source answered: the search ends long before its last deadline.
  EXPECT_GE(u.duur_ms, 0);
  EXPECT_LT(u.duur_ms, 15'000);
  std::cout << "Zoektocht: " << u.duur_ms << " ms\n";
  if (HasFailure()) std::cout << u.logboek;
}
