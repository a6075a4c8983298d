// The main window: classes, creation, state, painting, tiles, menus, theme,
// DPI changes, the document hand-over, the start-up sequence and the loop.
#include "vensters/hoofdvenster_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/uitgave.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "taalmodel/motor.h"
#include "vensters/berichten.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/leesvenster.h"

namespace {

// The state of the one main window, seen only by the thread that made it. maak_hoofdvenster fills
// it once the window and its tiles exist, and WM_NCDESTROY empties it. Messages also arrive before
// and after that span, which is why the functions here test it before use.
thread_local std::optional<Hoofdvenster> staat_cel;
// The tile drawn as hovered, or null. tegel_proc sets and clears it, and teken_tegel compares
// against it.
thread_local HWND tegel_onder_muis = nullptr;
// The child that had the focus when the window was last deactivated. It may have been destroyed
// since, so WM_ACTIVATE checks it with IsWindow.
thread_local HWND laatste_focus = nullptr;

// Must equal the id that voer_opstart_uit passes to SetTimer, or the tick is ignored and a
// screenshot run does not end.
constexpr UINT_PTR SCHERMAFBEELDING_TIMER = 1;

// Sits in front of the standard button procedure to add a hand cursor and hover tracking. Mouse
// moves and leaves are still passed on, so that clicking keeps working.
LRESULT CALLBACK tegel_proc(HWND tegel, UINT bericht, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  switch (bericht) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    // teken_tegel fills the whole tile through a buffer, so erasing first would only cause
    // flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEMOVE:
      // Acts only on entering a tile, not on each move. TrackMouseEvent reports a single leave per
      // request, so every entry asks anew.
      if (tegel_onder_muis != tegel) {
        HWND vorige = tegel_onder_muis;
        tegel_onder_muis = tegel;
        // The tile left behind may not have had its WM_MOUSELEAVE yet; it is repainted here to
        // drop its hover look.
        if (vorige) InvalidateRect(vorige, nullptr, FALSE);
        TRACKMOUSEEVENT spoor{};
        spoor.cbSize = sizeof spoor;
        spoor.dwFlags = TME_LEAVE;
        spoor.hwndTrack = tegel;
        TrackMouseEvent(&spoor);
        InvalidateRect(tegel, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      // A leave that arrives after the mouse has entered the other tile must not clear that tile's
      // hover.
      if (tegel_onder_muis == tegel) {
        tegel_onder_muis = nullptr;
        InvalidateRect(tegel, nullptr, FALSE);
      }
      break;
  }
  return DefSubclassProc(tegel, bericht, w, l);
}

// A rounded rectangle with a solid fill and a solid edge of the given width.
void rond_vlak(HDC dc, const RECT& r, int ronding, COLORREF vulling, COLORREF rand, int dikte) {
  // Locals are destroyed in reverse order, so both selections end before the brush and the pen
  // they refer to.
  Kwasthandle kwast(CreateSolidBrush(vulling));
  Penhandle pen(CreatePen(PS_SOLID, dikte, rand));
  Gekozen met_kwast(dc, kwast.get());
  Gekozen met_pen(dc, pen.get());
  RoundRect(dc, r.left, r.top, r.right, r.bottom, ronding, ronding);
}

// Paints the whole inside on dc: for WM_PAINT and, so that a picture of the
// window drawn through messages shows the same, for WM_PRINTCLIENT.
void schilder_op(HWND venster, HDC doel) {
  // Without state there are no fonts or colours to paint with. WM_PAINT can come that early, while
  // the window is being created.
  if (!staat_cel) return;
  const Hoofdvenster& st = *staat_cel;
  const Lettertypen& letters = *st.lettertypen;
  const Thema& t = st.thema;
  RECT c{};
  GetClientRect(venster, &c);
  const int W = c.right, H = c.bottom;
  const int dpi = venster_dpi(venster);
  auto s = [&](int v) { return schaal(v, dpi); };
  // Everything is drawn in the buffer and copied once at the end, so the steps in between are not
  // visible on screen.
  Dubbelbuffer buf(doel, W, H);
  HDC m = buf.dc();
  // The lower bound of 1 keeps the rectangle from being empty when the window has no client area,
  // as when it is minimised.
  vul_rechthoek(m, {0, 0, std::max(1, W), std::max(1, H)}, t.achtergrond);
  const int B = s(140);
  vul_rechthoek(m, {0, 0, W, B}, t.kopband);
  if (t.hoog_contrast) vul_rechthoek(m, {0, B - s(2), W, B}, t.tekst);
  const int grootte = s(64);
  const int x = s(32);
  // Centres the icon in the band: at unscaled sizes (140 - 64) / 2 leaves 38 above and below it.
  const int y = (B - grootte) / 2;
  if (!t.hoog_contrast) {
    // A white plate reaching 6 units beyond the icon on each side, so it has to be drawn before
    // the icon. High contrast leaves it out and keeps to the theme's own colours.
    rond_vlak(m, {x - s(6), y - s(6), x + grootte + s(6), y + grootte + s(6)}, s(22), RGB(255, 255, 255),
              RGB(255, 255, 255), 1);
  }
  // Loaded at the exact scaled size, so DrawIconEx does not stretch it. It is not a shared icon,
  // so the handle has to release it.
  Pictogramhandle pictogram(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, grootte, grootte, 0)));
  if (pictogram) DrawIconEx(m, x, y, pictogram.get(), grootte, grootte, 0, nullptr, DI_NORMAL);
  teken_tekst(m, "Quorvel", {x + grootte + s(20), y - s(6), W - x, y + s(44)}, letters.titel.get(), t.kop_tekst,
              DT_SINGLELINE | DT_NOPREFIX);
  teken_tekst(m, tekst("Ondertitel"), {x + grootte + s(20), y + s(42), W - x, y + s(70)}, letters.tekst.get(),
              t.kop_ondertitel, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  teken_tekst(m, tekst_met("Voetregel", {std::string(VERSIE)}), {x, H - s(44), W - x, H - s(12)},
              letters.kleiner.get(), t.tekst_zacht, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  buf.kopieer(0, 0);
}

void schilder(HWND venster) {
  // Windows keeps sending WM_PAINT until the window's area is validated, so the paint turn is
  // opened even when schilder_op finds no state and draws nothing.
  Schilderbeurt beurt(venster);
  schilder_op(venster, beurt.dc());
}

// Draws one tile completely, for WM_DRAWITEM. The look follows the item's flags and
// tegel_onder_muis, so a change of hover needs only an InvalidateRect.
void teken_tegel(const DRAWITEMSTRUCT& item) {
  if (!staat_cel) return;
  const Hoofdvenster& st = *staat_cel;
  const Lettertypen& letters = *st.lettertypen;
  const Thema& t = st.thema;
  const bool lezen = item.CtlID == OPDRACHT_LEZEN;
  const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
  const int dpi = venster_dpi(item.hwndItem);
  auto s = [&](int v) { return schaal(v, dpi); };
  const bool hover = tegel_onder_muis == item.hwndItem;
  const bool ingedrukt = item.itemState & ODS_SELECTED;
  const bool focus = item.itemState & ODS_FOCUS;
  const bool hc = t.hoog_contrast;

  Dubbelbuffer buf(item.hDC, w, h);
  HDC m = buf.dc();
  vul_rechthoek(m, {0, 0, std::max(1, w), std::max(1, h)}, t.achtergrond);

  // The edge is 4 units wide with focus, 2 on hover and 1 otherwise. Adding 48, half of 96, rounds
  // to the nearest pixel: hover at 144 dpi gives (288 + 48) / 96 = 3.
  const int k = focus ? 4 : hover ? 2 : 1;
  const int dikte = std::max(1, (dpi * k + 48) / 96);
  // Half the edge width, because a pen is centred on its outline and would otherwise fall partly
  // outside the tile. Focus at 96 dpi gives an edge of 432 / 96 = 4 and an inset of 432 / 192 = 2.
  const int inzet = (dpi * k + 48) / 192;
  // Pressed goes before hover for the fill, and focus before hover for the edge, so a focused tile
  // keeps its focus edge under the mouse.
  rond_vlak(m, {inzet, inzet, w - inzet, h - inzet}, s(18),
            ingedrukt ? t.tegel_ingedrukt : hover ? t.tegel_hover : t.tegel,
            focus ? t.focusrand : hover ? t.accent : t.tegel_rand, dikte);

  COLORREF glyph = t.accent, titel = t.tekst, uitleg = t.tekst_zacht;
  // In high contrast a hovered or pressed tile takes the system's highlight text colour for all
  // three texts; at rest the glyph uses the plain text colour instead of the accent.
  if (hc && (hover || ingedrukt)) {
    glyph = titel = uitleg = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else if (hc) {
    glyph = t.tekst;
  }
  const int p = s(24);
  const std::string teken = lezen ? "\xEE\xA2\xA5" : "\xEE\xA7\x95";  // U+E8A5, U+E9D5
  teken_tekst(m, teken, {p, p, p + s(48), p + s(44)}, letters.pictogram.get(), glyph, DT_SINGLELINE | DT_NOPREFIX);

  COLORREF badge = hc ? t.tekst : t.accent;
  // The rounding equals the height of 28, which makes the ends of the label half circles.
  rond_vlak(m, {w - p - s(110), p, w - p, p + s(28)}, s(28), badge, badge, 1);
  teken_tekst(m, tekst("NieuwLabel"), {w - p - s(110), p, w - p, p + s(28)}, letters.kleiner.get(),
              (!t.donker && !hc) ? RGB(255, 255, 255) : t.achtergrond,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  // The title is the one text here without DT_NOPREFIX: its ampersand marks the Alt letter that
  // tegel_voor_toets looks for. Windows sets ODS_NOACCEL while underlines are to stay hidden, and
  // DT_HIDEPREFIX then leaves the line out.
  UINT titelvlaggen = DT_SINGLELINE | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
  teken_tekst(m, tekst(lezen ? "TegelLezen" : "TegelControleren"), {p, p + s(56), w - p, p + s(90)},
              letters.kop.get(), titel, titelvlaggen);
  teken_tekst(m, tekst(lezen ? "TegelLezenOver" : "TegelControlerenOver"), {p, p + s(94), w - p, h - s(12)},
              letters.klein.get(), uitleg, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
  buf.kopieer(item.rcItem.left, item.rcItem.top);
}

// The option of this run goes before the saved setting until vergeet_themaoptie clears it.
std::string themawaarde_nu() {
  std::optional<std::string> optie = staat_cel ? staat_cel->startopties.thema : std::nullopt;
  return themawaarde(optie, lees_instelling(INSTELLING_THEMA));
}

void open_document_na_overdracht(const COPYDATASTRUCT* gegevens) {
  // dwData tells a document hand-over from other uses of WM_COPYDATA; anything else is ignored.
  if (!gegevens || gegevens->dwData != DOCUMENT_OVERDRACHT || !gegevens->lpData) return;
  // cbData counts bytes and a UTF-16 unit takes two, so 10 bytes give 5 units. The length comes
  // from this count, not from a terminating zero.
  std::u16string_view pad(static_cast<const char16_t*>(gegevens->lpData), gegevens->cbData / 2);
  HWND eigenaar = staat_cel ? staat_cel->venster : nullptr;
  open_document_van_buiten(eigenaar, utf8::uit_utf16(pad));
}

}  // namespace

// Returns a copy, so changing it does not change the window. The copy shares ownership of the
// fonts and the shortcut table, which therefore outlive a DPI change or the closing of the window
// for as long as a caller holds it. Empty means there is no main window.
std::optional<Hoofdvenster> hoofdvenster_staat() { return staat_cel; }

void open_document_van_buiten(HWND eigenaar, const std::string& pad) { open_in_leesvenster(eigenaar, pad); }

void teken_tekst(HDC dc, std::string_view t, RECT r, HFONT lettertype, COLORREF kleur, UINT vlaggen) {
  std::wstring w = breed(t);
  Gekozen letter(dc, lettertype);
  // The colour and the transparent mode stay set on the dc after the call; each call sets both
  // again and so does not depend on the one before.
  SetTextColor(dc, kleur);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, vlaggen);
}

// The layout depends on the client width and the DPI, so it has to run again after a change of
// either. The tiles are created at a provisional 10 by 10 and get their real places here.
void tegels_schikken() {
  if (!staat_cel) return;
  RECT c{};
  GetClientRect(staat_cel->venster, &c);
  Tegelplaatsen p = tegels_indelen(c.right - c.left, venster_dpi(staat_cel->venster));
  verplaats(staat_cel->tegels[0], p.lezen);
  verplaats(staat_cel->tegels[1], p.controleren);
}

// Brings the marks in line with the current language and the settings. They sit on the menu bar
// itself, so a newly built bar needs this call again.
void zet_menuvinkjes() {
  if (!staat_cel) return;
  HMENU menu = GetMenu(staat_cel->venster);
  if (!menu) return;
  // CheckMenuRadioItem clears the other items between the first and last id, so the ids of one
  // choice must stay consecutive: 200 to 201 here, 210 to 212 for the theme.
  CheckMenuRadioItem(menu, OPDRACHT_NEDERLANDS, OPDRACHT_ENGELS, taal_engels() ? OPDRACHT_ENGELS : OPDRACHT_NEDERLANDS,
                     MF_BYCOMMAND);
  // Read from the setting and not from the theme in use, so a theme given as an option does not
  // move the mark. An absent or unknown value marks the automatic choice.
  auto thema = lees_instelling(INSTELLING_THEMA);
  UINT gekozen = thema == "donker"  ? OPDRACHT_THEMA_DONKER
                 : thema == "licht" ? OPDRACHT_THEMA_LICHT
                                    : OPDRACHT_THEMA_AUTO;
  CheckMenuRadioItem(menu, OPDRACHT_THEMA_AUTO, OPDRACHT_THEMA_DONKER, gekozen, MF_BYCOMMAND);
  // An absent setting counts as on.
  auto vinkje = [](std::string_view sleutel) { return lees_ja_nee(sleutel, true) ? MF_CHECKED : MF_UNCHECKED; };
  CheckMenuItem(menu, OPDRACHT_UPDATES_BIJ_START, MF_BYCOMMAND | vinkje(INSTELLING_UPDATES_BIJ_START));
  CheckMenuItem(menu, OPDRACHT_POST_AAN, MF_BYCOMMAND | vinkje(INSTELLING_MIJN_POST));
}

// Builds the whole menu bar in the current language and replaces the old one, so calling it again
// after a change of language renews the menus, the tile names and the painted texts together.
void maak_menus() {
  if (!staat_cel) return;
  HWND venster = staat_cel->venster;
  HMENU balk = CreateMenu();
  HMENU bestand = CreatePopupMenu();
  menu_regel(bestand, OPDRACHT_POST, "MenuPost");
  menu_regel(bestand, OPDRACHT_HERINNERINGEN, "MenuHerinneringen");
  AppendMenuW(bestand, MF_SEPARATOR, 0, nullptr);
  menu_regel(bestand, OPDRACHT_AFSLUITEN, "MenuAfsluiten");
  menu_submenu(balk, bestand, "MenuBestand");

  HMENU instellingen = CreatePopupMenu();
  HMENU taal = CreatePopupMenu();
  menu_regel(taal, OPDRACHT_NEDERLANDS, "MenuNederlands");
  menu_regel(taal, OPDRACHT_ENGELS, "MenuEngels");
  menu_submenu(instellingen, taal, "MenuTaal");
  HMENU weergave = CreatePopupMenu();
  menu_regel(weergave, OPDRACHT_THEMA_AUTO, "MenuThemaAuto");
  menu_regel(weergave, OPDRACHT_THEMA_LICHT, "MenuThemaLicht");
  menu_regel(weergave, OPDRACHT_THEMA_DONKER, "MenuThemaDonker");
  menu_submenu(instellingen, weergave, "MenuWeergave");
  AppendMenuW(instellingen, MF_SEPARATOR, 0, nullptr);
  menu_regel(instellingen, OPDRACHT_GEGEVENS, "MenuGegevens");
  menu_regel(instellingen, OPDRACHT_HANDTEKENING, "MenuHandtekening");
  menu_regel(instellingen, OPDRACHT_APPARATEN, "MenuApparaten");
  menu_regel(instellingen, OPDRACHT_POST_AAN, "MenuPostAan");
  menu_regel(instellingen, OPDRACHT_TAALMODEL, "MenuTaalmodel");
  menu_regel(instellingen, OPDRACHT_UPDATES_BIJ_START, "MenuUpdatesBijStart");
  menu_submenu(balk, instellingen, "MenuInstellingen");

  HMENU hulp = CreatePopupMenu();
  menu_regel(hulp, OPDRACHT_HANDLEIDING, "MenuHandleiding");
  menu_regel(hulp, OPDRACHT_SNELTOETSEN, "MenuSneltoetsen");
  menu_regel(hulp, OPDRACHT_RONDLEIDING, "MenuRondleiding");
  menu_regel(hulp, OPDRACHT_WIJZIGINGEN, "MenuWijzigingen");
  menu_regel(hulp, OPDRACHT_PRIVACY, "MenuPrivacy");
  AppendMenuW(hulp, MF_SEPARATOR, 0, nullptr);
  menu_regel(hulp, OPDRACHT_MAIL, "MenuMail");
  menu_regel(hulp, OPDRACHT_LOGBOEK_MAILEN, "MenuLogboekMailen");
  menu_regel(hulp, OPDRACHT_LOGBOEK, "MenuLogboek");
  AppendMenuW(hulp, MF_SEPARATOR, 0, nullptr);
  menu_regel(hulp, OPDRACHT_UPDATES_NU, "MenuUpdatesNu");
  menu_regel(hulp, OPDRACHT_OVER, "MenuOver");
  menu_submenu(balk, hulp, "MenuHelp");

  // SetMenu does not destroy the bar it replaces. On the first call there is no old bar and the
  // handle is null.
  Menuhandle oud(GetMenu(venster));  // no longer the window's once the new bar is set
  SetMenu(venster, balk);

  // teken_tegel draws its own texts and not this one; the window text is what a screen reader
  // takes as the button's name, here the title followed by the explanation.
  SetWindowTextW(staat_cel->tegels[0], breed(tekst("TegelLezen") + ". " + tekst("TegelLezenOver")).c_str());
  SetWindowTextW(staat_cel->tegels[1],
                 breed(tekst("TegelControleren") + ". " + tekst("TegelControlerenOver")).c_str());
  InvalidateRect(venster, nullptr, TRUE);
  zet_menuvinkjes();
}

void thema_vernieuwen() {
  if (!staat_cel) return;
  // The new palette has to be in the state before the repaints, because the drawing code reads its
  // colours from there.
  staat_cel->thema = bepaal_thema(themawaarde_nu());
  zet_titelbalk(staat_cel->venster, staat_cel->thema.donker);
  InvalidateRect(staat_cel->venster, nullptr, TRUE);
  // The parent clips its children, so invalidating the main window does not repaint the tiles.
  for (HWND tegel : staat_cel->tegels) InvalidateRect(tegel, nullptr, TRUE);
}

// Lets the saved theme take over for the rest of the run. It repaints nothing itself; the new look
// appears at the next thema_vernieuwen.
void vergeet_themaoptie() {
  if (staat_cel) staat_cel->startopties.thema.reset();
}

void toon_hulpdocument(std::string_view titelsleutel, std::string_view t) {
  HWND eigenaar = staat_cel ? staat_cel->venster : nullptr;
  toon_tekstvenster(eigenaar, tekst(titelsleutel), t);
}

void toon_logboek() { toon_hulpdocument("LogboekTitel", logboek_tekst()); }

void mail_aan_maker(std::string_view onderwerp, std::string_view t) {
  mail_aan_maker_op(maker_mailadres(), onderwerp, t);
}

// Takes the address as an argument, so the path without an address can be followed regardless of
// what maker_mailadres returns.
void mail_aan_maker_op(const std::optional<std::string>& adres, std::string_view onderwerp, std::string_view t) {
  HWND eigenaar = staat_cel ? staat_cel->venster : nullptr;
  if (!adres) {
    melding(eigenaar, tekst("MailGeenAdres"), tekst("MailGeenAdresTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  // Success means that the link was handed to the mail program, not that a mail was sent. On
  // failure the message shows the address, so the user can still write by hand.
  if (open_met_shell(mailto_link(*adres, onderwerp, maker_mailtekst(t)))) {
    logboek_regel("Mail aan de maker doorgegeven aan het mailprogramma.");
    return;
  }
  melding(eigenaar, tekst("GeenMailprogramma"), tekst_met("GeenMailprogrammaTekst", {*adres}),
          PICTOGRAM_WAARSCHUWING);
}

HWND maak_hoofdvenster(const Startopties& opties) {
  // The source looks at the state at the moment it is asked, so it follows a change of theme and
  // gives nothing once the window is gone.
  meld_themabron([]() -> std::optional<Thema> {
    if (staat_cel) return staat_cel->thema;
    return std::nullopt;
  });
  INITCOMMONCONTROLSEX cc{sizeof cc, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&cc);
  HINSTANCE instantie = GetModuleHandleW(nullptr);
  registreer_tekstklasse();
  registreer_klasse(L"QuorvelHoofdvenster", hoofdvenster_proc, Klassesoort::Venster);

  // hoofdvenster_proc already receives messages during this call, while staat_cel is still empty.
  HWND venster = CreateWindowExW(0, L"QuorvelHoofdvenster", L"Quorvel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 1100, 720, nullptr, nullptr, instantie, nullptr);
  if (!venster) {
    logboek_regel("Het hoofdvenster kon niet worden gemaakt.");
    return nullptr;
  }
  // Filled as a local and stored in one go below, so messages sent while the tiles are made do not
  // meet a half-filled state.
  Hoofdvenster st;
  st.startopties = opties;
  st.venster = venster;
  const std::string thema = themawaarde(opties.thema, lees_instelling(INSTELLING_THEMA));
  st.thema = bepaal_thema(thema);
  zet_titelbalk(venster, st.thema.donker);
  for (int i = 0; i < 2; ++i) {
    // Only the first tile starts a group, which puts both in the same one: the arrow keys move
    // between them.
    DWORD stijl = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | (i == 0 ? WS_GROUP : 0);
    // The control id is the command id, so a click arrives as WM_COMMAND with 11 or 12, the same
    // as from the keyboard.
    st.tegels[i] = CreateWindowExW(0, L"BUTTON", L"", stijl, 0, 0, 10, 10, venster,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(OPDRACHT_LEZEN + i)), instantie,
                                   nullptr);
    if (st.tegels[i]) SetWindowSubclass(st.tegels[i], tegel_proc, 1, 0);
  }
  ACCEL f1{FVIRTKEY, VK_F1, OPDRACHT_HANDLEIDING};
  st.sneltoetsen = std::make_shared<const Sneltoetsentabel>(CreateAcceleratorTableW(&f1, 1));
  st.lettertypen = std::make_shared<const Lettertypen>(maak_lettertypen(venster_dpi(venster)));
  // Has to come before maak_menus, which returns at once without state. From here on the copy in
  // staat_cel counts, and changes to st no longer have any effect.
  staat_cel = st;
  maak_menus();

  if (opties.schermafbeelding) {
    const int dpi = venster_dpi(venster);
    // A fixed place and a size scaled only by the DPI keep the picture independent of where
    // Windows would put the window.
    SetWindowPos(venster, nullptr, 40, 40, schaal(1100, dpi), schaal(720, dpi), SWP_NOZORDER);
    ShowWindow(venster, SW_SHOWNORMAL);
  } else {
    ShowWindow(venster, SW_MAXIMIZE);
  }
  UpdateWindow(venster);
  if (staat_cel->tegels[0]) SetFocus(staat_cel->tegels[0]);
  // Posted and not sent, so the start-up sequence with its dialogs begins only when the message
  // loop is running and this function has returned.
  PostMessageW(venster, WM_OPSTART, 0, 0);
  logboek_regel("Quorvel " + std::string(VERSIE) + " gestart (taal " + (taal_engels() ? "en" : "nl") + ", thema " +
                thema + ", " + windows_versie() + ").");
  return venster;
}

// Handles the messages of the main window. Many can arrive while staat_cel is empty, so each case
// that needs the state tests it or calls a function that does.
LRESULT CALLBACK hoofdvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_DESTROY:
      // The model engine is stopped while the window's state still exists; that state goes later,
      // at WM_NCDESTROY. The posted 0 becomes the program's exit code.
      stop_motor();
      logboek_regel("Quorvel afgesloten.");
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // The last message, after the tiles are gone: from here on there is no
      // main window, and the palette and the keys follow the settings again.
      // The fonts and the keys go with the state.
      if (staat_cel && staat_cel->venster == venster) {
        staat_cel.reset();
        tegel_onder_muis = nullptr;
        laatste_focus = nullptr;
      }
      break;
    case WM_SIZE:
      tegels_schikken();
      InvalidateRect(venster, nullptr, FALSE);
      return 0;
    case WM_ACTIVATE:
      // Remembers the focused child on deactivation and puts the focus back on return. The default
      // handling would give the focus to the window itself, and a keyboard user would lose their
      // place.
      if (LOWORD(w) != WA_INACTIVE) {
        if (laatste_focus && IsWindow(laatste_focus)) {
          SetFocus(laatste_focus);
        } else if (staat_cel && staat_cel->tegels[0]) {
          SetFocus(staat_cel->tegels[0]);
        }
      } else {
        HWND focus = GetFocus();
        if (focus && IsChild(venster, focus)) laatste_focus = focus;
      }
      return 0;
    case WM_PAINT:
      schilder(venster);
      return 0;
    case WM_PRINTCLIENT:
      schilder_op(venster, reinterpret_cast<HDC>(w));
      return 0;
    case WM_CLOSE: {
      // Demo and screenshot runs close without a question, as nobody may be there to answer it.
      bool zonder_vraag = staat_cel && (staat_cel->startopties.demo || staat_cel->startopties.schermafbeelding);
      // Returning without DestroyWindow is what keeps the window open when the user says no.
      if (!zonder_vraag && !vraag(venster, tekst("AfsluitenVraag"), tekst("AfsluitenVraagTekst"), true)) return 0;
      DestroyWindow(venster);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, because schilder_op fills the whole client area itself.
      return 1;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      // The system's colours or contrast mode may have changed, so the palette is worked out
      // again. The message then still goes to the default handling.
      thema_vernieuwen();
      return DefWindowProcW(venster, bericht, w, l);
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      const int dpi = venster_dpi(venster);
      info->ptMinTrackSize = {schaal(420, dpi), schaal(520, dpi)};
      return 0;
    }
    case WM_DRAWITEM:
      if (staat_cel) teken_tegel(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return 1;
    case WM_COPYDATA:
      // The sender's data is valid only during this message, so the path is converted to a string
      // of its own before the document opens.
      open_document_na_overdracht(reinterpret_cast<const COPYDATASTRUCT*>(l));
      return TRUE;
    case WM_COMMAND:
      // Menu items, shortcuts and tiles all end up here; the low word carries the command id for
      // each of them.
      hoofdvenster_opdracht(venster, LOWORD(w));
      return 0;
    case WM_TIMER:
      if (w != SCHERMAFBEELDING_TIMER) break;
      // A timer repeats until it is killed, so it is stopped before the picture is written.
      KillTimer(venster, SCHERMAFBEELDING_TIMER);
      if (staat_cel && staat_cel->startopties.schermafbeelding && staat_cel->startopties.schrijf_schermafbeelding) {
        auto uitkomst =
            staat_cel->startopties.schrijf_schermafbeelding(venster, pad(*staat_cel->startopties.schermafbeelding));
        if (!uitkomst) logboek_regel("Schermafbeelding: " + uitkomst.error());
      }
      // Also reached when writing failed or no writer was given, so a screenshot run ends either
      // way, and without the question of WM_CLOSE.
      DestroyWindow(venster);
      return 0;
    case WM_DPICHANGED: {
      const RECT* r = reinterpret_cast<const RECT*>(l);
      // Windows suggests this rectangle for the new DPI; using it keeps the window the same
      // apparent size on the other screen.
      SetWindowPos(venster, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (staat_cel) {
        // Fonts have a fixed pixel size and must be made anew for the new DPI, before the repaint
        // below. The old set goes when its last holder lets go.
        staat_cel->lettertypen = std::make_shared<const Lettertypen>(maak_lettertypen(venster_dpi(venster)));
      }
      tegels_schikken();
      InvalidateRect(venster, nullptr, TRUE);
      return 0;
    }
    case WM_OPSTART:
      voer_opstart_uit(venster);
      return 0;
    case WM_UPDATE_UITSLAG:
      // The outcome of the update check comes back as a message, so it is handled on the window's
      // own thread.
      verwerk_update_uitslag(venster, w, l);
      return 0;
  }
  return DefWindowProcW(venster, bericht, w, l);
}
