#pragma once
// The main window's state and operations (Windows build only), for the
// message loop, the commands and the other windows.

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vensters/delen/tekstvenster_win.h"
#include "vensters/delen/thema.h"
#include "vensters/delen/win.h"
#include "vensters/hoofdvenster.h"

struct Hoofdvenster {
  Startopties startopties;
  Thema thema;
  HWND venster = nullptr;
  std::array<HWND, 2> tegels{};  // ids 11 and 12
  // Shared by every copy of the state: a copy's fonts and keys stay valid
  // for as long as it lives, and the last one deletes them.
  std::shared_ptr<const Lettertypen> lettertypen;
  std::shared_ptr<const Sneltoetsentabel> sneltoetsen;  // F1: command 300
};

// A copy of the state; none before the main window exists and once it is
// gone.
std::optional<Hoofdvenster> hoofdvenster_staat();
// Creates and shows the main window and posts it WM_OPSTART; null on failure.
HWND maak_hoofdvenster(const Startopties& opties);
LRESULT CALLBACK hoofdvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l);

void maak_menus();
void zet_menuvinkjes();
void thema_vernieuwen();
void tegels_schikken();
// Forgets the "--thema" of this run, so that the setting decides.
void vergeet_themaoptie();
void teken_tekst(HDC dc, std::string_view tekst, RECT r, HFONT lettertype, COLORREF kleur, UINT vlaggen);
void toon_hulpdocument(std::string_view titelsleutel, std::string_view tekst);
void toon_logboek();
// A new mail to the maker's address of this release; where it has none, a
// message says so.
void mail_aan_maker(std::string_view onderwerp, std::string_view tekst);
// The same to the given address (none: the message); the tests give one.
void mail_aan_maker_op(const std::optional<std::string>& adres, std::string_view onderwerp, std::string_view tekst);

// One message of the program's loop: screen-reader keys, accelerators, the
// tiles' Enter and Alt keys, and the dialog navigation of the open windows.
void verwerk_bericht(MSG& m);

// The command handler of the tiles and menus.
void hoofdvenster_opdracht(HWND venster, std::uint16_t id);
// File > My post: the My post window, then the letter chosen there in the
// reading window.
void open_mijn_post(HWND eigenaar);

// The start-up sequence (WM_OPSTART) and the outcome of the update check
// (WM_UPDATE_UITSLAG; lParam owns the boxed outcome).
void voer_opstart_uit(HWND venster);
void verwerk_update_uitslag(HWND venster, WPARAM handmatig, LPARAM uitkomst);

// Opens a document named on the command line or handed over by a second
// start, in the reading window.
void open_document_van_buiten(HWND eigenaar, const std::string& pad);
