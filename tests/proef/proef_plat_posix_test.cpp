// What readers nobody here wrote make of "--proef-plat": pdftotext -bbox finds
// each answer inside its place (left edge within 1 point of x / 2, bottom near
// onder / 2), qpdf finds the copy sound; a page rendered by pdftoppm as a scan
// goes through text recognition and comes out as a PDF whose text pdftotext
// reads.
#include <gmock/gmock.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/proef/proef_plat_hulp.h"

using ::testing::HasSubstr;

namespace {

struct Vak {
  double links, onder;
};

// "Plek n: ... x X, onder O, ..." of the report, by n.
std::map<int, Vak> plekken_uit_verslag(const std::string& verslag) {
  std::map<int, Vak> uit;
  const std::regex plek(R"(Plek (\d+): Tekst '[^']*' \(pagina 1, x (-?\d+), onder (-?\d+),)");
  for (std::sregex_iterator i(verslag.begin(), verslag.end(), plek), eind; i != eind; ++i)
    uit[std::stoi((*i)[1])] = {std::stod((*i)[2]), std::stod((*i)[3])};
  return uit;
}

// Each "Proef" of pdftotext -bbox with the number that follows it on its
// line (pdftotext need not list them one after the other), by that number.
std::map<int, Vak> antwoorden_uit_pdf(const fs::path& pdf) {
  struct Woord {
    double links, rechts, onder;
    std::string tekst;
  };
  std::vector<Woord> woorden;
  const std::string html = uitvoer("pdftotext -bbox " + citeer(pdf) + " -");
  const std::regex woord(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator i(html.begin(), html.end(), woord), eind; i != eind; ++i)
    woorden.push_back({std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), (*i)[4]});
  std::map<int, Vak> uit;
  for (const Woord& p : woorden) {
    if (p.tekst != "Proef") continue;
    for (const Woord& n : woorden)
      if (!n.tekst.empty() && std::isdigit(static_cast<unsigned char>(n.tekst[0])) && std::abs(n.onder - p.onder) < 0.5 &&
          n.links > p.rechts && n.links < p.rechts + 10)
        uit[std::stoi(n.tekst)] = {p.links, p.onder};
  }
  return uit;
}

}  // namespace

TEST(ProefPlatPeers, PdftotextVindtElkAntwoordOpZijnPlek) {
  TijdelijkeGegevensmap t;
  Proefuitkomst u = proef_plat(t, pad_tekst(invul_fixture("plat.pdf")));
  ASSERT_EQ(u.code, 0) << u.verslag;
  const fs::path pdf = t.map() / "r.txt.pdf";
  EXPECT_THAT(uitvoer("qpdf --check " + citeer(pdf) + " 2>&1"), HasSubstr("No syntax or stream encoding errors"));
  const auto plekken = plekken_uit_verslag(u.verslag);
  const auto antwoorden = antwoorden_uit_pdf(pdf);
  ASSERT_EQ(plekken.size(), 3u) << u.verslag;
  for (const auto& [n, plek] : plekken) {
    SCOPED_TRACE("Proef " + std::to_string(n));
    auto a = antwoorden.find(n);
    ASSERT_NE(a, antwoorden.end());
    EXPECT_NEAR(a->second.links, plek.links / 2, 1.0);
    EXPECT_NEAR(a->second.onder, plek.onder / 2, 2.0);
  }
}

// A page rendered at 144 dpi, as a scan: Tesseract's lines, places found,
// and a saved PDF whose text layer and answers pdftotext reads.
TEST(ProefPlatPeers, GerenderdePaginaDoorTekstherkenning) {
  TijdelijkeGegevensmap t;
  const fs::path png = t.map() / "scan";
  ASSERT_EQ(std::system(("pdftoppm -r 144 -png -singlefile " + citeer(invul_fixture("plat.pdf")) + " " + citeer(png)).c_str()), 0);
  Proefuitkomst u = proef_plat(t, pad_tekst(t.map() / "scan.png"), 600);
  ASSERT_EQ(u.code, 0) << u.verslag;
  EXPECT_THAT(u.verslag, HasSubstr("Tekst 'Woonplaats'"));
  const std::string tekst = uitvoer("pdftotext " + citeer(t.map() / "r.txt.pdf") + " -");
  EXPECT_THAT(tekst, HasSubstr("Woonplaats"));
  EXPECT_THAT(tekst, HasSubstr("Proef 1"));
}
