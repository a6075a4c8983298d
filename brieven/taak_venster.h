#pragma once
// "What do I need to do?" for the letter in the reading window: a short
// summary by the local language model (when it is there) above the details
// found in the text, and a list of actions: read it all, copy an amount,
// account, reference, date or phone number, make a reminder for a deadline,
// or put an appointment in the calendar. Also the reminder step for a letter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brieven/afspraken.h"
#include "brieven/taken.h"
#include "documenten/document.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

// What "What do I need to do?" made: the full text, for a text window.
struct Taaktekst {
  std::string titel;
  std::string tekst;
};

// The reading window's command (Ctrl+T) for the letter shown: the full text
// for the caller to show in a text window, or none when the user cancelled
// the list of actions (the caller then gives the focus back).
std::optional<Taaktekst> wat_moet_ik_doen(Venster eigenaar, const Document& brief);
// The reminder form for a letter: its date from the deadline when that reads
// as a date, its text from the first amount, else from the letter's name.
void herinnering_voor_brief(Venster eigenaar, const std::string& titel, const std::vector<std::string>& bedragen,
                            const std::optional<std::string>& termijn);
// The reading window's reminder command (Ctrl+R) for the document shown.
void herinnering_voor_document(Venster eigenaar, const Document& brief);

// --- The parts that show nothing, also used by the tests.

// The model's answer without "**" and without "*" and "#" (and the white
// space after them) at the start of a line; lines joined with CR LF.
std::string schoon_samenvatting(std::string_view antwoord);
// The summary from the job's outcome: none (cancelled or failed inside) gives
// "TaakZonderModel"; a failure text "TaakModelFout".
std::string samenvatting_uit(const std::optional<Resultaat<std::string>>& uitkomst);
// The full text: summary, details and the word of caution.
std::string taak_volledige_tekst(const std::string& samenvatting, const TaakGegevens& g);
// The entries of the action list in order: read, copies, reminders, appointments.
std::vector<std::string> taak_acties(const TaakGegevens& g, const std::vector<Afspraak>& afspraken);

// The platform seam: the text on the clipboard; false when it could not.
bool kopieer_naar_klembord(Venster eigenaar, std::string_view tekst);
