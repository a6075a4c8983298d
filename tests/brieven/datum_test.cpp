// Dates and times: the stored form, days the user gives with and without a
// year, today from the clock, the words in which a date is read out, the
// reader of typed or dictated dates and the dates in running text. Every day
// from 1900 to 2200 is compared with Python's datetime.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "brieven/datum.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"

namespace {

// Turns a missing date into the word geen, so one text column in a table can expect either a date
// or a refusal, and a failing case prints something readable.
std::string tekst_van(const std::optional<Datum>& d) { return d ? iso_datum(*d) : "geen"; }

}  // namespace

TEST(Datum, LeesIsoDatum) {
  struct Geval {
    const char* tekst;
    const char* verwacht;
  } gevallen[] = {
      {"2024-02-29", "2024-02-29"},   {"2000-02-29", "2000-02-29"}, {"2023-02-29", "geen"},
      {"1900-02-29", "geen"},         {"2026-04-31", "geen"},       {"1899-12-31", "geen"},
      {"2201-01-01", "geen"},         {"1900-01-01", "1900-01-01"}, {"2200-12-31", "2200-12-31"},
      {" \t2026-05-07\u00A0 ", "2026-05-07"}, {"2026-05", "geen"}, {"2026-05-07T10:00", "geen"},
      {"2026/05/07", "geen"},         {"+2026-+5-+7", "2026-05-07"}, {"2026-05-07-9", "2026-05-07"},
      {"2026-00-10", "geen"},         {"2026-05-0", "geen"},        {"2026-5-7", "2026-05-07"},
      {"0002026-05-007", "2026-05-07"}, {"2026--7", "geen"},        {"-2026-05-07", "geen"},
      {"2026-05-4294967297", "geen"}, {"4294969322-05-07", "geen"}, {"2026-+-07", "geen"},
      {"", "geen"},                   {"2026-05-07 ", "2026-05-07"},
  };
  // Signs, missing padding and extra leading zeros are accepted, and a fourth part is ignored. The
  // huge numbers test for wrapping at 32 bits: 4294967297 is 2^32 + 1 and would pass as day 1, and
  // 4294969322 is 2^32 + 2026 and would pass as the year 2026.
  for (const auto& g : gevallen) EXPECT_EQ(tekst_van(lees_iso_datum(g.tekst)), g.verwacht) << g.tekst;
}

// Python's datetime on every day and non-day of 1899 to 2201: validity, the
// range 1900 to 2200, and day numbers that differ as its ordinals do.
TEST(Datum, ElkeDagZoalsPython) {
  std::ifstream f(VERGELIJKING_MAP "/datums.txt");
  // Stops here if the file cannot be opened; otherwise the loop would run zero times and only the
  // count at the end would show it.
  ASSERT_TRUE(f) << VERGELIJKING_MAP;
  std::string regel;
  // Day numbers may start from another day than Python's ordinals. The first real day sets the
  // difference, and each later day must have the same one.
  std::optional<std::int64_t> verschuiving;
  std::size_t dagen = 0;
  while (std::getline(f, regel)) {
    std::istringstream s(regel);
    std::int32_t j;
    std::uint32_t m, d;
    // Read as text because a day that does not exist has "-" here instead of a number.
    std::string ordinaal;
    s >> j >> m >> d >> ordinaal;
    // Days in 1899 and 2201 do have an ordinal, but fall outside the accepted range.
    bool python_geldig = ordinaal != "-" && j >= 1900 && j <= 2200;
    // Without padding, as in 1900-1-1, so the loop also tests the reader on short months and days.
    std::string iso = std::to_string(j) + "-" + std::to_string(m) + "-" + std::to_string(d);
    auto datum = lees_iso_datum(iso);
    ASSERT_EQ(datum.has_value(), python_geldig) << iso;
    ASSERT_EQ(is_geldige_datum(j, m, d), python_geldig) << iso;
    // Only days that do not exist are skipped. Real days outside 1900 to 2200 go on, so dagnummer
    // is compared there too, although the reader refuses them.
    if (ordinaal == "-") continue;
    std::int64_t n = dagnummer(Datum{j, m, d});
    if (!verschuiving) verschuiving = n - std::stoll(ordinaal);
    ASSERT_EQ(n - std::stoll(ordinaal), *verschuiving) << iso;
    if (datum) {
      // The stored form is padded to ten characters and must read back as the same date.
      ASSERT_EQ(iso_datum(*datum).size(), 10u);
      ASSERT_EQ(lees_iso_datum(iso_datum(*datum)), datum);
      ++dagen;
    }
  }
  // Guards against a shortened file: 301 years of 365 days is 109865, plus 73 leap days, since
  // 1900, 2100 and 2200 have none.
  EXPECT_EQ(dagen, 109938u);  // 1 January 1900 to 31 December 2200
}

TEST(Datum, MaakDatumMetJaar) {
  const Datum nu{2026, 5, 10};
  struct Geval {
    std::uint32_t dag, maand;
    std::int32_t jaar;
    const char* verwacht;
  } gevallen[] = {
      {1, 12, 26, "2026-12-01"}, {1, 12, 0, "2000-12-01"},  {1, 12, 99, "2099-12-01"}, {1, 12, 100, "geen"},
      {1, 12, 1899, "geen"},     {1, 12, 2200, "2200-12-01"}, {1, 12, 2201, "geen"},   {1, 1, 2020, "2020-01-01"},
      {29, 2, 24, "2024-02-29"}, {29, 2, 25, "geen"},        {0, 5, 2026, "geen"},     {1, 13, 2026, "geen"},
  };
  // Years 0 to 99 get 2000 added, so 26 becomes 2026 and 99 becomes 2099, while 100 is taken
  // literally and is out of range. A year that is given may lie in the past, as 2020 does here.
  for (const auto& g : gevallen)
    EXPECT_EQ(tekst_van(maak_datum(nu, g.dag, g.maand, g.jaar)), g.verwacht) << g.dag << "-" << g.maand << "-" << g.jaar;
}

TEST(Datum, MaakDatumZonderJaarNeemtVandaagOfLater) {
  struct Geval {
    Datum vandaag;
    std::uint32_t dag, maand;
    const char* verwacht;
  } gevallen[] = {
      {{2026, 5, 10}, 10, 5, "2026-05-10"},  {{2026, 5, 10}, 11, 5, "2026-05-11"},
      {{2026, 5, 10}, 9, 5, "2027-05-09"},   {{2026, 5, 10}, 31, 4, "geen"},
      {{2026, 12, 31}, 1, 1, "2027-01-01"},  {{2028, 1, 10}, 29, 2, "2028-02-29"},
      {{2028, 3, 1}, 29, 2, "geen"},         {{2027, 3, 1}, 29, 2, "geen"},
      {{2200, 6, 1}, 1, 1, "geen"},          {{2200, 6, 1}, 1, 7, "2200-07-01"},
      {{2199, 6, 1}, 1, 1, "2200-01-01"},    {{2026, 5, 10}, 0, 5, "geen"},
  };
  // Today itself still counts; a day already past moves to next year and no further. On 1 March
  // 2028, 29 February gives geen because 2029 lacks that day, and from June 2200 a move to 2201
  // leaves the range.
  for (const auto& g : gevallen)
    EXPECT_EQ(tekst_van(maak_datum(g.vandaag, g.dag, g.maand, std::nullopt)), g.verwacht)
        << iso_datum(g.vandaag) << " " << g.dag << "-" << g.maand;
}

TEST(Datum, VandaagVanDeKlok) {
  {
    // The inner block ends the fixed day before the checks below set their own or use the system
    // clock.
    VasteDag dag(2026, 5, 10);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the commas inside the braces.
    EXPECT_EQ(vandaag(), (Datum{2026, 5, 10}));
  }
  // An impossible date and a real one outside 1900 to 2200 both fall back to 1 January 2026. Only
  // the first element names std::tuple; the others take their type from it.
  for (auto [j, m, d] : {std::tuple{2300, 5, 10}, {1850, 1, 1}, {2026, 2, 30}, {2026, 0, 1}, {2026, 13, 1}}) {
    VasteDag dag(j, m, d);
    EXPECT_EQ(vandaag(), (Datum{2026, 1, 1})) << j << "-" << m << "-" << d;
  }
  // The system clock gives a real date.
  Datum echt = vandaag();
  EXPECT_TRUE(is_geldige_datum(echt.jaar, echt.maand, echt.dag));
}

TEST(Datum, InWoordenEnRelatief) {
  VasteDag dag(2026, 5, 10);
  struct Geval {
    Datum datum;
    const char* nl;
    const char* en;
  } woorden[] = {{{2026, 1, 1}, "1 januari 2026", "1 January 2026"},
                 {{2026, 5, 7}, "7 mei 2026", "7 May 2026"},
                 {{1900, 12, 31}, "31 december 1900", "31 December 1900"}};
  struct Relatief {
    Datum datum;
    const char* nl;
    const char* en;
  } relatief[] = {{{2026, 5, 10}, "vandaag", "today"},          {{2026, 5, 11}, "morgen", "tomorrow"},
                  {{2026, 5, 9}, "gisteren", "yesterday"},       {{2026, 5, 12}, "over 2 dagen", "in 2 days"},
                  {{2026, 5, 8}, "2 dagen geleden", "2 days ago"}, {{2027, 6, 14}, "over 400 dagen", "in 400 days"},
                  {{2024, 2, 29}, "801 dagen geleden", "801 days ago"}};
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    for (const auto& g : woorden) EXPECT_EQ(datum_in_woorden(g.datum), engels ? g.en : g.nl);
    // relatieve_dag gets no reference day and counts from the fixed clock: 10 May 2026 plus 365
    // days is 10 May 2027, and 35 more is 14 June, hence 400.
    for (const auto& g : relatief) EXPECT_EQ(relatieve_dag(g.datum), engels ? g.en : g.nl);
  }
  // The language is shared by the whole program, so it goes back to Dutch for the checks below and
  // for later tests.
  zet_taal_engels(false);
  EXPECT_EQ(tijd_tekst({9, 5}), "9.05");
  EXPECT_EQ(tijd_tekst({14, 30}), "14.30");
  EXPECT_EQ(tijd_tekst({0, 0}), "0.00");
}

// Typed and dictated dates, with today 10 May 2026.
TEST(Datum, LeesDatum) {
  // Needed for the cases without a year: 5/3 is already past on this day and becomes 2027-03-05,
  // while 15/5 stays in 2026.
  VasteDag dag(2026, 5, 10);
  struct Geval {
    const char* tekst;
    const char* verwacht;
  } gevallen[] = {
      {"2026-05-07.", "2026-05-07"},
      {"1 december 2026", "2026-12-01"},
      {"1 DECEMBER 2026", "2026-12-01"},
      {"dinsdag 1 december 2026", "2026-12-01"},
      {"1-12-2026", "2026-12-01"},
      {"1 / 12 / 2026", "2026-12-01"},
      {"1-12-26", "2026-12-01"},
      {"1 december 26", "2026-12-01"},
      {"1-2-3-4", "2003-02-01"},
      {"5/3", "2027-03-05"},
      {"15/5", "2026-05-15"},
      {"2026/05/07", "geen"},
      {"5-mei-2026", "geen"},
      {"7.5.2026", "geen"},
      {"7 mei.", "2027-05-07"},
      {"may 7, 2026", "geen"},
      {"3 dagen 5 mei", "2027-05-05"},
      {"31 februari 2027", "geen"},
      {"9 mei", "2027-05-09"},
      {"10 mei", "2026-05-10"},
      {"0 mei", "geen"},
      {"99 mei 2026 12 juni", "geen"},
      {"5 mei 2300", "geen"},
      {"5 mei 1850", "2027-05-05"},
      {"5 mei -2030", "2027-05-05"},
      {"5 mei +2030", "2030-05-05"},
      {"5 dec.", "2026-12-05"},
      {"5 decembermaand", "2026-12-05"},
      {"5 march", "2027-03-05"},
      {"5 okt", "2026-10-05"},
      {"5 mar", "geen"},
      {"5 oct", "geen"},
      {"1 ja 2026", "geen"},
      {"+5 jun", "2026-06-05"},
      {"5-5-0", "2000-05-05"},
      {"5-5-99999999999", "2027-05-05"},
      {"5-99999999999-2026", "geen"},
      {"", "geen"},
      {" \t ", "geen"},
      {"morgen", "geen"},
      {"12-", "geen"},
      {"2 JÚNI", "geen"},
  };
  // A number not followed by a month is passed over, as in "3 dagen 5 mei", but the first one with
  // a month decides: "99 mei 2026 12 juni" gives geen and does not go on to 12 juni. A year too
  // large to read counts as absent, so 5-5-99999999999 becomes 2027-05-05, whereas such a month
  // gives geen.
  for (const auto& g : gevallen) EXPECT_EQ(tekst_van(lees_datum(g.tekst)), g.verwacht) << g.tekst;
}

TEST(Datum, DatumsInTekst) {
  using V = std::vector<std::string>;
  struct Geval {
    const char* tekst;
    V verwacht;
  } gevallen[] = {
      {"Betaal vóór 14-03-2025.", {"14-03-2025"}},
      {"(1/2/25)", {"1/2/25"}},
      {"14 maart 2025", {"14 maart 2025"}},
      {"14 Maart, 2025.", {"14 maart 2025"}},
      {"op 3 May", {"3 may"}},
      {"14 maart '25", {"14 maart"}},
      {"14 maart 20255", {"14 maart"}},
      {"14. maart", {"14 maart"}},
      {"1e mei; 14-mrt-2025; 14 mrt 2025; 14.03.2025", {}},
      {"2025-03-14", {}},
      {"00-01-2025 32-01-2025 1-13-2025", {}},
      {"31-02-2025 1-2/2025", {"31-02-2025", "1-2/2025"}},
      {"1-2-3-2025 1--2025 1-2-202", {}},
      {"Op 5 mei en 6 juni, en weer 5 mei", {"5 mei", "6 juni", "5 mei"}},
      {"45 december", {"45 december"}},
      {"", {}},
      {" \r\n\t ", {}},
      {"14\u00A0MAART\u20032025", {"14 maart 2025"}},
      {"1 (juli) 2025", {"1 juli 2025"}},
      {"3 mei 12-12-2025", {"3 mei", "12-12-2025"}},
  };
  // The results are pieces of text, not checked dates: 31-02-2025 and 45 december stay in, though
  // numeric forms need a day of 1 to 31 and a month of 1 to 12. Words come back in lower case with
  // single spaces and no punctuation, in text order with repeats kept. After a month name only a
  // four-digit year is taken, so "14 maart 20255" yields just "14 maart".
  for (const auto& g : gevallen) EXPECT_EQ(datums_in_tekst(g.tekst), g.verwacht) << g.tekst;
}
