#pragma once
// Sending a file by mail. Simple MAPI (mapi32.dll from the system folder,
// loaded at run time) opens the mail program's compose window with the file
// attached. When MAPI is missing or fails, the file goes to the clipboard, a
// "mailto:" link opens a new mail with the subject, and a message tells the
// user to paste the attachment.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "kern/bestand.h"

// Failure numbers of mapi_mail besides MAPI's own return codes.
inline constexpr std::uint32_t MAPI_GEEN_BIBLIOTHEEK = 1;
inline constexpr std::uint32_t MAPI_GEEN_FUNCTIE = 2;

using MapiUitkomst = std::expected<void, std::uint32_t>;

// Opens the compose window (modal to eigenaar, an HWND or nullptr) with the
// file attached. Success also when the user closed the window unsent.
MapiUitkomst mapi_mail(void* eigenaar, const fs::path& bestand, std::string_view onderwerp,
                       std::optional<std::string_view> ontvanger, std::string_view tekst);
// The same through the given mapi32.dll.
MapiUitkomst mapi_mail_via(const fs::path& bibliotheek, void* eigenaar, const fs::path& bestand,
                           std::string_view onderwerp, std::optional<std::string_view> ontvanger,
                           std::string_view tekst);
// mapi32.dll in the system folder (empty in the Linux build).
fs::path mapi_bibliotheek();
// The library mapi_mail and mail_bestand load: by default the system's; the
// tests put a stand-in of their own here by its full path (empty: the
// system's again). Global, as the window tests reach mailing only through the
// letter and reading windows, floors above (mapi_mail_via and mail_bestand_via
// take the library as a parameter).
void zet_mapi_bibliotheek(const fs::path& bibliotheek);

// What the fallback needs of the window module; it fills these in at start-up.
// Without a clipboard helper the clipboard counts as failed; without a
// message helper the task dialog of kern/dialogen.h shows the message.
struct MailVensterhulp {
  // Puts the file on the clipboard as a file; false when that failed.
  bool (*bestand_naar_klembord)(void* eigenaar, const fs::path& bestand) = nullptr;
  // Opens an address with the shell; the result is not looked at.
  void (*open_met_shell)(void* eigenaar, std::string_view adres) = nullptr;
  // A message with a heading and a text; waarschuwing: the warning icon
  // (which also logs it), else the information icon.
  void (*melding)(void* eigenaar, std::string_view kop, std::string_view tekst, bool waarschuwing) = nullptr;
};
// Global, as it inverts a layering need: kern/ sits below the window kit whose
// clipboard, shell and messages the fallback uses.
void zet_mail_vensterhulp(const MailVensterhulp& hulp);

// Mails the file without recipient and body, falling back to the clipboard;
// shows its own messages. True when MAPI took the file (the call returns once
// the mail program has it), so that a copy made for mailing may go; false
// when the user still needs the file (the fallback) or nothing worked.
bool mail_bestand(void* eigenaar, const fs::path& bestand, std::string_view onderwerp);
// The same through the given mapi32.dll.
bool mail_bestand_via(const fs::path& bibliotheek, void* eigenaar, const fs::path& bestand,
                      std::string_view onderwerp);

// "mailto:?subject=" with the subject percent-encoded byte by byte.
std::string mail_link(std::string_view onderwerp);

// The folder of copies made for mailing and of calendar files handed to the
// calendar program: "Quorvel/mail" in the temporary folder, a folder of its
// own beside the data folder that takes the temporary folder's place when
// APPDATA is not set.
fs::path mailmap();
// At start-up: removes from the mail folder the copies left there (files
// ending in .docx, .pdf, .txt or .ics) last written more than a day before
// nu. Nothing else is touched, and nothing at all when the mail folder is the
// data folder.
void ruim_mailmap_op(fs::file_time_type nu = fs::file_time_type::clock::now());
