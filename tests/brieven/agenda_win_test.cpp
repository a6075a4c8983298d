// The reading window's agenda dialog under Wine (Ctrl+E), answered as a user
// would: the appointments found in the letter and the row to make one, the
// form with what was found, a date that cannot exist refused with the form
// again as typed, and the calendar file that follows. Without a program for
// .ics files the user is told where the file is; with one (a recording
// program in this prefix) that program gets the file.
#include <windows.h>

#include <gmock/gmock.h>

#include "kern/teksten.h"
#include "kern/toegangstoetsen.h"
#include "tests/brieven/agendahulp_win.h"
#include "tests/hulp/tekstregels.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string UITNODIGING =
    "Oogkliniek Noord\n"
    "Postbus 12\n"
    "\n"
    "Beste meneer Jansen,\n"
    "U wordt verwacht op 20 december 2026 om 10.30 - 11.15 uur voor een gesprek.\n"
    "\n"
    "Locatie: Ziekenhuis Oost, ingang B\n";

std::string alles(const bestuurder::Gezien& g) {
  std::string s;
  for (const auto& t : g.teksten) s += t + "\n";
  return s;
}

std::vector<std::string> ics_regels(const Datum& d) {
  return crlf_regels(lees_bestand(agendabestand(d)).value_or(""));
}

using Agenda = BriefInLeesvenster;

}  // namespace

TEST_F(Agenda, GevondenAfspraakNakijkenEnZonderProgramma) {
  toon_brief(UITNODIGING);
  auto spel = bestuurder::speel({
      bestuurder::rij(0),
      bestuurder::velden({"31-2-2027"}),
      bestuurder::knop(IDOK, "31-2-2027"),
      // Only the place changes: the found end time stays.
      bestuurder::velden({"20 December 2026", "10.30", "Oogarts", "Ziekenhuis West, ingang C"}),
      bestuurder::knop(IDOK, tekst("AgendaTitel")),
  });
  opdracht(LEES_AGENDA);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 5u);
  const auto& lijst = spel->gezien[0];
  EXPECT_EQ(lijst.titel, tekst("AgendaTitel"));
  EXPECT_THAT(lijst.teksten, Contains(tekst("AgendaKies")));
  EXPECT_THAT(lijst.rijen, ElementsAre("20 December 2026 at 10.30. Ziekenhuis Oost, ingang B", tekst("AgendaZelf")));
  EXPECT_EQ(lijst.gekozen, 0);
  const auto& formulier = spel->gezien[1];
  EXPECT_THAT(formulier.teksten, Contains(tekst("AgendaNakijken")));
  // The explanation asks for the button the form has.
  std::vector<std::string> getoond;
  for (const auto& t : formulier.teksten) getoond.push_back(zonder_toetsteken(t));
  EXPECT_THAT(getoond, Contains(tekst("KnopOpslaan")));
  EXPECT_THAT(tekst("AgendaNakijken"), HasSubstr("choose " + tekst("KnopOpslaan") + "."));
  ASSERT_EQ(formulier.velden.size(), 4u);
  EXPECT_EQ(formulier.velden[0], "20 December 2026");
  EXPECT_EQ(formulier.velden[1], "10.30");
  EXPECT_THAT(formulier.velden[2], HasSubstr("Appointment"));
  EXPECT_EQ(formulier.velden[3], "Ziekenhuis Oost, ingang B");
  EXPECT_THAT(alles(spel->gezien[2]), HasSubstr("Quorvel does not understand this date: 31-2-2027"));
  // The form again with the typed date and the rest as it was.
  EXPECT_THAT(spel->gezien[3].velden,
              ElementsAre("31-2-2027", "10.30", formulier.velden[2], "Ziekenhuis Oost, ingang B"));
  const fs::path bestand = agendabestand({2026, 12, 20});
  EXPECT_THAT(alles(spel->gezien[4]), HasSubstr(tekst("AgendaGeenProgramma").substr(0, 40)));
  EXPECT_THAT(alles(spel->gezien[4]), HasSubstr(pad_tekst(bestand)));
  const auto regels = ics_regels({2026, 12, 20});
  EXPECT_THAT(regels, Contains("DTSTART:20261220T103000"));
  EXPECT_THAT(regels, Contains("DTEND:20261220T111500"));
  EXPECT_THAT(regels, Contains("SUMMARY:Oogarts"));
  EXPECT_THAT(regels, Contains("LOCATION:Ziekenhuis West\\, ingang C"));
  EXPECT_THAT(logboektekst(), HasSubstr("Afspraak naar de agenda gestuurd."));
}

TEST_F(Agenda, ZelfMakenEnHetProgrammaKrijgtHetBestand) {
  const fs::path ontvangen = map_.map() / "ontvangen.ics";
  AgendaProgramma programma(ontvangen);
  ASSERT_TRUE(programma.goed());
  toon_brief("Gemeente Utrecht\nUw paspoort is klaar.\n");
  auto spel = bestuurder::speel({
      bestuurder::rij(0),
      bestuurder::velden({"22-12-2026", " 9 uur ", "  ", " "}),
      bestuurder::knop(IDOK, tekst("AgendaTitel")),
  });
  opdracht(LEES_AGENDA);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 3u);
  EXPECT_THAT(spel->gezien[0].teksten, Contains(tekst("AgendaGeenGevonden")));
  EXPECT_THAT(spel->gezien[0].rijen, ElementsAre(tekst("AgendaZelf")));
  // A new appointment starts without a date or time.
  ASSERT_EQ(spel->gezien[1].velden.size(), 4u);
  EXPECT_EQ(spel->gezien[1].velden[0], "");
  EXPECT_EQ(spel->gezien[1].velden[1], "");
  EXPECT_THAT(alles(spel->gezien[2]), HasSubstr("Your calendar has opened with the appointment on 22 December 2026 at 9.00."));
  const auto regels = ics_regels({2026, 12, 22});
  EXPECT_THAT(regels, Contains("DTSTART:20261222T090000"));
  EXPECT_THAT(regels, Contains("DTEND:20261222T100000"));
  EXPECT_THAT(regels, Contains("SUMMARY:Appointment"));
  EXPECT_THAT(regels, Contains("DESCRIPTION:Brief.pdf"));
  EXPECT_THAT(regels, Not(Contains(HasSubstr("LOCATION"))));
  ASSERT_TRUE(bestuurder::wacht_tot([&] { return fs::exists(ontvangen); }, 20000));
  EXPECT_TRUE(bestuurder::wacht_tot(
      [&] { return lees_bestand(ontvangen) == lees_bestand(agendabestand({2026, 12, 22})); }));
}

TEST_F(Agenda, AnnulerenSchrijftNiets) {
  const std::vector<std::vector<bestuurder::Stap>> gevallen = {
      {bestuurder::annuleer()},
      {bestuurder::rij(0), bestuurder::annuleer()},
  };
  toon_brief(UITNODIGING);
  for (const auto& stappen : gevallen) {
    auto spel = bestuurder::speel(stappen);
    opdracht(LEES_AGENDA);
    EXPECT_EQ(spel->fout, "");
    EXPECT_EQ(spel->gezien.size(), stappen.size());
  }
  EXPECT_FALSE(fs::exists(agendabestand({2026, 12, 20})));
  EXPECT_THAT(logboektekst(), Not(HasSubstr("Afspraak naar de agenda gestuurd.")));
}
