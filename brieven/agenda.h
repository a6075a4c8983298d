#pragma once
// Appointments to the user's own calendar program: the calendar text
// (iCalendar, one event with a reminder a day before), writing it to
// "afspraak {date}.ics" in the program's temporary folder and opening it with
// the program registered for .ics files, and the reading window's agenda
// dialog that picks a found appointment or makes one and checks it in a form.

#include <string>
#include <string_view>

#include "brieven/afspraken.h"
#include "documenten/document.h"
#include "kern/venster.h"

// Text for a calendar property value: backslash, semicolon and comma escaped,
// every line break (CR LF, LF or a lone CR) as "\n", other control characters
// except tab left out.
std::string ics_veilig(std::string_view tekst);
// One content line, ended by CR LF, folded so that no line is longer than 75
// octets: each continuation starts with a space, and no cut falls inside a
// UTF-8 sequence.
std::string vouw_ics_regel(std::string_view regel);
// The whole calendar text, every line folded and ended by CR LF, stamped now.
// A timed appointment without an end lasts an hour, past midnight into the
// next day when it starts after 23.00.
std::string maak_ics(const Afspraak& a);
// Stamped with a time in UTC (DTSTAMP and UID end in "Z").
std::string maak_ics_op(const Afspraak& a, const LokaleTijd& utc);
// The time now in UTC.
LokaleTijd utc_nu();
// "afspraak 2026-12-14.ics" in the mail folder (kern/mail.h), which start-up
// clears of files older than a day.
fs::path agendabestand(const Datum& datum);
// The file for a new appointment: the first of "afspraak 2026-12-14.ics",
// "afspraak 2026-12-14 (2).ics", ... that is not there yet, so that a second
// appointment of the same day never replaces the first.
fs::path nieuw_agendabestand(const Datum& datum);

// Writes the file and opens it; tells the user how it went.
void open_afspraak_in_agenda(Venster eigenaar, const Afspraak& a);
// The reading window's agenda dialog for its open document.
void zet_afspraak_in_agenda(Venster leesvenster, const Document& document);

// The form's time field as the appointment's start: "10", "10 uur", "10.00"
// and "10:00" all give 10:00; anything without a time gives none.
std::optional<Tijd> tijd_uit_veld(std::string_view veld);

// The platform seam: opens the file with the shell; false when no program did.
bool open_agendabestand(const fs::path& bestand);
