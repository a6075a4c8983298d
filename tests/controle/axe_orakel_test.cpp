// The web-page check beside axe-core over jsdom (tests/orakels/axe_feiten.mjs,
// run with node): on pages with known problems, every violation axe finds of
// the rules below has its finding, with the files and addresses that axe
// names among the finding's places.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "controle/html_delen.h"
#include "documenten/formaten.h"
#include "tests/controle/webhulp.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/uitvoer_posix.h"

namespace {

enum class Plaats { Geen, Bestand, Adres, Bron };

struct Regel {
  std::string sleutel;
  Plaats plaats;  // what of the element axe names must be a place
};

// axe's rules that read what the check reads (jsdom does no layout, so the
// colour, focus and landmark rules are left out).
const std::map<std::string, Regel> REGELS = {
    {"image-alt", {"CWebPlaatjesZonder", Plaats::Bestand}},
    {"link-name", {"CWebLegeLinks", Plaats::Adres}},
    {"button-name", {"CWebLegeKnoppen", Plaats::Geen}},
    {"input-image-alt", {"CWebLegeKnoppen", Plaats::Geen}},
    {"empty-heading", {"CWebLegeKoppen", Plaats::Geen}},
    {"heading-order", {"CWebKopNiveaus", Plaats::Geen}},
    {"html-has-lang", {"CWebGeenTaal", Plaats::Geen}},
    {"html-lang-valid", {"CWebFouteTaal", Plaats::Geen}},
    {"document-title", {"CWebGeenTitel", Plaats::Geen}},
    {"frame-title", {"CWebIframes", Plaats::Bron}},
    {"meta-refresh", {"CWebVerversen", Plaats::Geen}},
    {"meta-viewport", {"CWebZoom", Plaats::Geen}},
    {"svg-img-alt", {"CWebSvgZonderNaam", Plaats::Geen}},
    {"tabindex", {"CWebTabindex", Plaats::Geen}},
};

}  // namespace

TEST(AxeOrakel, ElkeOvertredingHeeftHaarBevinding) {
  std::set<std::string> gezien;
  for (const char* naam : {"gebreken.html", "zonder.html"}) {
    SCOPED_TRACE(naam);
    const fs::path pagina = bronmap() / "tests" / "controle" / "web" / naam;
    const std::string uit =
        uitvoer("node " + citeer(bronmap() / "tests" / "orakels" / "axe_feiten.mjs") + " " + citeer(pagina) +
                " 2>/dev/null");
    ASSERT_FALSE(uit.empty()) << "axe gave nothing";
    auto html = lees_tekstbestand(pagina);
    ASSERT_TRUE(html);
    const Verslag verslag = *controleer_html(*html, naam);
    std::istringstream regels(uit);
    std::string regel;
    while (std::getline(regels, regel)) {
      std::istringstream velden(regel);
      std::string id, src, href;
      std::getline(velden, id, '\t');
      std::getline(velden, src, '\t');
      std::getline(velden, href, '\t');
      auto r = REGELS.find(id);
      if (r == REGELS.end()) continue;
      gezien.insert(id);
      SCOPED_TRACE(regel);
      const Bevinding* bevinding = nullptr;
      for (const auto& b : verslag.bevindingen)
        if (sleutel_van(b) == r->second.sleutel) bevinding = &b;
      ASSERT_NE(bevinding, nullptr) << r->second.sleutel;
      std::string plaats;
      if (r->second.plaats == Plaats::Bestand) plaats = na_laatste_schuine_streep(src);
      if (r->second.plaats == Plaats::Adres) plaats = normaliseer_tekst(href);
      if (r->second.plaats == Plaats::Bron) plaats = normaliseer_tekst(src);
      if (r->second.plaats != Plaats::Geen) {
        EXPECT_NE(std::find(bevinding->plaatsen.begin(), bevinding->plaatsen.end(), plaats),
                  bevinding->plaatsen.end())
            << plaats;
      }
    }
  }
  // The pages hold a problem for every rule.
  EXPECT_EQ(gezien.size(), REGELS.size());
}

// Small pages on which the check and axe must reach the same verdict on one
// rule: axe names a violation exactly when the check has the finding.
TEST(AxeOrakel, ZelfdeOordeel) {
  TijdelijkeGegevensmap tijdelijk;
  const std::string drie_svgs = "<svg role=img><title>Een</title></svg><svg role=img><title>Twee</title></svg>"
                                "<svg role=img><title>Drie</title><path d='M0 0'/></svg>";
  const struct Geval {
    std::string kop, lijf, regel;
  } gevallen[] = {
      {"<title>Pagina</title>", "", "document-title"},
      {"", "<svg role=img><title>Logo</title></svg>", "document-title"},
      {"<title> </title>", "", "document-title"},
      {"<title>T</title>", drie_svgs, "svg-img-alt"},
      {"<title>T</title>", "<svg role=img><g><title>Diep</title></g></svg>", "svg-img-alt"},
      {"<title>T</title><meta name=viewport content='width=device-width, maximum-scale=1.5'>", "", "meta-viewport"},
      {"<title>T</title><meta name=viewport content='maximum-scale=0.5'>", "", "meta-viewport"},
      {"<title>T</title><meta name=viewport content='maximum-scale=2'>", "", "meta-viewport"},
  };
  for (const auto& g : gevallen) {
    const std::string html = "<!DOCTYPE html><html lang=nl><head>" + g.kop + "</head><body><main><h1>Kop</h1>" +
                             g.lijf + "</main></body></html>";
    SCOPED_TRACE(html);
    const fs::path pagina = tijdelijk.map() / "pagina.html";
    ASSERT_TRUE(schrijf_bestand(pagina, html));
    const std::string uit = uitvoer("node " + citeer(bronmap() / "tests" / "orakels" / "axe_feiten.mjs") + " " +
                                    citeer(pagina) + " 2>/dev/null");
    const bool axe = ("\n" + uit).find("\n" + g.regel + "\t") != std::string::npos;
    const Verslag verslag = *controleer_html(html, "x");
    bool check = false;
    for (const auto& b : verslag.bevindingen) check |= sleutel_van(b) == REGELS.at(g.regel).sleutel;
    EXPECT_EQ(check, axe) << g.regel;
  }
}
