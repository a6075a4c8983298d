#pragma once
// Dates and times as a spreadsheet shows them: the number formats of Excel
// workbooks (the built-in date formats and the user's own with d, m, y, h
// and s) and the date and time styles of OpenDocument, in the order and
// with the month names of the document's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The language and country of a document, as far as dates show them.
struct Streek {
  bool nederlands = true;              // month and day names in Dutch, else in English
  std::string_view korte_datum;        // the short date, as a format code ("d-m-yyyy")
  char datumteken = '-';               // what "/" in a format code stands for
};

// Dutch in the Netherlands, or British English when the program speaks
// English: for documents that say nothing of their language.
Streek standaardstreek();
// The dates of a Windows locale identifier (the 413 of "[$-413]") or of
// OpenDocument's number:language and number:country; none for a language
// whose dates are not known here (Dutch and English are).
std::optional<Streek> streek_van_lcid(std::uint32_t lcid);
std::optional<Streek> streek_van_taal(std::string_view taal, std::string_view land);

// One part of a date or time as it is shown.
enum class Datumdeel : std::uint8_t {
  Tekst,           // tekst as it stands
  Datumteken,      // the date separator of the language ("/" in a format code)
  Dag,             // breedte 1 or 2 digits
  Weekdag,         // breedte 3 the short name, 4 the full name
  Maand,           // breedte 1 or 2 digits, 3 the short name, 4 the full name, 5 its first letter
  Jaar,            // breedte 2 or 4 digits
  Uur,             // breedte 1 or 2 digits
  Minuut,          // breedte 1 or 2 digits
  Seconde,         // breedte 1 or 2 digits
  Fractie,         // breedte digits of the second's fraction
  AmPm,            // tekst the two markers, "AM/PM", "am/pm" or "A/P"
  UrenTotaal,      // elapsed time: all the hours, minutes or seconds, at least breedte digits
  MinutenTotaal,
  SecondenTotaal,
};

struct DatumOnderdeel {
  Datumdeel soort;
  std::uint8_t breedte = 0;
  std::string tekst;
};

// A date or time format: its parts in order, whether the hours count to 12,
// and the language it names ("[$-413]"), if it names one known here.
struct Datumnotatie {
  std::vector<DatumOnderdeel> delen;
  bool twaalf_uur = false;
  std::optional<Streek> streek;
};

// The format of an Excel number format code when it shows a date or time
// (its first section, for numbers of 0 and up); none for a format of plain
// numbers, text or "General".
std::optional<Datumnotatie> lees_datumnotatie(std::string_view code);
// The code of a built-in date or time format (numFmtId 14 to 22 and 45 to
// 47; 14 and 22 in the short date of the language); none for other ids.
std::optional<std::string> ingebouwde_datumnotatie(std::uint32_t id, const Streek& streek);

// How a value counts its days: Excel's serial numbers since 31 December
// 1899 (with the 29 February 1900 that Excel has always counted) or since 1
// January 1904, or the days of the calendar since 30 December 1899, as
// OpenDocument's values are turned into here.
enum class Stelsel : std::uint8_t { Excel1900, Excel1904, Kalender };

// The value (days, and a fraction of a day for the time) as the format
// shows it, in the format's language or else the given one; none for a
// negative value or one after the year 9999.
std::optional<std::string> toon_datum(double dagen, Stelsel stelsel, const Datumnotatie& notatie, const Streek& streek);

// OpenDocument's values in days (Stelsel::Kalender): a date "2025-01-20"
// with an optional time "T09:05:00.5", and a duration "PT37H30M00S" (with
// optional days, "P1DT2H").
std::optional<double> dagen_uit_datum(std::string_view iso);
std::optional<double> dagen_uit_duur(std::string_view iso);
