// Answers in rows of boxes that take a character each, written into the
// flat form with such rows (maak_postcode.py) and judged by poppler: each
// character stands in its own box and pdftotext reads the row back as typed.
#include <gmock/gmock.h>

#include <regex>

#include "invullen/plat_lezen.h"
#include "invullen/plat_schrijven.h"
#include "tests/hulp/uitvoer_posix.h"
#include "tests/invullen/invul_hulp.h"

namespace {

struct Woord {
  std::string tekst;
  double links, rechts, boven, onder;  // points, y from the top
};

std::vector<Woord> woorden_van_pagina(const fs::path& pdf) {
  const std::string html = uitvoer("pdftotext -bbox -enc UTF-8 -f 1 -l 1 " + citeer(pdf) + " - 2>&1");
  const std::regex woord(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<Woord> uit;
  for (std::sregex_iterator i(html.begin(), html.end(), woord), eind; i != eind; ++i)
    uit.push_back({(*i)[5], std::stod((*i)[1]), std::stod((*i)[3]), std::stod((*i)[2]), std::stod((*i)[4])});
  return uit;
}

}  // namespace

// Each answer alone: its characters in the row's boxes from the left, one
// in each, and the row read back as typed (the printed dashes between the
// groups of a date read with it); an answer longer than the row is written
// along it whole.
TEST_F(InvulTest, AntwoordEenTekenPerVakjeLeestTerug) {
  const fs::path bron = invul_fixture("postcode.pdf");
  auto plekken = zoek_plekken_in_pdf(bron);
  ASSERT_TRUE(plekken) << plekken.error();
  struct Geval {
    const char* vraag;
    std::string antwoord;
    std::string in_vakjes;  // the characters that stand in a box each, from the left
    std::string gelezen;    // the row's words read by pdftotext, without the boxes
  } gevallen[] = {
      {"Postcode", "1234 AB", "1234AB", "1234AB"},
      {"Postcode", "12", "12", "12"},
      {"Geboortedatum", "01-02-1990", "01021990", "01-02-1990"},
      {"Telefoonnummer", "06 1234 5678", "0612345678", "0612345678"},
      {"Postcode", "1234 ABC", "", "1234ABC"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.antwoord);
    std::vector<PlekAntwoord> antwoorden;
    const Plek* rij = nullptr;
    for (const Plek& p : *plekken) {
      PlekAntwoord a;
      static_cast<Plek&>(a) = p;
      if (p.vraagtekst == g.vraag) {
        a.antwoord = g.antwoord;
        rij = &p;
      }
      antwoorden.push_back(std::move(a));
    }
    ASSERT_TRUE(rij && !rij->kam.empty());
    const fs::path doel = map_.map() / "ingevuld.pdf";
    auto r = schrijf_plat_formulier(bron, antwoorden, doel);
    ASSERT_TRUE(r) << r.error();
    // The row in points (the places are in pixels at 2 per point).
    const double links = rij->x / 2, rechts = (rij->x + rij->breedte) / 2;
    const double boven = (rij->onder - rij->hoogte) / 2, onder = rij->onder / 2;
    std::string gelezen, in_vakjes;
    std::size_t volgende = 0;
    for (const Woord& w : woorden_van_pagina(doel)) {
      const double mx = (w.links + w.rechts) / 2, my = (w.boven + w.onder) / 2;
      if (w.tekst.rfind("\u2610", 0) == 0 || mx < links || mx > rechts || my < boven || my > onder) continue;
      gelezen += w.tekst;
      // A character in a box: the next box from the left.
      for (std::size_t k = 0; k < rij->kam.size() && !g.in_vakjes.empty(); ++k) {
        const double van = links + rij->kam[k].van * (rechts - links), tot = links + rij->kam[k].tot * (rechts - links);
        if (mx > van && mx < tot) {
          EXPECT_EQ(k, volgende) << w.tekst;
          volgende = k + 1;
          in_vakjes += w.tekst;
        }
      }
    }
    EXPECT_EQ(gelezen, g.gelezen);
    EXPECT_EQ(in_vakjes, g.in_vakjes);
  }
}
