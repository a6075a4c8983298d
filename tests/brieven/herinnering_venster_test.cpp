// The announcement of due reminders with a stand-in for the task dialog:
// what it shows, and what Done, Later, Escape and a dialog that did not
// appear do to the store; the line of a reminder in lists; the run of the
// scheduled task.
#include <gmock/gmock.h>

#include "brieven/herinnering_venster.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

class Melden : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    zet_taal_engels(true);
  }
  void TearDown() override {
    (void)bewaar_herinneringen({});
    zet_taal_engels(false);
  }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 3, 2};
};

}  // namespace

TEST_F(Melden, RegelEnDialoog) {
  EXPECT_EQ(herinnering_regel({"2026-03-03", "pay the water bill", "letter.pdf", "", 1}),
            "3 March 2026 (tomorrow): pay the water bill - letter.pdf");
  EXPECT_EQ(herinnering_regel({"2026-02-31", "x", "", "", 1}), "2 March 2026 (today): x");

  Dialoog vandaag = herinnering_dialoog({"2026-03-02", "Betalen", "brief.pdf", "", 1});
  EXPECT_EQ(vandaag.titel, "Reminder from Quorvel");
  EXPECT_EQ(vandaag.kop, "Reminder for today (2 March 2026)");
  EXPECT_EQ(vandaag.tekst, "Betalen\n\nFrom: brief.pdf");
  EXPECT_EQ(vandaag.standaardknop, KNOP_LATER);
  ASSERT_EQ(vandaag.knoppen.size(), 2u);
  EXPECT_EQ(vandaag.knoppen[0], std::make_pair(std::string("Done\nThe reminder will be removed."), KNOP_GEDAAN));
  EXPECT_EQ(vandaag.knoppen[1].second, KNOP_LATER);
  EXPECT_TRUE(vandaag.opdrachtknoppen);
  EXPECT_EQ(vandaag.pictogram, PICTOGRAM_INFORMATIE);

  Dialoog gisteren = herinnering_dialoog({"2026-03-01", "Betalen", "", "", 1});
  EXPECT_EQ(gisteren.kop, "Please note: this date has passed (1 March 2026)");
  EXPECT_EQ(gisteren.tekst, "Betalen");
}

// Each answer is saved before the next reminder is shown.
TEST_F(Melden, Antwoorden) {
  struct Geval {
    const char* wat;
    std::optional<std::int32_t> antwoord;
    std::vector<std::string> over;  // the reminders left, "wat:gemeld"
  };
  const Geval gevallen[] = {
      {"gedaan", KNOP_GEDAAN, {"later:", "buur:"}},
      {"morgen weer", KNOP_LATER, {"nu:2026-03-02", "later:", "buur:"}},
      {"Escape", KNOP_ANNULEREN, {"nu:2026-03-02", "later:", "buur:"}},
      {"niet getoond", std::nullopt, {"nu:", "later:", "buur:"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    ASSERT_TRUE(bewaar_herinneringen({{"2026-03-02", "nu", "", "", 4},
                                      {"2026-03-09", "later", "", "", 5},
                                      {"2026-03-10", "buur", "", "", 6}}));
    std::vector<std::string> getoond;
    meld_herinneringen_met(nullptr, [&](Venster, const Dialoog& d) {
      getoond.push_back(d.tekst);
      return g.antwoord;
    });
    EXPECT_EQ(getoond, (std::vector<std::string>{"nu"}));
    std::vector<std::string> over;
    for (const auto& h : laad_herinneringen()) over.push_back(h.wat + ":" + h.gemeld);
    EXPECT_EQ(over, g.over);
  }
  EXPECT_THAT(logboek(), HasSubstr("Herinnering 4 kon niet worden getoond en komt later terug."));
  // Marked today: not again today, again tomorrow.
  ASSERT_TRUE(bewaar_herinneringen({{"2026-03-02", "nu", "", "2026-03-02", 4}}));
  int keer = 0;
  auto tel = [&](Venster, const Dialoog&) -> std::optional<std::int32_t> {
    ++keer;
    return KNOP_LATER;
  };
  meld_herinneringen_met(nullptr, tel);
  EXPECT_EQ(keer, 0);
  VasteDag morgen(2026, 3, 3);
  meld_herinneringen_met(nullptr, tel);
  EXPECT_EQ(keer, 1);
}

// The run of the scheduled task with nothing due: no window, no logbook line.
TEST_F(Melden, ModusZonderIetsTeMelden) {
  ASSERT_TRUE(bewaar_herinneringen({{"2026-04-01", "later", "", "", 1}}));
  const std::string voor = logboek();
  herinneringen_modus();
  EXPECT_EQ(logboek(), voor);
}
