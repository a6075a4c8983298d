// "What do I need to do?" without windows: the model's answer cleaned, the
// summary for each outcome of the job (answer, failure, cancelled), the full
// text, and the action list in its order.
#include <gmock/gmock.h>

#include "brieven/taak_venster.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

// Test data for the outcome and action-list tests. gtest builds a new fixture for each test, so
// map_ and dag_ exist before SetUp runs.
class Taakvenster : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    zet_taal_engels(true);
  }
  // The language is process-wide state: left on English, it would leak into later tests that
  // expect Dutch.
  void TearDown() override { zet_taal_engels(false); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 3, 2};
};

}  // namespace

TEST(Samenvatting, Schoonmaken) {
  // Markers go only at the start of a line, with or without a space after them, while a lone * or
  // # mid-line stays. Leading spaces go, bare \n becomes \r\n, and an answer of markers alone ends
  // up empty.
  const std::pair<std::string, std::string> gevallen[] = {
      {"Dit is **belangrijk** nu.", "Dit is belangrijk nu."},
      {"## Kop\n* punt een\r\n*  punt twee\n#geen spatie", "Kop\r\npunt een\r\npunt twee\r\ngeen spatie"},
      {"  ingesprongen\n\nmidden * blijft # ook", "ingesprongen\r\n\r\nmidden * blijft # ook"},
      {"", ""},
      {"***", ""},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(schoon_samenvatting(in), uit) << in;
}

TEST_F(Taakvenster, SamenvattingPerUitkomst) {
  // An empty optional gives the no-model text; a failed result keeps its reason in the sentence.
  EXPECT_EQ(samenvatting_uit(std::nullopt), tekst("TaakZonderModel"));
  EXPECT_EQ(samenvatting_uit(Resultaat<std::string>(Fout("de motor start niet"))),
            "The summary did not work: de motor start niet");
  EXPECT_EQ(samenvatting_uit(Resultaat<std::string>(std::string("**Betaal** \xE2\x82\xAC 45"))), "Betaal \xE2\x82\xAC 45");
  // The log counts the answer before cleaning, in characters: "**Betaal** € 45" is 15, with the
  // euro sign as one, against 11 once cleaned.
  EXPECT_THAT(lees_bestand(map_.gegevens() / "logboek.txt").value_or(""),
              HasSubstr("Wat moet ik doen: 15 tekens samenvatting."));
}

TEST_F(Taakvenster, TekstEnActies) {
  TaakGegevens g;
  g.bedragen = {"45,00", "12,50"};
  g.ibans = {"NL91 ABNA 0417 1643 00"};
  g.datums = {{"14-03-2025", "Betaal voor 14-03-2025."}};
  // The first amount is the main one and leads the details; 12,50 moves to the closing line.
  EXPECT_EQ(taak_volledige_tekst("Kort.", g),
            "Summary\r\n\r\nKort.\r\n\r\nDetails from the text\r\nAmount: 45,00 euros\r\n"
            "Account number (IBAN): NL91 ABNA 0417 1643 00\r\nDate: 14-03-2025. In the text: Betaal voor 14-03-2025.\r\n"
            "Other amounts in the text: 12,50\r\n\r\n" +
                tekst("TaakLetOp"));
  Afspraak a;
  a.datum = {2026, 3, 20};
  a.tijd = Tijd{10, 30};
  // Both amounts get their own copy row, and the appointment, passed separately from g, comes
  // last. The reminder is offered although 14-03-2025 lies before the fixture's 2 March 2026.
  EXPECT_EQ(taak_acties(g, {a}),
            (std::vector<std::string>{"Read the summary and all details", "Copy amount: 45,00", "Copy amount: 12,50",
                                      "Copy account number: NL91 ABNA 0417 1643 00", "Copy date: 14-03-2025",
                                      "Make a reminder for 14-03-2025",
                                      "Put the appointment in your calendar: 20 March 2026 at 10.30"}));
  // An empty summary keeps its heading and blank lines.
  EXPECT_EQ(taak_volledige_tekst("", TaakGegevens{}),
            "Summary\r\n\r\n\r\n\r\nDetails from the text\r\n" + tekst("TaakGeenGegevens") + "\r\n\r\n" +
                tekst("TaakLetOp"));
}
