#pragma once
// Reminders: a date and what to do, brought up from three days before the
// date, once a day, until the user says it is done. They live in the
// protected file "herinneringen.dat" (compact JSON, members in key order);
// every operation loads the file afresh and every change rewrites it whole.
// A daily scheduled task "Quorvel herinneringen" starts the program with
// "--herinneringen" while there is at least one reminder; every save defines
// it anew, and a save of an empty list deletes it.
//
// Every change takes the file's lock and works on the list as the file holds
// it then, so that the scheduled run marking reminders as announced and the
// main window adding one lose nothing of each other (kern/beschermd.h). A
// file that cannot be read loads as empty and is kept aside
// ("herinneringen.dat.kapot", ".kapot-2", ...) before a save would replace
// it. Reminders that share an id (0 for a missing or bad one) are given fresh
// ids on loading, so that removing one never removes another.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brieven/datum.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/xml.h"

struct Herinnering {
  std::string datum;     // ISO date as the file had it
  std::string wat;       // what to do, trimmed
  std::string document;  // the letter it belongs to, may be empty
  std::string gemeld;    // ISO date of the last announcement, or empty
  std::uint64_t id = 0;
  bool operator==(const Herinnering&) const = default;
};

inline constexpr std::string_view HERINNERINGBESTAND = "herinneringen.dat";
inline constexpr std::string_view TAAKNAAM = "Quorvel herinneringen";
// Reminders are due from this many days before their date.
inline constexpr std::int64_t DAGEN_VOORAF = 3;

// Sorted by date (bytes, stable); never fails.
std::vector<Herinnering> laad_herinneringen();
// Writes the file, then sets the scheduled task; only a failure of the file
// is returned.
Resultaat<void> bewaar_herinneringen(const std::vector<Herinnering>& lijst);
// Changes the list as the file holds it now; wijzig returns false to leave it
// as it is. The list is sorted again before it is saved.
Resultaat<void> wijzig_herinneringen(const std::function<bool(std::vector<Herinnering>&)>& wijzig);
Resultaat<void> voeg_herinnering_toe(const Datum& datum, std::string_view wat, std::string_view document);
// Removes every reminder with that id; the list is saved in any case.
Resultaat<void> verwijder_herinnering(std::uint64_t id);
// The reminders dated at most three days from today that were not announced today.
std::vector<Herinnering> herinneringen_te_melden();
// Sets the scheduled task by the reminders the file holds, changing nothing
// in it; a file that cannot be read leaves the task as it is.
void zet_geplande_taak_bij();

// The file's payload and back. Reading gives none for anything that is not a
// JSON array; elements that are no object or have no valid date are skipped,
// the list is sorted and shared ids are renumbered.
std::string herinneringen_naar_json(const std::vector<Herinnering>& lijst);
std::optional<std::vector<Herinnering>> herinneringen_uit_json(std::string_view json);

// The task definition (UTF-16LE with byte-order mark, CR LF line ends) for
// the description and the executable, starting at 10:00 on the given day.
std::string taakdefinitie(std::string_view beschrijving, std::string_view programma, const Datum& vanaf);


// The Task Scheduler's command-line tool: success, or its error output
// (the system's text when it did not start or did not end in time).
Resultaat<void> voer_schtasks_uit(const std::vector<std::string>& argumenten);
// An argument as the Windows command-line rules read it back: quoted when
// empty or holding white space or a quotation mark, backslashes before a
// quotation mark doubled.
std::string windows_argument(std::string_view argument);
// The trimmed error output of a tool (invalid UTF-8 replaced), or its exit
// code when it wrote nothing.
std::string foutuitvoer(std::string_view fout, std::uint32_t code);

// The platform seam.
// The full path of the running executable; none when unknown.
std::optional<std::string> programmapad();
std::uint32_t proces_id();
// Runs a program without a window, input from the null device, both output
// streams read as they come; success on exit code 0, else its error output
// (trimmed) or the system's text. A program still running after the limit is
// ended and reported as failed.
Resultaat<void> draai_hulpprogramma(const fs::path& programma, const std::vector<std::string>& argumenten,
                                    std::chrono::milliseconds limiet);

// The run of the scheduled task ("--herinneringen"): shows the reminders that
// are due, in the interface language, and returns.
void herinneringen_modus();
