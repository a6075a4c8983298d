#pragma once
// The shared pieces of every window (Windows build only): window classes,
// fonts for a DPI, child controls and menu items with texts by key, the
// read-only text-field subclass, window texts, the open and save dialogs, the
// shell's "open", and the clipboard.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "kern/win_eigenaars.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/thema.h"

// The window's DPI (GetDpiForWindow; 96 when it reports 0 or less).
int venster_dpi(HWND venster);

// Registers one of the program's window classes with the arrow cursor; a
// class that exists already is fine. A Venster is redrawn whole when its size
// changes and has the program's icon; a Dialoog neither.
enum class Klassesoort { Venster, Dialoog };
void registreer_klasse(const wchar_t* naam, WNDPROC procedure, Klassesoort soort);

// A font by the program's one rule: "Segoe UI" (or the icon face) at the
// height for the points and DPI, weight 400 or 600, ClearType.
Lettertypehandle maak_lettertype(int punten, int dpi, int gewicht, const wchar_t* gezicht = L"Segoe UI");

// The main window's six fonts for one DPI.
struct Lettertypen {
  Lettertypehandle titel;
  Lettertypehandle tekst;
  Lettertypehandle kop;
  Lettertypehandle klein;
  Lettertypehandle kleiner;
  Lettertypehandle pictogram;
};
Lettertypen maak_lettertypen(int dpi);

// CreateWindowExW with WS_CHILD | WS_VISIBLE added, at 0,0 with size 10 x 10
// (the owner's layout moves it), then WM_SETFONT. Null when it failed.
HWND maak_kind(HWND ouder, HFONT lettertype, const wchar_t* klasse, std::string_view tekst, DWORD stijl,
               DWORD ex_stijl, int id);
HWND maak_kind_op(HWND ouder, HFONT lettertype, const wchar_t* klasse, std::string_view tekst, DWORD stijl,
                  DWORD ex_stijl, int x, int y, int breedte, int hoogte, int id);
void verplaats(HWND venster, const Rechthoek& r);

void menu_regel(HMENU menu, UINT id, std::string_view sleutel);
void menu_submenu(HMENU menu, HMENU submenu, std::string_view sleutel);

// Subclass procedure (id 1) for read-only multi-line text fields: Tab,
// Enter and Escape go to the dialog navigation; tabbing in selects nothing.
LRESULT CALLBACK alleen_lezen_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR gegevens);
// Subclass procedure (id 1) for editable multi-line text fields that must
// not hold the keyboard: Tab and Shift+Tab go to the dialog navigation, so
// they leave the field; Enter and Ctrl+Tab stay in it.
LRESULT CALLBACK tab_verlaat_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR gegevens);

// The name and description a screen reader speaks when the control gets
// the focus (MSAA's, which UI Automation reads too), set as oleacc's dynamic
// annotation; where that service is missing (Wine has none) the control
// answers WM_GETOBJECT with its standard object carrying both. An empty
// text leaves the standard one.
void zet_toegankelijk(HWND control, std::string_view naam, std::string_view beschrijving);
// The access key a screen reader names for the control ("Alt+N"), set in
// the same way; for a field whose key sits on the label before it.
void zet_toegankelijke_sneltoets(HWND control, std::string_view sneltoets);

// Gives the window's labelled controls their access keys (see
// met_toegangstoetsen), unique within the window: its push buttons, check
// boxes, radio buttons and group boxes, and every label right before an
// editable field, a list or a combo box, whose key moves the focus to that
// control (the screen reader names the key on the control). A label is made
// without SS_NOPREFIX and with its text through als_letterlijk, so that its
// own ampersands stay visible (one with SS_NOPREFIX is left as it is); OK,
// Cancel and Close keep their texts. Calling it again after controls
// changed keeps the keys already given. A control on its way out (behalve)
// takes no part: its key goes to the controls that stay.
void zet_toegangstoetsen(HWND venster, HWND behalve = nullptr);
// WM_NEXTDLGCTL for the program's windows, which are not dialogs: the
// dialog navigation sends it when a label's access key is pressed. With l
// non-zero the focus goes to the control w, else to the next (w zero) or
// previous control in the Tab order. Answers 0.
LRESULT naar_besturing(HWND venster, WPARAM w, LPARAM l);

// The window's text (unpaired surrogates replaced).
std::string venster_tekst(HWND venster);

// ShellExecuteW "open" of a path or address; true when it started.
bool open_met_shell(std::string_view doel);

bool tekst_naar_klembord(HWND eigenaar, std::string_view tekst);
bool bestand_naar_klembord(HWND eigenaar, std::string_view pad);

// The common open or save dialog (GetOpenFileNameW, GetSaveFileNameW). The
// filter holds pairs of a description and a pattern, each ended by a NUL, the
// whole ended by one more NUL; the first pair is selected. Empty texts are
// left out of the dialog's set-up; vlaggen come on top of OFN_EXPLORER.
struct Bestandsdialoog {
  HWND eigenaar = nullptr;
  bool opslaan = false;
  std::string filter;
  std::string titel;
  std::string startmap;
  std::string voorstel;  // the file name the dialog starts with
  std::string standaardextensie;
  DWORD vlaggen = 0;
};
// The chosen path (unpaired surrogates replaced); none when the user cancels
// or the dialog fails, also for a path longer than the dialog's buffer.
std::optional<std::string> vraag_bestand(const Bestandsdialoog& dialoog);
// The open dialog for any readable document (openfilter()), starting in the
// folder; none when cancelled.
std::optional<std::string> kies_document(HWND eigenaar, const std::string& startmap);
// The save dialog with a proposed name, a filter in the form of
// dialoogfilter (its first pair selected) and the extension added to a name
// without one; none when the user cancels or the dialog fails.
std::optional<std::string> kies_opslagbestand(HWND eigenaar, const std::string& voorstel, const std::string& filter,
                                              const std::string& standaardextensie);

// A rectangle filled with one solid colour.
void vul_rechthoek(HDC dc, const RECT& r, COLORREF kleur);
// WM_ERASEBKGND: fills the client area with one solid colour; answers 1.
LRESULT vul_achtergrond(HWND venster, WPARAM dc, COLORREF kleur);

// The dialog navigation (IsDialogMessage) makes a push button the default
// one while it has the focus, and undoes that only when it moves the focus
// itself. For a window without a default button, when the focus has gone
// to another control by the program's hand: every push button among its
// children that does not hold the focus is an ordinary one again.
void geen_standaardknop(HWND venster);

// WM_NOTIFY for the push buttons of a window: in the dark palette a push
// button's NM_CUSTOMDRAW is answered by drawing it in the palette's colours
// (knopkleuren), with its pressed, hot, disabled and default looks and the
// focus rectangle where the window shows focus, from the erase stage on, so
// that the system never paints a light face first. In the light palette and in
// high contrast the system draws it. None for any other notification.
std::optional<LRESULT> teken_knop(LPARAM melding, const Thema& thema);

// The dark or light title bar (DWMWA_USE_IMMERSIVE_DARK_MODE).
void zet_titelbalk(HWND venster, bool donker);

Rechthoek venster_rechthoek(HWND venster);
// The work area of the monitor the window is on (nearest to it), or of the
// primary monitor for a null window.
Rechthoek werkgebied(HWND venster);
// Moves and sizes a top-level window so that it lies inside its monitor's
// work area.
void houd_binnen_werkgebied(HWND venster);
