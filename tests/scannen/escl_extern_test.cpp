// A scan through scan_paginas from a real eSCL scanner whose base address is
// in QUORVEL_ESCL_ADRES ("http://192.168.1.20:80/eSCL"), or from the stand-in
// (escl_nep.py) when that is unset: the glass plate, then the feeder, at
// 300 dpi. Prints the two logbook lines of the scans.
#include <gmock/gmock.h>

#include <iostream>
#include <sstream>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "scannen/scan_paginas.h"
#include "tests/hulp/testhulp.h"

TEST(escl_extern, GlasplaatDanInvoer) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  const std::string basis = omgevingsvariabele("QUORVEL_ESCL_ADRES")
                                .value_or("http://127.0.0.1:" +
                                          lees_bestand(fs::path(ESCL_MAP) / "poort").value_or("") + "/eSCL");
  const Scanner scanner{ScannerSoort::Escl, basis, "eSCL " + basis, std::nullopt, std::nullopt, true, true};
  auto glas = scan_paginas(scanner, false, 300);
  ASSERT_TRUE(glas.has_value()) << glas.error();
  EXPECT_EQ(glas->beelden.size(), 1u);
  auto invoer = scan_paginas(scanner, true, 300);
  ASSERT_TRUE(invoer.has_value()) << invoer.error();
  EXPECT_GE(invoer->beelden.size(), 1u);

  std::istringstream logboek(lees_bestand(instellingen_map() / "logboek.txt").value_or(""));
  int regels = 0;
  for (std::string regel; std::getline(logboek, regel);)
    if (regel.find("Gescand met ") != std::string::npos) {
      std::cout << regel << "\n";
      ++regels;
    }
  EXPECT_EQ(regels, 2);
}
