// The reply letter's skeleton with given details and a fixed day: the sender
// block for empty, partial and full details, place and date, the addressee,
// the wishes, and the reference found in the letter being answered.
#include <gmock/gmock.h>

#include "brieven/brief_opzet.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/tekstregels.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Each test runs in English on 3 May 2026, so the fixed phrases and the date line can be compared
// literally. The language setting outlives a test, which is why TearDown puts Dutch back.
class BriefOpzet : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
  VasteDag dag_{2026, 5, 3};
};

}  // namespace

TEST_F(BriefOpzet, AfzenderblokEnOndertekening) {
  struct Geval {
    MijnGegevens gegevens;
    // The sender block, the empty line after it and the addressee. Its length also marks where the
    // rest of the letter starts, so a case may have a block of any height.
    std::vector<std::string> begin;
    std::string plaats_datum, ondertekening;
  };
  // With no details at all the block shows placeholders. One usable detail removes them there, yet
  // a missing name still gives "[your name]" under the closing. A telephone number of only spaces
  // counts as absent, and the date gets a place only when the town is known.
  const Geval gevallen[] = {
      {{}, {"[your name]", "[your address]", "", "Gemeente Utrecht"}, "3 May 2026", "[your name]"},
      {{{"straat", "Dorpsstraat 1"}, {"email", "a@b.nl"}, {"telefoon", "   "}},
       {"Dorpsstraat 1", "a@b.nl", "", "Gemeente Utrecht"},
       "3 May 2026",
       "[your name]"},
      {{{"voornaam", "Anna"},
        {"achternaam", "de Vries"},
        {"straat", "Dorpsstraat 1"},
        {"postcode", "1234 AB"},
        {"woonplaats", "Utrecht"},
        {"telefoon", "030-1234567"},
        {"email", "a@b.nl"}},
       {"Anna de Vries", "Dorpsstraat 1", "1234 AB Utrecht", "030-1234567", "a@b.nl", "", "Gemeente Utrecht"},
       "Utrecht, 3 May 2026",
       "Anna de Vries"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.ondertekening + " " + g.plaats_datum);
    const auto r = crlf_regels(brief_opzet_met(g.gegevens, "bezwaar", "", "Gemeente Utrecht", "Nota.pdf", ""));
    // Stops the test on a letter that is too short, since the iterators below would otherwise run
    // past its end.
    ASSERT_GT(r.size(), g.begin.size() + 4);
    EXPECT_THAT(std::vector<std::string>(r.begin(), r.begin() + g.begin.size()), ElementsAreArray(g.begin));
    const std::vector<std::string> midden = {
        "", g.plaats_datum, "", "Subject: Make an objection", "", "Dear Sir or Madam,", "",
        "I hereby object to the decision in your letter. I do not agree with it, because:", "",
        "I look forward to your reply.", "", "Kind regards,", "", "", g.ondertekening};
    // Compares up to the end of the letter, so an extra line after the signature fails too.
    EXPECT_THAT(std::vector<std::string>(r.begin() + g.begin.size(), r.end()), ElementsAreArray(midden));
  }
}

TEST_F(BriefOpzet, NederlandsEnLegeAfzender) {
  zet_taal_engels(false);
  const std::string brief = brief_opzet_met({{"woonplaats", "Utrecht"}}, "vraag", "", "", "Brief", "");
  EXPECT_THAT(brief, HasSubstr("\r\n\r\n[aan wie]\r\n\r\nUtrecht, 3 mei 2026\r\n\r\nBetreft: "));
  // Three line ends in a row are normal: they make the two empty lines above the signature. A
  // fourth would mean that an empty part left its line behind.
  EXPECT_THAT(brief, Not(HasSubstr("\r\n\r\n\r\n\r\n")));
  EXPECT_FALSE(utf8::eindigt_op(brief, "\r\n"));
}

// A wish of only white space gives the same letter as none; any other is trimmed and becomes a
// paragraph of its own.
TEST_F(BriefOpzet, Wensen) {
  const std::pair<std::string, std::string> gevallen[] = {
      {"", "I have received your letter.\r\n\r\nI look forward"},
      {" \t\r\n ", "I have received your letter.\r\n\r\nI look forward"},
      {"  Graag uitstel tot juni.  ", "I have received your letter.\r\n\r\nGraag uitstel tot juni.\r\n\r\nI look forward"},
  };
  for (const auto& [wens, verwacht] : gevallen)
    EXPECT_THAT(brief_opzet_met({}, "vrij", wens, "X", "T", ""), HasSubstr(verwacht)) << wens;
}

TEST(Kenmerk, ZoektInDeBrief) {
  // Two spaces end a value but one does not: "AB 2024/0815  Datum" stops before "Datum", while
  // "xy-12 b" stays whole. "zie boven" is passed over for the number on the next line, and a label
  // in the middle of a sentence does not count. The last literal is split because "\xBA12" would
  // be read as one long hex escape.
  const std::pair<std::string, std::optional<std::string>> gevallen[] = {
      {"Ons kenmerk: AB 2024/0815  Datum: 3 mei", "AB 2024/0815"},
      {"Kenmerk | 12345", "12345"},
      {"Kenmerk: zie boven\r\nDossiernummer:\t D-77\r\n", "D-77"},
      {"Klantnummer:   NL-778\nPolisnummer: 999", "NL-778"},
      {"   uw KENMERK:ZH-2026-7781   ", "ZH-2026-7781"},
      {"Our reference: xy-12 b", "xy-12 b"},
      {"Referentie: geen", std::nullopt},
      {"Uw brief van 3 mei, kenmerk 12", std::nullopt},
      {"", std::nullopt},
      // Lower-casing changes the length: the value is found from the end.
      {"KENMERK: \xC8\xBA" "12", "\xC8\xBA" "12"},
  };
  for (const auto& [brief, kenmerk] : gevallen) EXPECT_EQ(zoek_kenmerk(brief), kenmerk) << brief;
}

// The reference sits directly under the subject; without one, no gap is left in its place.
TEST_F(BriefOpzet, KenmerkRegelVolgtOpBetreft) {
  EXPECT_THAT(brief_opzet_met({}, "fout", "", "Bank", "Afschrift",
                              "Bank\nOns kenmerk: AB 2024/0815  Datum: 3 mei\nKlantnummer 42"),
              HasSubstr("\r\nSubject: Report a mistake\r\nYour reference: AB 2024/0815\r\n\r\nDear"));
  EXPECT_THAT(brief_opzet_met({}, "fout", "", "Bank", "Afschrift", "Geen nummer"),
              HasSubstr("\r\nSubject: Report a mistake\r\n\r\nDear"));
}
