// "--proef-plat", run by the program itself on a reportlab form without form
// fields: every blank with its label and kind, the answers read back, and
// the failures. What pdftotext and qpdf make of the saved copy, and the road
// of a rendered page through text recognition, are in proef_plat_posix_test.cpp.
#include <gmock/gmock.h>

#include "proef/proef_plat.h"
#include "tests/proef/proef_plat_hulp.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ProefPlat, ElkeOpenPlekMetLabelEnSoort) {
  TijdelijkeGegevensmap t;
  Proefuitkomst u = proef_plat(t, pad_tekst(invul_fixture("plat.pdf")));
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, StartsWith(BOM + "Plekken: 7\r\n"));
  for (const char* plek : {"Plek 1: Tekst 'Naam' (pagina 1,", "Plek 2: Tekst 'Woonplaats' (pagina 1,",
                           "Plek 3: Vinkje 'Heeft u kinderen?: Ja' (pagina 1,",
                           "Plek 4: Vinkje 'Heeft u kinderen?: Nee' (pagina 1,", "Plek 5: Vinkje 'Vervoer: Auto' (pagina 1,",
                           "Plek 6: Vinkje 'Vervoer: Fiets' (pagina 1,", "Plek 7: Tekst 'Handtekening' (pagina 1,"})
    EXPECT_THAT(u.verslag, HasSubstr(std::string("\r\n") + plek)) << plek;
  EXPECT_THAT(u.verslag, HasSubstr("\r\nIngevuld opgeslagen: r.txt.pdf\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nTeruggelezen: antwoorden staan op de pagina\r\n"));
  EXPECT_TRUE(is_bestand(t.map() / "r.txt.pdf"));
}

// A text file named .pdf: one failure line, no byte-order mark; a form
// without blanks: no places, exit 1.
TEST(ProefPlat, Fouten) {
  TijdelijkeGegevensmap t;
  ASSERT_TRUE(schrijf_bestand(t.map() / "brief.pdf", "Geachte heer,\nDit is geen PDF.\n"));
  Proefuitkomst tekst = proef_plat(t, pad_tekst(t.map() / "brief.pdf"));
  EXPECT_EQ(tekst.code, 1);
  EXPECT_THAT(tekst.verslag, StartsWith("FOUT: "));
  EXPECT_EQ(tekst.verslag.find('\n'), std::string::npos);

  Proefuitkomst leeg = proef_plat(t, pad_tekst(bronmap() / "tests" / "pdfmotor" / "fixtures" / "tekst.pdf"));
  EXPECT_EQ(leeg.code, 1) << leeg.verslag;
  EXPECT_THAT(leeg.verslag, StartsWith(BOM + "Plekken: 0\r\n"));
  EXPECT_THAT(leeg.verslag, HasSubstr("Teruggelezen: FOUT: antwoorden niet gevonden\r\n"));
}

TEST(ProefPlat, PdfExtensie) {
  struct Geval {
    const char* naam;
    bool pdf;
  };
  for (const Geval& g : std::vector<Geval>{{"a.pdf", true},
                                           {"A.PDF", true},
                                           {"brief.Pdf", true},
                                           {"x.tar.pdf", true},
                                           {".pdf", false},
                                           {"..", false},
                                           {"formulierpdf", false},
                                           {"scan.png", false},
                                           {"a.pdf.png", false},
                                           {"a.", false}})
    EXPECT_EQ(heeft_pdf_extensie(g.naam), g.pdf) << g.naam;
}
