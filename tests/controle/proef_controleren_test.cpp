// "--proef-controleren" in process: the report of every fixture, byte for
// byte as the reading window would show it, and the failures.
#include <gtest/gtest.h>

#include "controle/proef_controleren.h"
#include "documenten/pdfium.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

const std::string BOM = "\xEF\xBB\xBF";

fs::path fixtures() { return bronmap() / "tests" / "controle" / "fixtures"; }
fs::path verwacht(const fs::path& fixture) {
  return bronmap() / "tests" / "controle" / "verwacht" / (pad_tekst(fixture.filename()) + ".txt");
}

struct Uitkomst {
  int code;
  std::string verslag;
};

Uitkomst draai(const TijdelijkeGegevensmap& map, const std::string& invoer) {
  fs::path rapport = map.map() / "controle.txt";
  int code = proef_controleren({invoer, pad_tekst(rapport)});
  return {code, lees_bestand(rapport).value_or("<geen verslag>")};
}

}  // namespace

TEST(ProefControleren, VerslagenVanDeFixtures) {
  TijdelijkeGegevensmap map;
  zet_onderdelen_map(pad(PDF_ONDERDELEN));
  std::vector<fs::path> lijst;
  for (const auto& e : fs::directory_iterator(fixtures())) lijst.push_back(e.path());
  std::sort(lijst.begin(), lijst.end());
  ASSERT_GE(lijst.size(), 8u);
  for (const auto& f : lijst) {
    SCOPED_TRACE(pad_tekst(f.filename()));
    Uitkomst u = draai(map, pad_tekst(f));
    auto v = lees_bestand(verwacht(f));
    ASSERT_TRUE(v) << "no expected report";
    EXPECT_EQ(u.verslag, *v);
    EXPECT_EQ(u.code, u.verslag.rfind("FOUT: ", 0) == 0 ? 1 : 0);
  }
}

TEST(ProefControleren, KeuzeVanDeControleEnFouten) {
  TijdelijkeGegevensmap map;
  ASSERT_TRUE(schrijf_bestand(map.map() / "brief.doc", "oud"));
  ASSERT_TRUE(schrijf_bestand(map.map() / "sjabloon.dotm", "PK"));
  const std::string geen_web = "De controle van webpagina's zit nog niet in deze bouw van Quorvel.";
  struct Geval {
    std::string invoer;
    std::string fout;
  } gevallen[] = {
      {pad_tekst(map.map() / "brief.doc"), tekst("ControleOudWord")},
      {pad_tekst(map.map() / "sjabloon.dotm"), tekst("ControleSoortOnbekend")},
      {pad_tekst(map.map() / "zonder_extensie"), tekst("ControleSoortOnbekend")},
      {pad_tekst(map.map() / "ontbreekt.docx"), tekst("LezenKapot")},
      // An address goes to the web check; a scheme in capitals is no address.
      {"https://example.org/", geen_web},
      {"HTTPS://example.org", tekst("ControleSoortOnbekend")},
      // A local HTML file is read first (in any capitals); .xhtml is not one.
      {pad_tekst(map.map() / "pagina.HTM"), ""},
      {pad_tekst(map.map() / "pagina.xhtml"), tekst("ControleSoortOnbekend")},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.invoer);
    Uitkomst u = draai(map, g.invoer);
    EXPECT_EQ(u.code, 1);
    if (g.fout.empty()) {
      // The system's own text about the missing file, no line end.
      EXPECT_EQ(u.verslag.rfind("FOUT: ", 0), 0u);
      EXPECT_NE(u.verslag.back(), '\n');
    } else {
      EXPECT_EQ(u.verslag, "FOUT: " + g.fout);
    }
  }
  ASSERT_TRUE(schrijf_bestand(map.map() / "pagina.html", "<html></html>"));
  EXPECT_EQ(draai(map, pad_tekst(map.map() / "pagina.html")).verslag, "FOUT: " + geen_web);
}
