#pragma once
// Task dialogs: messages, yes/no questions, command links, the guided tour.
// All dialog functions run on the user-interface thread, block until the
// dialog closes and never fail towards the caller: when the dialog cannot be
// shown the failure goes to the logbook and the call behaves as if the user
// had cancelled.
//
// Windows build: dialogen_win.cpp (TaskDialogIndirect, common controls 6).
// Linux build: dialogen_posix.cpp shows no windows; a dialog answers Cancel.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kern/venster.h"

// Button ids that dialogs return.
inline constexpr std::int32_t KNOP_OK = 1;         // IDOK
inline constexpr std::int32_t KNOP_ANNULEREN = 2;  // IDCANCEL: also Escape, Alt+F4, close box, failure
inline constexpr std::int32_t KNOP_JA = 6;         // IDYES
inline constexpr std::int32_t KNOP_NEE = 7;        // IDNO

// Standard buttons (TASKDIALOG_COMMON_BUTTON_FLAGS).
inline constexpr std::uint32_t GEWOON_OK = 0x1;
inline constexpr std::uint32_t GEWOON_JA = 0x2;
inline constexpr std::uint32_t GEWOON_NEE = 0x4;
inline constexpr std::uint32_t GEWOON_ANNULEREN = 0x8;
inline constexpr std::uint32_t GEWOON_SLUITEN = 0x20;  // returns IDCLOSE (8)

// Main icons.
inline constexpr std::uint16_t PICTOGRAM_GEEN = 0;
inline constexpr std::uint16_t PICTOGRAM_WAARSCHUWING = 0xFFFF;  // TD_WARNING_ICON: also logged by melding
inline constexpr std::uint16_t PICTOGRAM_INFORMATIE = 0xFFFD;    // TD_INFORMATION_ICON

// ---------------------------------------------------------------------------
// Task dialogs

// One dialog for toon_dialoog. Custom button ids are 1000 and above.
struct Dialoog {
  // (text, id) in display order; as command links the text is the title, a
  // line feed and a one-line explanation.
  std::vector<std::pair<std::string, std::int32_t>> knoppen;
  std::string titel;  // window title
  std::string kop;    // main instruction
  std::string tekst;  // content, may hold line feeds
  std::optional<std::string> voetregel;
  std::int32_t standaardknop = 0;    // 0: the first button
  std::uint32_t gewone_knoppen = 0;  // GEWOON_* bits
  std::uint16_t pictogram = PICTOGRAM_GEEN;
  bool opdrachtknoppen = false;  // show knoppen as command links
};

// Shows the dialog modally and returns the id of the button that closed it;
// KNOP_ANNULEREN for Escape or the close box, and when it cannot be shown
// (then the logbook gets "TaskDialog lukte niet (0x...).").
std::int32_t toon_dialoog(Venster eigenaar, const Dialoog& dialoog);
// The same, but none when the dialog could not be shown.
std::optional<std::int32_t> toon_dialoog_zo_mogelijk(Venster eigenaar, const Dialoog& dialoog);
// Yes/No question titled with the program's name; true only for Yes.
bool vraag(Venster eigenaar, const std::string& kop, const std::string& tekst, bool standaard_ja);
// A message with one OK button. With PICTOGRAM_WAARSCHUWING the logbook also
// gets "Melding: {kop} | {tekst}" (line feeds as spaces).
void melding(Venster eigenaar, const std::string& kop, const std::string& tekst, std::uint16_t pictogram);
// The guided tour of five pages; stores nothing itself.
void rondleiding(Venster eigenaar);

// --- The portable parts, also used by the tests.

// What a Dialoog becomes for TaskDialogIndirect: flags and zero-terminated
// UTF-16 texts (u16string::c_str()). Fields that are absent are not set.
struct DialoogInstelling {
  std::uint32_t vlaggen = 0;  // TDF_* bits
  std::uint32_t gewone_knoppen = 0;
  std::u16string titel, kop, tekst;
  std::optional<std::uint16_t> pictogram;
  std::vector<std::pair<std::int32_t, std::u16string>> knoppen;  // (id, text)
  std::int32_t standaardknop = 0;
  std::optional<std::u16string> voetregel;
};
// The buttons' texts (knoppen, in order) as shown, each with an access key
// unique in the dialog that avoids the keys of its standard buttons; a
// command link has its key in its first line.
std::vector<std::string> knoppen_met_toegangstoetsen(const Dialoog& dialoog);
DialoogInstelling maak_dialooginstelling(const Dialoog& dialoog);

inline constexpr std::uint32_t TDF_ANNULEERBAAR = 0x0008;      // TDF_ALLOW_DIALOG_CANCELLATION
inline constexpr std::uint32_t TDF_OPDRACHTKNOPPEN = 0x0010;   // TDF_USE_COMMAND_LINKS
inline constexpr std::uint32_t TDF_BIJ_EIGENAAR = 0x1000;      // TDF_POSITION_RELATIVE_TO_WINDOW

// "0x" and the 32-bit value in lower-case hexadecimal ("0x80004005").
std::string hresult_tekst(std::int32_t hresult);
// The dialogs behind vraag and melding.
Dialoog vraag_dialoog(const std::string& kop, const std::string& tekst, bool standaard_ja);
Dialoog melding_dialoog(const std::string& kop, const std::string& tekst, std::uint16_t pictogram);
// The logbook line of a message, none when the icon is not the warning.
std::optional<std::string> melding_logregel(const std::string& kop, const std::string& tekst, std::uint16_t pictogram);

inline constexpr int RONDLEIDING_PAGINAS = 5;
inline constexpr std::int32_t KNOP_VORIGE = 1000;
inline constexpr std::int32_t KNOP_VOLGENDE = 1001;
inline constexpr std::int32_t KNOP_SLUITEN = 1002;
// Page n (1 to 5) of the tour, texts in the current language.
Dialoog rondleiding_pagina(int pagina);
// The page after pressing knop on a page; 0 ends the tour.
int rondleiding_volgende(int pagina, std::int32_t knop);
// The tour with its own way of showing a page (rondleiding uses toon_dialoog).
void rondleiding_met(Venster eigenaar, const std::function<std::int32_t(Venster, const Dialoog&)>& toon);
