#pragma once
// Appointments in a letter: a date of today or later on a line whose
// surroundings speak of an appointment, with the times, the place and the
// lines around it. Pure text work; nothing here fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brieven/datum.h"

struct Afspraak {
  std::string waar;          // the place, empty when none was found
  std::string wat;           // the title
  std::string beschrijving;  // the letter's lines around the date
  std::optional<Tijd> tijd;  // none: all day
  std::optional<Tijd> eind;  // only with a tijd, and later than it
  Datum datum;
  bool operator==(const Afspraak&) const = default;
};

// The appointments in text order; the sender names them ("Appointment with ...").
std::vector<Afspraak> zoek_afspraken(std::string_view tekst, std::string_view afzender);
// The times of day in one line, in text order: 10:30, 9.05, 9 uur, 9uur;
// amounts, dates and codes are passed over.
std::vector<Tijd> lees_tijd(std::string_view tekst);
// "14 december 2026 om 10.30 uur", or the date alone for a whole day.
std::string afspraak_wanneer(const Afspraak& a);
