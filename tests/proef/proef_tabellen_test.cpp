// "--proef-tabellen", run by the program itself: GESLAAGD on the sample form
// (whose numbers pikepdf counts independently in the Linux build), MISLUKT on
// any other form, and the failure of a file that is no PDF.
#include <gmock/gmock.h>

#include <cstdio>

#include "tests/proef/proef_invullen_hulp.h"
#ifndef _WIN32
#include "tests/hulp/uitvoer_posix.h"
#endif

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

Proefuitkomst proef_tabellen(const TijdelijkeGegevensmap& t, const fs::path& formulier) {
  Proefuitkomst u;
  u.code = draai_programma({"--proef-tabellen", pad_tekst(formulier), "r.txt"}, t.map(), 300);
  u.verslag = lees_bestand(t.map() / "r.txt").value_or("");
  return u;
}

}  // namespace

TEST(ProefTabellen, Voorbeeldformulier) {
  TijdelijkeGegevensmap t;
  Proefuitkomst u = proef_tabellen(t, invul_fixture("tabellen.pdf"));
  EXPECT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, StartsWith("Velden: 81\r\nTabellen: 2\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("- pagina 1: 15 regels x 2 (Zorgverlener 1, Bedrag 1)\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("Slim met 2 regels per tabel: 16 vragen\r\n"));
  EXPECT_THAT(u.verslag, HasSubstr("  Bedrag in euro, regel 2 (pagina 1)\r\n"));
  EXPECT_THAT(u.verslag, EndsWith("\r\nGESLAAGD\r\n"));
}

TEST(ProefTabellen, AnderFormulierEnGeenPdf) {
  TijdelijkeGegevensmap t;
  Proefuitkomst ander = proef_tabellen(t, invul_fixture("aanvraag.pdf"));
  EXPECT_EQ(ander.code, 1);
  EXPECT_THAT(ander.verslag, EndsWith("\r\nMISLUKT (verwacht: 81 velden, 2 tabellen van 15 regels, 16 vragen)\r\n"));
  ASSERT_TRUE(schrijf_bestand(t.map() / "brief.pdf", "geen pdf"));
  Proefuitkomst kapot = proef_tabellen(t, t.map() / "brief.pdf");
  EXPECT_EQ(kapot.code, 1);
  EXPECT_THAT(kapot.verslag, StartsWith("FOUT: "));
}

#ifndef _WIN32
// pikepdf's own count of the sample: 81 terminal fields, 13 of them with a
// value, in two pages.
TEST(ProefTabellen, PikepdfTeltHetVoorbeeld) {
  const std::string script =
      "import pikepdf,sys\n"
      "p=pikepdf.open(sys.argv[1])\n"
      "n=w=0\n"
      "def loop(v):\n"
      "  global n,w\n"
      "  if '/Kids' in v and any('/T' in k for k in v.Kids):\n"
      "    for k in v.Kids: loop(k)\n"
      "    return\n"
      "  n+=1\n"
      "  if str(v.get('/V','')): w+=1\n"
      "for v in p.Root.AcroForm.Fields: loop(v)\n"
      "print(n,w,len(p.pages))\n";
  const std::string opdracht = "/usr/bin/python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" '" +
                               pad_tekst(invul_fixture("tabellen.pdf")) + "'";
  EXPECT_EQ(uitvoer(opdracht), "81 13 2\n");
}
#endif
