/*
 * Checks how a spreadsheet's day counts become readable dates, and how date and duration texts
 * become day counts. A value and a format code pass through lees_datumnotatie, which decides
 * whether the code shows a date at all, and then through toon_datum, where the region supplies
 * names and the count system decides which day is zero. Built-in format numbers are first turned
 * into a code for the region and then take the same path. The last test covers the count systems,
 * the parsing of texts and the lookup of regions.
 */
#include <gtest/gtest.h>

#include "documenten/datumnotatie.h"

namespace {

// Both lookups are dereferenced unchecked while the program starts, so these ids must stay known
// to streek_van_lcid. They are the same hexadecimal ids that codes such as [$-413] carry.
const Streek NL = *streek_van_lcid(0x413), EN_US = *streek_van_lcid(0x409);

// The value as the code shows it, or "-" when the code shows no date.
std::string toon(double dagen, std::string_view code, const Streek& streek = NL,
                 Stelsel stelsel = Stelsel::Excel1900) {
  // The two failures stay apart: "-" means the code is no date format, "geen" means the format is
  // fine but the day lies outside the range that can be shown.
  auto n = lees_datumnotatie(code);
  if (!n) return "-";
  return toon_datum(dagen, stelsel, *n, streek).value_or("geen");
}

// A language inside the code wins over the region, so [$-413] gives "januari" in both columns.
// Weekdays follow the day number modulo 7 with 0 as Saturday: 45677 leaves 2, Monday, and 61
// leaves 5, Thursday.
TEST(Datumnotatie, EigenNotaties) {
  struct Geval {
    // Whole days before the point, part of a day after it: 0.37850983796 * 86400 = 32703.25
    // seconds, which is 9:05:03.25. Bracketed units do not wrap at a day or an hour: 1.5625 days
    // is 37:30 in hours and 2250 in minutes.
    double dagen;
    std::string code, nl, en;
  } gevallen[] = {
      // 20 January 2025, a Monday, 09:05:03.25.
      {45677.37850983796, "yyyy-mm-dd hh:mm:ss", "2025-01-20 09:05:03", "2025-01-20 09:05:03"},
      {45677.37850983796, "d/m/yy h:mm", "20-1-25 9:05", "20/1/25 9:05"},
      {45677.37850983796, "dddd d mmmm yyyy", "maandag 20 januari 2025", "Monday 20 January 2025"},
      {45677.37850983796, "ddd dd-mmm-yyyy", "ma 20-jan-2025", "Mon 20-Jan-2025"},
      {45677.37850983796, "mmmmm", "j", "J"},
      {45677.37850983796, "[$-413]d mmmm", "20 januari", "20 januari"},
      {45677.37850983796, "[$-409]mmmm d", "January 20", "January 20"},
      {45677.37850983796, "h AM/PM, h:mm a/p", "9 AM, 9:05 a", "9 AM, 9:05 a"},
      {45677.87850983796, "hh:mm AM/PM", "09:05 PM", "09:05 PM"},
      {45677.5, "h:mm AM/PM", "12:00 PM", "12:00 PM"},
      {45677.37850983796, "mm:ss.00", "05:03.25", "05:03.25"},
      {45677.37850983796, "HH:MM", "09:05", "09:05"},
      // Minutes right after hours or before seconds; months elsewhere.
      {45677.37850983796, "m \"min\" s", "5 min 3", "5 min 3"},
      {45677.37850983796, "h \\u\\u\\r m", "9 uur 5", "9 uur 5"},
      {1.5625, "[h]:mm", "37:30", "37:30"},
      {1.5625, "[mm]:ss", "2250:00", "2250:00"},
      // Literals, escapes, fills, colours and further sections.
      {45677, "\"Datum: \"d-m-yyyy", "Datum: 20-1-2025", "Datum: 20-1-2025"},
      {45677, "[Red]d-m-yyyy;@", "20-1-2025", "20-1-2025"},
      {45677, "[$\xE2\x82\xAC-413]d-m-yyyy", "\xE2\x82\xAC" "20-1-2025", "\xE2\x82\xAC" "20-1-2025"},
      {45677, "d_)m*-yyyy", "20 12025", "20 12025"},
      // Excel's first days: day 0, its 29 February 1900, the day after.
      {0, "d-m-yyyy dddd", "0-1-1900 zaterdag", "0-1-1900 Saturday"},
      {60, "d-m-yyyy", "29-2-1900", "29-2-1900"},
      {61, "d-m-yyyy dddd", "1-3-1900 donderdag", "1-3-1900 Thursday"},
      {1, "d-m-yyyy dddd", "1-1-1900 zondag", "1-1-1900 Sunday"},
      // A time that rounds up to midnight is the next day.
      {45677.999999999, "d-m-yyyy h:mm:ss", "21-1-2025 0:00:00", "21-1-2025 0:00:00"},
      {2958465.5, "d-m-yyyy", "31-12-9999", "31-12-9999"},
      {2958466, "d-m-yyyy", "geen", "geen"},
      {-1, "d-m-yyyy", "geen", "geen"},
      // No date: numbers, text, "General".
      {45677, "0.00", "-", "-"},
      {45677, "#,##0", "-", "-"},
      {45677, "@", "-", "-"},
      {45677, "General", "-", "-"},
      {45677, "0.00E+00", "-", "-"},
      {45677, "\"d\"", "-", "-"},
      {45677, "", "-", "-"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(toon(g.dagen, g.code, NL), g.nl) << g.code;
    EXPECT_EQ(toon(g.dagen, g.code, EN_US), g.en) << g.code;
  }
}

// Only 14 and 22 change the order of day and month with the region; 15 to 17 differ just in the
// month name. Number 46 counts hours on through the days: 45677 * 24 + 9 = 1096257.
TEST(Datumnotatie, IngebouwdeNotatiesInDeTaalVanHetDocument) {
  struct Geval {
    std::uint32_t id;
    std::string nl, en_us, en_gb;
  } gevallen[] = {
      {14, "20-1-2025", "1/20/2025", "20/01/2025"},
      {15, "20-jan-25", "20-Jan-25", "20-Jan-25"},
      {16, "20-jan", "20-Jan", "20-Jan"},
      {17, "jan-25", "Jan-25", "Jan-25"},
      {18, "9:05 AM", "9:05 AM", "9:05 AM"},
      {19, "9:05:03 AM", "9:05:03 AM", "9:05:03 AM"},
      {20, "9:05", "9:05", "9:05"},
      {21, "9:05:03", "9:05:03", "9:05:03"},
      {22, "20-1-2025 9:05", "1/20/2025 9:05", "20/01/2025 9:05"},
      {45, "05:03", "05:03", "05:03"},
      {46, "1096257:05:03", "1096257:05:03", "1096257:05:03"},
      {47, "05:03.3", "05:03.3", "05:03.3"},
  };
  const Streek en_gb = *streek_van_lcid(0x809);
  for (const auto& g : gevallen) {
    // Only the first element spells out std::pair; the list's type is deduced from it and the
    // other braces are converted to that type.
    for (const auto& [streek, verwacht] : {std::pair{NL, g.nl}, {EN_US, g.en_us}, {en_gb, g.en_gb}}) {
      auto code = ingebouwde_datumnotatie(g.id, streek);
      ASSERT_TRUE(code) << g.id;
      EXPECT_EQ(toon(45677.37850983796, *code, streek), verwacht) << g.id << " " << *code;
    }
  }
  // Includes the direct neighbours of both accepted runs, 14 to 22 and 45 to 47.
  for (std::uint32_t id : {0u, 1u, 9u, 13u, 23u, 44u, 48u, 49u, 164u}) EXPECT_FALSE(ingebouwde_datumnotatie(id, NL)) << id;
}

TEST(Datumnotatie, StelselsEnOpenDocumentwaarden) {
  // 1 January 1904 is day 0 of the later count; the calendar count has no
  // 29 February 1900.
  EXPECT_EQ(toon(0, "d-m-yyyy dddd", NL, Stelsel::Excel1904), "1-1-1904 vrijdag");
  // The 1904 count runs 1462 days behind the 1900 count: 44215 + 1462 = 45677, the same 20 January
  // 2025.
  EXPECT_EQ(toon(44215, "d-m-yyyy", NL, Stelsel::Excel1904), "20-1-2025");
  EXPECT_EQ(toon(1, "d-m-yyyy dddd", NL, Stelsel::Kalender), "31-12-1899 zondag");

  EXPECT_EQ(dagen_uit_datum("2025-01-20"), 45677);
  EXPECT_NEAR(*dagen_uit_datum("2025-01-20T09:05:03.25"), 45677.37850983796, 1e-9);
  // Parsed dates use the calendar count, in which 28 February 1900 is day 60. The 1900 count shows
  // 60 as 29 February, and the two agree from day 61 on.
  EXPECT_EQ(dagen_uit_datum("1900-02-28"), 60);
  EXPECT_EQ(dagen_uit_datum("1900-03-01"), 61);
  EXPECT_EQ(toon(*dagen_uit_datum("1899-12-31"), "d-m-yyyy", NL, Stelsel::Kalender), "31-12-1899");
  // Hours may exceed 24: 37.5 / 24 = 1.5625.
  EXPECT_NEAR(*dagen_uit_duur("PT37H30M00S"), 1.5625, 1e-12);
  EXPECT_NEAR(*dagen_uit_duur("P1DT2H0.5S"), 1 + (2 * 3600 + 0.5) / 86400, 1e-12);
  for (std::string_view fout : {"", "2025", "2025-13-01", "2025-01-32", "2025-01-20T25:00", "x2025-01-20"})
    EXPECT_FALSE(dagen_uit_datum(fout)) << fout;
  // A number needs its unit letter, time units need the T, and years and a leading minus sign are
  // refused.
  for (std::string_view fout : {"", "P", "PT", "P1Y", "PT5", "T5H", "PT5X", "-PT5H"})
    EXPECT_FALSE(dagen_uit_duur(fout)) << fout;

  // Upper and lower case make no difference in language or country.
  EXPECT_TRUE(streek_van_taal("NL", "be"));
  EXPECT_EQ(streek_van_taal("nl", "BE")->korte_datum, "d/mm/yyyy");
  EXPECT_EQ(streek_van_taal("en", "")->korte_datum, "dd/mm/yyyy");
  EXPECT_FALSE(streek_van_taal("de", "DE"));
  EXPECT_FALSE(streek_van_lcid(0x407));
  // The low 16 bits, 0x0413, name the language; the extra bits above them must not prevent the
  // match.
  EXPECT_EQ(streek_van_lcid(0x20413)->korte_datum, "d-m-yyyy");
}

}  // namespace
