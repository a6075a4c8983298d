// What readers nobody here wrote make of the files the self-tests write:
// pikepdf reads the fields' values and the signature widget's flags, qpdf
// checks the structure and flattens the fields into the page, poppler
// extracts what a printout holds and renders the signature.
#include <gmock/gmock.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "documenten/pdfium.h"
#include "invullen/formulier_pdf.h"
#include "tests/hulp/uitvoer_posix.h"
#include "tests/proef/proef_invullen_hulp.h"

using ::testing::HasSubstr;

namespace {

// pikepdf: "name<TAB>value<TAB>flags" for every terminal field; a value that
// is a name keeps its slash.
std::map<std::string, std::pair<std::string, int>> pikepdf_velden(const fs::path& pdf) {
  const std::string script =
      "import pikepdf,sys\n"
      "p=pikepdf.open(sys.argv[1])\n"
      "def loop(v,ouder):\n"
      "  naam=ouder+('.' if ouder and '/T' in v else '')+(str(v.T) if '/T' in v else '')\n"
      "  kids=[k for k in v.get('/Kids',[]) if '/T' in k]\n"
      "  if kids:\n"
      "    for k in kids: loop(k,naam)\n"
      "    return\n"
      "  w=v.get('/V')\n"
      "  f=int(v.get('/F',0))\n"
      "  for k in v.get('/Kids',[]): f|=int(k.get('/F',0))\n"
      "  print(naam+'\\t'+('' if w is None else str(w))+'\\t'+str(f))\n"
      "for v in p.Root.AcroForm.Fields: loop(v,'')\n";
  std::istringstream regels(uitvoer("/usr/bin/python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" " + citeer(pdf)));
  std::map<std::string, std::pair<std::string, int>> velden;
  for (std::string regel; std::getline(regels, regel);) {
    auto a = regel.find('\t'), b = regel.rfind('\t');
    if (a == std::string::npos || a == b) continue;
    velden[regel.substr(0, a)] = {regel.substr(a + 1, b - a - 1), std::stoi(regel.substr(b + 1))};
  }
  return velden;
}

// The answers written are what pikepdf reads as the fields' values, qpdf
// finds the file sound, and the flattened printout holds every text answer.
TEST(ProefInvullenPeers, WaardenStructuurEnAfdruk) {
  for (const char* formulier : {"aanvraag.pdf", "writer_formulier.pdf"}) {
    SCOPED_TRACE(formulier);
    TijdelijkeGegevensmap t;
    ASSERT_EQ(proef_invullen(t, formulier).code, 0);
    const fs::path ingevuld = t.map() / "ingevuld.pdf";
    auto velden = pikepdf_velden(ingevuld);
    // Our own reading of the same file, through the program's own library.
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
    auto eigen = lees_formuliervelden(ingevuld);
    ASSERT_TRUE(eigen) << eigen.error();
    std::size_t vergeleken = 0;
    for (const Veld& v : *eigen) {
      SCOPED_TRACE(v.naam);
      ASSERT_TRUE(velden.count(v.naam));
      const std::string& peer = velden[v.naam].first;
      switch (v.soort) {
        case VeldSoort::Tekst: EXPECT_EQ(peer, v.waarde); break;
        case VeldSoort::Vinkje: EXPECT_EQ(peer != "/Off" && !peer.empty(), v.waarde == "1") << peer; break;
        case VeldSoort::Rondje: EXPECT_TRUE(peer != "/Off" && !peer.empty()) << peer; break;
        case VeldSoort::Lijst: EXPECT_EQ(peer, v.opties.at(*antwoord_index(v.waarde))); break;
      }
      ++vergeleken;
    }
    EXPECT_GT(vergeleken, 7u);
    EXPECT_THAT(uitvoer("qpdf --check " + citeer(ingevuld) + " 2>&1"), HasSubstr("No syntax or stream encoding errors"));
    const fs::path plat = t.map() / "plat.pdf";
    uitvoer("qpdf --flatten-annotations=all " + citeer(ingevuld) + " " + citeer(plat));
    const std::string afdruk = uitvoer("pdftotext -layout " + citeer(plat) + " -");
    for (const Veld& v : *eigen) {
      if (v.soort == VeldSoort::Tekst) {
        EXPECT_THAT(afdruk, HasSubstr(v.waarde));
      }
    }
  }
}

// After flattening, the comb field's six cells of 25 points from x = 200
// hold one character each, centred: "Proef" and a space.
TEST(ProefInvullenPeers, KamveldEenTekenPerCel) {
  TijdelijkeGegevensmap t;
  ASSERT_EQ(proef_invullen(t, "kam.pdf").code, 1);
  const fs::path plat = t.map() / "plat.pdf";
  uitvoer("qpdf --flatten-annotations=all " + citeer(t.map() / "ingevuld.pdf") + " " + citeer(plat));
  std::istringstream regels(uitvoer("pdftotext -bbox " + citeer(plat) + " -"));
  std::string letters;
  std::vector<double> midden;
  for (std::string regel; std::getline(regels, regel);) {
    auto w = regel.find("<word xMin=\"");
    if (w == std::string::npos) continue;
    double x0 = std::stod(regel.substr(w + 12));
    double x1 = std::stod(regel.substr(regel.find("xMax=\"") + 6));
    if (x0 < 190) continue;  // the label
    letters += regel.substr(regel.find('>') + 1, regel.rfind("</word>") - regel.find('>') - 1);
    midden.push_back((x0 + x1) / 2);
  }
  EXPECT_EQ(letters, "Proef");
  for (std::size_t i = 0; i < midden.size(); ++i) EXPECT_NEAR(midden[i], 200 + 25 * i + 12.5, 1.0) << i;
}

// The signed form: an image with a soft mask on the signature's page, the
// field's own widget hidden, and ink in the box on poppler's rendering.
TEST(ProefHandtekeningPeers, BeeldMaskerEnInkt) {
  TijdelijkeGegevensmap t;
  ASSERT_EQ(proef_handtekening(t, "pen_scan.png", "aanvraag.pdf").code, 0);
  const fs::path getekend = t.map() / "getekend.pdf";
  std::istringstream lijst(uitvoer("pdfimages -list " + citeer(getekend)));
  std::vector<std::string> soorten;
  for (std::string regel; std::getline(lijst, regel);) {
    std::istringstream w(regel);
    std::string pagina, nummer, soort;
    if (w >> pagina >> nummer >> soort && pagina == "2") soorten.push_back(soort);
  }
  EXPECT_EQ(soorten, (std::vector<std::string>{"image", "smask"}));
  EXPECT_TRUE(pikepdf_velden(getekend)["ondertekening"].second & 2);
  // The box: x 200 to 400, y 660 to 710 points on an A4 page, at 2 pixels
  // per point.
  uitvoer("pdftoppm -r 144 -f 2 -l 2 -gray " + citeer(getekend) + " " + citeer(t.map() / "pagina"));
  std::string pgm = lees_bestand(t.map() / "pagina-2.pgm").value_or("");
  std::istringstream kop(pgm);
  std::string magie;
  int breedte = 0, hoogte = 0, max = 0;
  kop >> magie >> breedte >> hoogte >> max;
  ASSERT_EQ(magie, "P5");
  const std::size_t begin = static_cast<std::size_t>(kop.tellg()) + 1;
  int inkt = 0;
  for (int y = 2 * (842 - 710); y < 2 * (842 - 660); ++y)
    for (int x = 400; x < 800; ++x)
      if (static_cast<unsigned char>(pgm.at(begin + static_cast<std::size_t>(y) * breedte + x)) < 100) ++inkt;
  EXPECT_GT(inkt, 200);
}

}  // namespace
