#pragma once
// "Write a reply": the kind of letter and the user's wishes are asked, the
// local language model (when it is there) or the skeleton writes a first
// version, and the letter window shows it for editing, saving, printing,
// copying and mailing.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/regels.h"

// The letter window's commands; Close is the dialog manager's cancel (IDCANCEL).
enum SchrijfOpdracht : std::uint32_t {
  BriefBewaren = 101,
  BriefAfdrukken = 102,
  BriefKopieren = 103,
  BriefMailen = 104,
  BriefSluiten = 2,
};
inline constexpr int SCHRIJFVAK_ID = 10;

// The state of the open letter window (handles as opaque pointers; the
// window owns its fonts, brush and keys, the state only names them).
struct Schrijfvenster {
  std::vector<Venster> knoppen;  // Save, Print, Copy, Email, Close
  std::string naam;
  Venster venster = nullptr;
  Venster eigenaar = nullptr;
  Venster kop = nullptr;
  Venster tekstvak = nullptr;
  Venster uitleg = nullptr;
  void* lettertype = nullptr;
  void* kop_lettertype = nullptr;
  void* tekst_lettertype = nullptr;
  void* achtergrond = nullptr;
  Sneltoetsen sneltoetsen = nullptr;
  bool opgeslagen = false;
};

// The reading window's command (Ctrl+B) for its document.
void schrijf_brief(Venster eigenaar, const Document& document);
// A copy of the open letter window's state, or none.
std::optional<Schrijfvenster> schrijfvenster_staat();
// Lays out the open letter window; nothing without one.
void schrijfvenster_schikken();
// Runs one command of the open letter window; nothing for other ids.
void schrijfvenster_opdracht(std::uint32_t id);
// Save as (Ctrl+S) of the open letter window: the chosen path, or none when
// nothing was saved (or no letter window is open).
std::optional<fs::path> bewaar_brief();

// --- The parts that show nothing, also used by the tests.

// The local model as the letter writer uses it; the tests put in their own
// (an empty field restores the program's own). A global setter because the
// window tests reach the letter window only through the hub's commands.
// The question gets the job's cancel flag.
struct Briefmodel {
  bool (*aanwezig)() = nullptr;
  Resultaat<std::string> (*vraag)(const std::string& opdracht, const std::string& brief, int max_tokens,
                                  const std::atomic<bool>* afbreken) = nullptr;
};
void zet_briefmodel(const Briefmodel& model);
const Briefmodel& briefmodel();

// The background job: the model's draft from the prompt and the letter.
Resultaat<std::string> werk_brief_vragen(Voortgang& voortgang, const std::string& opdracht,
                                         const std::string& brief);
// The letter text after the model's job: a usable answer (over 80 bytes once
// trimmed) without "**", else the skeleton; a failure text goes to the logbook.
std::string brief_na_model(const std::string& opzet, const std::optional<Resultaat<std::string>>& uitkomst);
// The first n characters (Unicode scalar values) of the text.
std::string eerste_tekens(std::string_view tekst, std::size_t n);

// The layout of the letter window in pixels for a client area, DPI, the five
// buttons' caption widths and the height the explanation's wrapped text
// needs: heading, explanation, buttons (in as many rows as the width needs),
// edit box.
struct Schrijfindeling {
  Rechthoek kop, uitleg;
  std::vector<Rechthoek> knoppen;
  Rechthoek tekstvak;
};
Schrijfindeling schrijf_indeling(int breedte, int hoogte, int dpi, const std::vector<int>& tekstbreedtes,
                                 int uitleghoogte);

// "{kind's name} - {stem of the document title}".
std::string brief_naam(std::string_view soort, std::string_view titel);
// The name with \ / : * ? " < > | each made a hyphen, followed by ".docx".
std::string veilige_briefnaam(std::string_view naam);
// True for a name ending in ".txt" in any case (a dot that is not its first
// character); such a file is saved as plain text, anything else as Word.
bool is_tekstbestandsnaam(const fs::path& pad);
// The text file's bytes: the UTF-8 byte order mark and CR LF line ends.
std::string brief_als_tekstbestand(std::string_view tekst);
// Writes the letter as text or Word document by the name; the earlier file
// is replaced only once the new one is whole.
Resultaat<void> schrijf_briefbestand(const fs::path& pad, std::string_view naam, std::string_view tekst);
// Writes the letter for mailing: the path of the Word document in the mail
// folder (kern/mail.h).
Resultaat<fs::path> schrijf_mailbrief(std::string_view naam, std::string_view tekst);
