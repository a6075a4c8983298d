#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "documenten/ocr_motor.h"
#include "kern/bestand.h"
#include "kern/teksten.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

// Quorvel.exe reads a scanned letter whose page is one JBIG2 or one JPEG 2000
// image. Where Windows recognises text, the letter's words are in the report;
// where it cannot (Wine has no recognition classes), the page still reaches
// recognition: it is decoded, and neither called blank nor unreadable.
TEST(Programma, ProefLezenVanGescandeBrieven) {
  const bool herkenning = maak_ocr_motor().has_value();
  for (const char* naam : {"jbig2/brief.pdf", "jpx/brief.pdf"}) {
    SCOPED_TRACE(naam);
    TijdelijkeGegevensmap tijdelijk;
    const fs::path scan = bronmap() / "tests" / "pdfmotor" / "fixtures" / naam;
    EXPECT_EQ(draai_programma({"--proef-lezen", pad_tekst(scan), "r.txt"}, tijdelijk.map(), 300), 0);
    const std::string verslag = lees_bestand(tijdelijk.map() / "r.txt").value_or("");
    EXPECT_THAT(verslag, HasSubstr("Pagina's: 1\r\n"));
    EXPECT_THAT(verslag, HasSubstr("Afbeeldingen: 1\r\n"));
    EXPECT_THAT(verslag, Not(HasSubstr(tekst("OcrNiets"))));
    EXPECT_THAT(verslag, Not(HasSubstr(tekst("LezenBeeldOnleesbaar"))));
    EXPECT_THAT(verslag, Not(HasSubstr(tekst("LezenPaginaZonderTekst"))));
    if (herkenning) {
      EXPECT_THAT(verslag, HasSubstr("Geachte heer Jansen,"));
      EXPECT_THAT(verslag, HasSubstr("Aanslag belasting"));
    } else {
      EXPECT_THAT(verslag, HasSubstr("\r\n\r\n" + tekst("OcrGeenTaal") + "\r\n"));
    }
  }
}
