#include <gtest/gtest.h>

#include "kern/bestand.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

// A scanned letter read by the command-line program: recognised text with
// its heading, the picture kept as the document's one image.
TEST(Programma, ProefLezenVanEenScan) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path scan = bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png";
  EXPECT_EQ(draai_programma({"--proef-lezen", pad_tekst(scan), "r.txt"}, tijdelijk.map(), 300), 0);
  std::string verslag = lees_bestand(tijdelijk.map() / "r.txt").value_or("");
  EXPECT_NE(verslag.find("Afbeeldingen: 1\r\n"), std::string::npos) << verslag;
  EXPECT_NE(verslag.find("Kop: Aanslag belasting ("), std::string::npos) << verslag;
  EXPECT_NE(verslag.find("Geachte heer Jansen,"), std::string::npos) << verslag;
}

// The same letter as a PDF whose page is one JPEG 2000 image, and as one
// JBIG2 image (a copier's scans): read as text, not called blank.
TEST(Programma, ProefLezenVanGescandeBrieven) {
  for (const char* naam : {"jpx/brief.pdf", "jbig2/brief.pdf"}) {
    SCOPED_TRACE(naam);
    TijdelijkeGegevensmap tijdelijk;
    fs::path scan = bronmap() / "tests" / "pdfmotor" / "fixtures" / naam;
    EXPECT_EQ(draai_programma({"--proef-lezen", pad_tekst(scan), "r.txt"}, tijdelijk.map(), 300), 0);
    std::string verslag = lees_bestand(tijdelijk.map() / "r.txt").value_or("");
    EXPECT_NE(verslag.find("Geachte heer Jansen,"), std::string::npos) << verslag;
    EXPECT_NE(verslag.find("Aanslag belasting"), std::string::npos) << verslag;
  }
}
