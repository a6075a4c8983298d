// "--proef-invullen" and "--proef-handtekening", run by the program itself:
// the report, the exit code, the files it writes and what it leaves behind.
// The peers' judgement of those files (pikepdf, qpdf, poppler) is in
// proef_invullen_posix_test.cpp, in the Linux build.
#include <gmock/gmock.h>

#include "documenten/beeld.h"
#include "invullen/formulier_pdf.h"
#include "invullen/handtekening.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/programma.h"
#include "tests/proef/proef_invullen_hulp.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Every comparison line of a form whose fields all come back: "Goed".
TEST(ProefInvullen, ReportlabEnWriterFormulieren) {
  for (const char* formulier : {"aanvraag.pdf", "writer_formulier.pdf"}) {
    SCOPED_TRACE(formulier);
    TijdelijkeGegevensmap t;
    Proefuitkomst u = proef_invullen(t, formulier);
    EXPECT_EQ(u.code, 0) << u.verslag;
    EXPECT_THAT(u.verslag, StartsWith(BOM + "Velden: "));
    EXPECT_THAT(u.verslag, HasSubstr("\r\nOpgeslagen.\r\n"));
    EXPECT_THAT(u.verslag, ::testing::Not(HasSubstr("FOUT")));
    EXPECT_EQ(tel(u.verslag, "\r\nGoed "), tel(u.verslag, "\r\nVraag "));
    EXPECT_GT(tel(u.verslag, "\r\nGoed "), 7u);
  }
}

// A comb field of six cells keeps six characters: the value read back
// differs from the one written, and the report says so.
TEST(ProefInvullen, KamveldWordtAfgekapt) {
  TijdelijkeGegevensmap t;
  Proefuitkomst u = proef_invullen(t, "kam.pdf");
  EXPECT_EQ(u.code, 1);
  EXPECT_THAT(u.verslag, HasSubstr("Vraag 1: Postcode (Tekst, Mijn gegevens: postcode)\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nFOUT Postcode: 'Proef' (verwacht iets anders)\r\n"));
}

// A file that is no PDF: one failure text without a line end or BOM.
TEST(ProefInvullen, GeenPdf) {
  TijdelijkeGegevensmap t;
  ASSERT_TRUE(schrijf_bestand(t.map() / "x.pdf", "geen pdf"));
  EXPECT_EQ(draai_programma({"--proef-invullen", "x.pdf", "uit.pdf", "r.txt"}, t.map(), 120), 1);
  EXPECT_EQ(lees_bestand(t.map() / "r.txt").value_or(""), "FOUT: velden lezen: " + tekst("LezenKapot"));
}

// The signature from a pen scan on the form's signature question: passed,
// with ink in the box. The user's own signature file is unchanged, and
// nothing is left in the temporary folder.
TEST(ProefHandtekening, PenScanOpHetFormulier) {
  TijdelijkeGegevensmap t;
  Tijdelijk tijdelijk(t.map() / "tmp");
  ASSERT_TRUE(bewaar_handtekening(wit_doek(30, 10)));
  const std::string eigen = *lees_bestand(instellingen_map() / "handtekening.dat");
  Proefuitkomst u = proef_handtekening(t, "pen_scan.png", "aanvraag.pdf");
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, StartsWith(BOM + "Handtekening: "));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nHandtekeningveld gevonden: Handtekening aanvrager\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nGESLAAGD\r\n"));
  EXPECT_GT(inkt_uit_verslag(u.verslag), 200);
  EXPECT_EQ(lees_bestand(instellingen_map() / "handtekening.dat"), eigen);
  EXPECT_TRUE(fs::is_empty(tijdelijk.map));
}

// Without a stored signature none is left; without a form the fixed box is
// used and placing it on the missing file fails.
TEST(ProefHandtekening, ZonderFormulier) {
  TijdelijkeGegevensmap t;
  Tijdelijk tijdelijk(t.map() / "tmp");
  Proefuitkomst u = proef_handtekening(t, "pen_scan.png", "");
  EXPECT_EQ(u.code, 1);
  EXPECT_THAT(u.verslag, HasSubstr("\r\nGeen handtekeningveld; vast vak.\r\nFOUT: "));
  EXPECT_THAT(u.verslag, HasSubstr("\r\nMISLUKT\r\n"));
  EXPECT_FALSE(fs::exists(instellingen_map() / "handtekening.dat"));
  EXPECT_TRUE(fs::is_empty(tijdelijk.map));
}

TEST(ProefHandtekening, GeenHandtekeningOfGeenScan) {
  TijdelijkeGegevensmap t;
  ASSERT_TRUE(bewaar_beelden(t.map() / "leeg.png", {*wit_beeld(300, 200)}));
  ASSERT_TRUE(schrijf_bestand(t.map() / "kapot.png", "geen beeld"));
  struct Geval {
    const char* scan;
    const char* verslag;
  } gevallen[] = {{"leeg.png", "FOUT: geen handtekening gevonden"}, {"kapot.png", "FOUT: scan niet te lezen"}};
  for (const auto& g : gevallen) {
    EXPECT_EQ(draai_programma({"--proef-handtekening", g.scan, "", "uit.pdf", "r.txt"}, t.map(), 120), 1);
    EXPECT_EQ(lees_bestand(t.map() / "r.txt").value_or(""), g.verslag);
  }
}

}  // namespace
