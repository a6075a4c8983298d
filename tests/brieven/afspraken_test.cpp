// Appointments in a letter, with today fixed at 10 May 2026: the date, the
// times around it, the words that make it an appointment, the place and
// the description; times of day in a line; how an appointment is read out.
#include <gtest/gtest.h>

#include "brieven/afspraken.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"

namespace {

std::string tijden(const std::vector<Tijd>& t) {
  std::string uit;
  for (const auto& x : t) uit += (uit.empty() ? "" : " ") + std::to_string(x.uur) + ":" + (x.minuut < 10 ? "0" : "") +
                                 std::to_string(x.minuut);
  return uit;
}

// An appointment in one line: date, start-end, place, title | description.
std::string beschrijf(const Afspraak& a) {
  std::string uit = iso_datum(a.datum);
  if (a.tijd) uit += " " + tijden({*a.tijd});
  if (a.eind) uit += "-" + tijden({*a.eind});
  return uit + " @" + a.waar + " [" + a.wat + "]";
}

std::vector<std::string> afspraken(const std::string& tekst, const std::string& afzender = "") {
  std::vector<std::string> uit;
  for (const auto& a : zoek_afspraken(tekst, afzender)) uit.push_back(beschrijf(a));
  return uit;
}

class Afspraken : public ::testing::Test {
 protected:
  VasteDag dag_{2026, 5, 10};
};

}  // namespace

TEST_F(Afspraken, LeesTijd) {
  struct Geval {
    const char* tekst;
    const char* tijden;
  } gevallen[] = {
      {"om 9 uur", "9:00"},
      {"9uur", "9:00"},
      {"9 UUR", "9:00"},
      {"10:30 - 11:00", "10:30 11:00"},
      // A range written with a dash gives both times; a dash before
      // anything but a time still makes the pair no time.
      {"10:30-11:00", "10:30 11:00"},
      {"10.30\u201311.00 uur", "10:30 11:00"},
      {"10.30 - 11.00 uur", "10:30 11:00"},
      {"van 10:30 tot 11:00", "10:30 11:00"},
      {"10.12-2026", ""},
      {"9:05-9:75", ""},
      {"11:00 tot 10:30", "11:00 10:30"},
      {"€ 10,50, EUR 12.30 en 12.30 euro", ""},
      {"€12.30 om 14.00", "14:00"},
      {"14.03.2025", ""},
      {"24:00 en 123 uur", ""},
      {"9.75", ""},
      {"op 14 december 2026 om 10.30 uur", "10:30"},
      {"code 12/10:30", ""},
      // A full stop after the minutes is read as part of a date.
      {"om 9:05.", ""},
      {"9:05:30", "9:05"},
      {"23:59 0:00 00.00", "23:59 0:00 0:00"},
      {"", ""},
      {"uur 9", ""},
      {"9 \u00FCur", ""},
      {"\u0130\u0130 9 uur", "9:00"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(tijden(lees_tijd(g.tekst)), g.tijden) << g.tekst;
}

TEST_F(Afspraken, ZiekenhuisMetPlaatsEnAfzender) {
  const std::string brief =
      "Ziekenhuis Oost\r\n"
      "Beste mevrouw,\r\n"
      "U wordt verwacht op 14 december 2026 om 10.30 uur op de polikliniek.\r\n"
      "Neem uw pas mee.\r\n"
      "Locatie: Ziekenhuis Oost, ingang B\r\n";
  auto lijst = zoek_afspraken(brief, "Ziekenhuis Oost");
  ASSERT_EQ(lijst.size(), 1u);
  const Afspraak& a = lijst[0];
  EXPECT_EQ(a.datum, (Datum{2026, 12, 14}));
  EXPECT_EQ(a.tijd, (Tijd{10, 30}));
  EXPECT_FALSE(a.eind);
  EXPECT_EQ(a.waar, "Ziekenhuis Oost, ingang B");
  EXPECT_EQ(a.wat, "Afspraak bij Ziekenhuis Oost");
  EXPECT_EQ(a.beschrijving,
            "Ziekenhuis Oost Beste mevrouw, U wordt verwacht op 14 december 2026 om 10.30 uur op de polikliniek. "
            "Neem uw pas mee. Locatie: Ziekenhuis Oost, ingang B");
  EXPECT_EQ(afspraak_wanneer(a), "14 december 2026 om 10.30 uur");
  zet_taal_engels(true);
  EXPECT_EQ(afspraak_wanneer(a), "14 December 2026 at 10.30");
  Afspraak hele_dag = a;
  hele_dag.tijd.reset();
  EXPECT_EQ(afspraak_wanneer(hele_dag), "14 December 2026");
  zet_taal_engels(false);
}

TEST_F(Afspraken, WelOfGeenAfspraak) {
  using V = std::vector<std::string>;
  struct Geval {
    std::string tekst;
    V afspraken;
  } gevallen[] = {
      {"U wordt verwacht op 14 december 2025 om 10.30 uur.", {}},
      {"U wordt verwacht op 14 december om 10.30 uur.", {"2026-12-14 10:30 @ [Afspraak]"}},
      {"U wordt verwacht op 9 mei.", {"2027-05-09 @ [Afspraak]"}},
      {"Afspraak op 10 mei 2026", {"2026-05-10 @ [Afspraak]"}},
      {"Betaal vóór 1 januari 2027", {}},
      {"Uw afspraak\n\nBetaal vóór 1 januari 2027", {}},
      {"Uw afspraak\n\nBetaal vóór 1 januari 2027 om 17.00 uur", {"2027-01-01 17:00 @ [Afspraak]"}},
      {"welkom op 14 december 2026", {}},
      {"afspraak\n1\n2\n3\nwelkom op 14 december 2026", {}},
      {"afspraak\n1\n2\nwelkom op 14 december 2026", {"2026-12-14 @ [Afspraak]"}},
      {"Spreekuur 10:30 - 11:00 op 1-6-2026", {"2026-06-01 10:30-11:00 @ [Afspraak]"}},
      {"Spreekuur op 1-6-2026\nvan 11:00 tot 10:30", {"2026-06-01 11:00 @ [Afspraak]"}},
      // A time range on the date's line or the next: the first time is the
      // start, the second the end; without a time it is a whole day.
      {"Spreekuur op 1-6-2026 10:30-11:00", {"2026-06-01 10:30-11:00 @ [Afspraak]"}},
      {"Spreekuur op 1 juni 2026, 10.30 - 11.00 uur", {"2026-06-01 10:30-11:00 @ [Afspraak]"}},
      {"Uw afspraak is op 1 juni 2026\nvan 10:30 tot 11:00", {"2026-06-01 10:30-11:00 @ [Afspraak]"}},
      {"Consult 1-6-2026\n\n\n9.00 uur", {"2026-06-01 @ [Afspraak]"}},
      {"Consult 31-02-2026", {}},
      // The same day twice without a time is one appointment; at two times two.
      {"Consult op 2 juni 2026.\nNogmaals: 2-6-2026", {"2026-06-02 @ [Afspraak]"}},
      // Times of the next two lines count too (the first ends at 14:00).
      {"Consult 2-6-2026 om 9:00\nConsult 2-6-2026 om 14:00",
       {"2026-06-02 9:00-14:00 @ [Afspraak]", "2026-06-02 14:00 @ [Afspraak]"}},
      {"Consult 2-6-2026 om 9:00 en 3-6-2026", {"2026-06-02 9:00 @ [Afspraak]", "2026-06-03 9:00 @ [Afspraak]"}},
      {"", {}},
      {"Afspraak\n\n", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(afspraken(g.tekst), g.afspraken) << g.tekst;
}

TEST_F(Afspraken, Plaats) {
  struct Geval {
    std::string regels;
    const char* waar;
  } gevallen[] = {
      {"Adres: 12\nLocatie: Wijkgebouw", "Wijkgebouw"},
      {"Waar | Wijkgebouw De Linde", "Wijkgebouw De Linde"},
      {"Adresgegevens: Dorpsstraat 1", ""},
      {"  LOCATIE  :: | Zaal 3  ", "Zaal 3"},
      {"Plaats:", ""},
      {"Location: Room 4\nAddress: Main Street 1", "Room 4"},
      {"Waar:   \nWhere: Hall", "Hall"},
      {"Afdeling\u00A0| Cardiologie", "Cardiologie"},
      {"\u0130 Locatie: X", ""},
  };
  for (const auto& g : gevallen) {
    auto lijst = zoek_afspraken("Afspraak op 1-6-2026\n" + g.regels, "");
    ASSERT_EQ(lijst.size(), 1u) << g.regels;
    EXPECT_EQ(lijst[0].waar, g.waar) << g.regels;
  }
  // Lines two before to five after the date line count.
  EXPECT_EQ(zoek_afspraken("Locatie: Voor\n\nAfspraak 1-6-2026", "")[0].waar, "Voor");
  EXPECT_EQ(zoek_afspraken("Locatie: Voor\n\n\nAfspraak 1-6-2026", "")[0].waar, "");
  EXPECT_EQ(zoek_afspraken("Afspraak 1-6-2026\n2\n3\n4\n5\nLocatie: Na", "")[0].waar, "Na");
  EXPECT_EQ(zoek_afspraken("Afspraak 1-6-2026\n2\n3\n4\n5\n6\nLocatie: Na", "")[0].waar, "");
}

TEST_F(Afspraken, TitelInBeideTalen) {
  zet_taal_engels(true);
  EXPECT_EQ(zoek_afspraken("Appointment 1-6-2026", "")[0].wat, "Appointment");
  EXPECT_EQ(zoek_afspraken("Appointment 1-6-2026", "City Hall")[0].wat, "Appointment with City Hall");
  zet_taal_engels(false);
  EXPECT_EQ(zoek_afspraken("Afspraak 1-6-2026", "")[0].wat, "Afspraak");
}
