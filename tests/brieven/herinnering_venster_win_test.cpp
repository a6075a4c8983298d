// The reminder form and list under Wine, answered as a user would while they
// run: a date that cannot exist brings the warning and then the form again
// with what was typed, until a real date is saved; Cancel saves nothing; in
// the list a reminder is chosen, kept on No and removed on Yes, and a new one
// is made from the list's first row.
#include <windows.h>

#include <gmock/gmock.h>

#include "brieven/herinnering_venster.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Joins the texts of a window's controls, so a check for a phrase need not know which control
// shows it.
std::string alles(const bestuurder::Gezien& g) {
  std::string s;
  for (const auto& t : g.teksten) s += t + "\n";
  return s;
}

// One line per stored reminder, as "date text | document". Without a document the line still ends
// in "| ", which the expected values below include.
std::vector<std::string> onderwerpen() {
  std::vector<std::string> uit;
  for (const auto& h : laad_herinneringen()) uit.push_back(h.datum + " " + h.wat + " | " + h.document);
  return uit;
}

class HerinneringVensters : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    zet_taal_engels(true);
  }
  void TearDown() override {
    // An empty list also deletes the scheduled task the saves defined.
    (void)bewaar_herinneringen({});
    zet_taal_engels(false);
  }
  TijdelijkeGegevensmap map_;
  // The relative dates in the expected rows count from this day: 15 December is tomorrow, and 5
  // January is 17 + 5 = 22 days away.
  VasteDag dag_{2026, 12, 14};
};

}  // namespace

TEST_F(HerinneringVensters, OnmogelijkeDatumGeeftHetFormulierTerug) {
  // The answers are lined up before maak_herinnering is called, because that call returns only
  // after its windows have been answered. One step serves one window: form, warning, form again,
  // confirmation. The step with velden fills in the form and also submits it.
  auto spel = bestuurder::speel({
      bestuurder::velden({"31-2-2026", "Betaal de huur"}),
      bestuurder::knop(IDOK, "31-2-2026"),
      bestuurder::velden({"28-2-2027"}),
      bestuurder::knop(IDOK),
  });
  maak_herinnering(nullptr, "", "", "brief.pdf");
  // Checked before the windows are looked at: a step that went wrong explains a short list better
  // than the count does, and the count has to hold before gezien is indexed.
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 4u);
  EXPECT_EQ(spel->gezien[0].titel, tekst("HerinneringMakenTitel"));
  // The fields are recorded as the form opened, before the step typed into them.
  EXPECT_THAT(spel->gezien[0].velden, ElementsAre("", ""));
  EXPECT_THAT(spel->gezien[1].teksten, ::testing::Contains(tekst("HerinneringMakenTitel")));
  EXPECT_THAT(alles(spel->gezien[1]), HasSubstr("Quorvel does not understand this date: 31-2-2026"));
  // Nothing typed is lost.
  EXPECT_THAT(spel->gezien[2].velden, ElementsAre("31-2-2026", "Betaal de huur"));
  EXPECT_THAT(alles(spel->gezien[3]), HasSubstr("Quorvel will remind you of 28 February 2027."));
  // The third step typed only a date, so the subject saved here is the one kept from the first
  // round.
  EXPECT_THAT(onderwerpen(), ElementsAre("2027-02-28 Betaal de huur | brief.pdf"));
}

TEST_F(HerinneringVensters, FormulierAnnulerenBewaartNiets) {
  auto spel = bestuurder::speel({bestuurder::annuleer()});
  maak_herinnering(nullptr, "1 March 2027", "iets", "");
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 1u);
  EXPECT_THAT(spel->gezien[0].velden, ElementsAre("1 March 2027", "iets"));
  EXPECT_TRUE(laad_herinneringen().empty());
}

TEST_F(HerinneringVensters, LeegVeldWordtDeNaamVanDeBrief) {
  // A subject of nothing but spaces counts as empty. The document's name then takes its place,
  // which is why it appears twice in the stored line.
  auto spel = bestuurder::speel({bestuurder::velden({"16-12-2026", "   "}), bestuurder::knop(IDOK)});
  maak_herinnering(nullptr, "", "", "aanslag.pdf");
  ASSERT_EQ(spel->fout, "");
  EXPECT_THAT(onderwerpen(), ElementsAre("2026-12-16 aanslag.pdf | aanslag.pdf"));
}

TEST_F(HerinneringVensters, LijstKiezenBevestigenEnWeg) {
  ASSERT_TRUE(bewaar_herinneringen({{"2026-12-15", "Betaal de waterrekening", "brief.pdf", "", 1},
                                    {"2027-01-05", "Bel de gemeente", "", "", 2}}));
  // Row 0 makes a new reminder, so row 1 is the first stored one. The list returns after either
  // answer, giving five windows: list, question, list, question, list; the last is cancelled to
  // leave.
  auto spel = bestuurder::speel({
      bestuurder::rij(1),
      bestuurder::knop(IDNO, "Is this done?"),
      bestuurder::rij(1),
      bestuurder::knop(IDYES, "Is this done?"),
      bestuurder::annuleer(),
  });
  toon_herinneringen(nullptr);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 5u);
  const auto& lijst = spel->gezien[0];
  EXPECT_EQ(lijst.titel, tekst("HerinneringenTitel"));
  EXPECT_THAT(lijst.teksten, ::testing::Contains("You have 2 reminders. Choose one to remove it."));
  EXPECT_THAT(lijst.rijen, ElementsAre(tekst("HerinneringNieuw"),
                                       "15 December 2026 (tomorrow): Betaal de waterrekening - brief.pdf",
                                       "5 January 2027 (in 22 days): Bel de gemeente"));
  // With reminders present the first of them is preselected, not the row for a new one; the empty
  // list in the next test starts on row 0.
  EXPECT_EQ(lijst.gekozen, 1);
  EXPECT_THAT(alles(spel->gezien[1]), HasSubstr(lijst.rijen[1]));
  // No keeps it; Yes removes it and the list shows what is left.
  EXPECT_EQ(spel->gezien[2].rijen, lijst.rijen);
  EXPECT_THAT(spel->gezien[4].rijen, ElementsAre(tekst("HerinneringNieuw"), lijst.rijen[2]));
  EXPECT_THAT(spel->gezien[4].teksten, ::testing::Contains("You have 1 reminder. Choose it to remove it."));
  EXPECT_THAT(onderwerpen(), ElementsAre("2027-01-05 Bel de gemeente | "));
}

TEST_F(HerinneringVensters, LegeLijstEnEenNieuweMaken) {
  // Choosing row 0 opens the form, saving brings the confirmation, and the list then comes back
  // with the new reminder in it. That makes four windows, with the list at 0 and 3.
  auto spel = bestuurder::speel({
      bestuurder::rij(0),
      bestuurder::velden({"20 December 2026", "Bel de huisarts"}),
      bestuurder::knop(IDOK),
      bestuurder::annuleer(),
  });
  toon_herinneringen(nullptr);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 4u);
  EXPECT_THAT(spel->gezien[0].teksten, ::testing::Contains(tekst("HerinneringenGeen")));
  EXPECT_THAT(spel->gezien[0].rijen, ElementsAre(tekst("HerinneringNieuw")));
  EXPECT_EQ(spel->gezien[0].gekozen, 0);
  EXPECT_EQ(spel->gezien[1].titel, tekst("HerinneringMakenTitel"));
  EXPECT_THAT(spel->gezien[3].rijen, ElementsAre(tekst("HerinneringNieuw"), HasSubstr("Bel de huisarts")));
  EXPECT_THAT(onderwerpen(), ElementsAre("2026-12-20 Bel de huisarts | "));
}
