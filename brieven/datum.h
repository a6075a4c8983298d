#pragma once
// Calendar dates and times of day as the post, the task finder, reminders and
// appointments use them: local dates without time zone (1900 to 2200), the
// stored ISO form, dates typed or dictated by the user, the dates a letter
// writes in its running text, and the words in which a date is read out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"

struct Datum {
  std::int32_t jaar = 2026;
  std::uint32_t maand = 1;
  std::uint32_t dag = 1;
  bool operator==(const Datum&) const = default;
};

struct Tijd {
  std::uint32_t uur = 0;
  std::uint32_t minuut = 0;
  bool operator==(const Tijd&) const = default;
};

bool is_schrikkeljaar(std::int32_t jaar);
// 28 to 31; 0 for a month outside 1 to 12.
std::uint32_t dagen_in_maand(std::int32_t jaar, std::uint32_t maand);
// The day count in the proleptic Gregorian calendar; consecutive days differ by 1.
std::int64_t dagnummer(const Datum& d);
// Month 1 to 12, day within the month and year 1900 to 2200.
bool is_geldige_datum(std::int32_t jaar, std::uint32_t maand, std::uint32_t dag);

// "2026-05-07".
std::string iso_datum(const Datum& d);
// The stored form: year-month-day with optional "+" and free widths; anything
// after a third hyphen is ignored. None for anything that is no valid date.
std::optional<Datum> lees_iso_datum(std::string_view tekst);
// A day and month the user gave, with a year (below 100 means 20xx) or
// without one (this year, or the next when the day has passed).
std::optional<Datum> maak_datum(const Datum& vandaag, std::uint32_t dag, std::uint32_t maand,
                                std::optional<std::int32_t> jaar);

// The local clock. The date and time of day come from klok_nu(), which tests
// may replace with a fixed clock (nullptr restores the system's). Global, as
// "today" is read deep inside the finders and windows of every floor above
// that the tests and fuzz targets drive.
using Datumklok = LokaleTijd (*)();
void zet_klok(Datumklok klok);
LokaleTijd klok_nu();
// Today, or 1 January 2026 when the clock shows no date of 1900 to 2200.
Datum vandaag();

// "7 mei 2026" / "7 May 2026" in the interface language.
std::string datum_in_woorden(const Datum& d);
// "today", "tomorrow", "in 5 days", "3 days ago" ... from today.
std::string relatieve_dag(const Datum& d);
// "9.05", "14.30".
std::string tijd_tekst(const Tijd& t);

// A date the user typed or dictated: the ISO form, day-month(-year) with
// hyphens or slashes, or a day followed by a month word and an optional year.
std::optional<Datum> lees_datum(std::string_view tekst);

// The dates written in running text, in text order: 14-03-2025, 1/2/25 as
// written, and "14 maart 2025", "3 may" with the month name lower-cased.
std::vector<std::string> datums_in_tekst(std::string_view tekst);
