#include "vensters/delen/win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dwmapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

int venster_dpi(HWND venster) { return geldige_dpi(venster ? static_cast<int>(GetDpiForWindow(venster)) : 96); }

void registreer_klasse(const wchar_t* naam, WNDPROC procedure, Klassesoort soort) {
  WNDCLASSEXW klasse{};
  klasse.cbSize = sizeof klasse;
  klasse.lpfnWndProc = procedure;
  klasse.hInstance = GetModuleHandleW(nullptr);
  klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  klasse.lpszClassName = naam;
  if (soort == Klassesoort::Venster) {
    klasse.style = CS_HREDRAW | CS_VREDRAW;
    klasse.hIcon = LoadIconW(klasse.hInstance, MAKEINTRESOURCEW(1));
  }
  RegisterClassExW(&klasse);  // fails harmlessly when it exists already
}

Lettertypehandle maak_lettertype(int punten, int dpi, int gewicht, const wchar_t* gezicht) {
  return Lettertypehandle(CreateFontW(letterhoogte(punten, dpi), 0, 0, 0, gewicht, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0,
                                      gezicht));
}

Lettertypen maak_lettertypen(int dpi) {
  Lettertypen l;
  l.titel = maak_lettertype(26, dpi, 600);
  l.tekst = maak_lettertype(12, dpi, 400);
  l.kop = maak_lettertype(16, dpi, 600);
  l.klein = maak_lettertype(11, dpi, 400);
  l.kleiner = maak_lettertype(10, dpi, 400);
  l.pictogram = maak_lettertype(26, dpi, 400, L"Segoe MDL2 Assets");
  return l;
}

HWND maak_kind_op(HWND ouder, HFONT lettertype, const wchar_t* klasse, std::string_view tekst, DWORD stijl,
                  DWORD ex_stijl, int x, int y, int breedte, int hoogte, int id) {
  HWND kind = CreateWindowExW(ex_stijl, klasse, breed(tekst).c_str(), stijl | WS_CHILD | WS_VISIBLE, x, y, breedte,
                              hoogte, ouder, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  if (kind) SendMessageW(kind, WM_SETFONT, reinterpret_cast<WPARAM>(lettertype), TRUE);
  return kind;
}

HWND maak_kind(HWND ouder, HFONT lettertype, const wchar_t* klasse, std::string_view tekst, DWORD stijl,
               DWORD ex_stijl, int id) {
  return maak_kind_op(ouder, lettertype, klasse, tekst, stijl, ex_stijl, 0, 0, 10, 10, id);
}

void verplaats(HWND venster, const Rechthoek& r) {
  if (venster) MoveWindow(venster, r.x, r.y, r.breedte, r.hoogte, TRUE);
}

void menu_regel(HMENU menu, UINT id, std::string_view sleutel) {
  AppendMenuW(menu, MF_STRING, id, breed(tekst(sleutel)).c_str());
}

void menu_submenu(HMENU menu, HMENU submenu, std::string_view sleutel) {
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), breed(tekst(sleutel)).c_str());
}

LRESULT CALLBACK alleen_lezen_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (bericht == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(venster, bericht, w, l);
    return code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL);
  }
  return DefSubclassProc(venster, bericht, w, l);
}

LRESULT CALLBACK tab_verlaat_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (bericht == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(venster, bericht, w, l);
    const MSG* m = reinterpret_cast<const MSG*>(l);
    if (m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_TAB &&
        GetKeyState(VK_CONTROL) >= 0)
      code &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    return code;
  }
  return DefSubclassProc(venster, bericht, w, l);
}

std::string venster_tekst(HWND venster) {
  int lengte = GetWindowTextLengthW(venster);
  std::wstring buffer(static_cast<std::size_t>(lengte < 0 ? 0 : lengte) + 1, L'\0');
  int n = GetWindowTextW(venster, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return utf8::uit_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size()));
}

bool open_met_shell(std::string_view doel) {
  HINSTANCE h = ShellExecuteW(nullptr, L"open", breed(doel).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(h) > 32;
}

namespace {

// Puts the bytes on the open clipboard in a movable block; the clipboard owns
// the block once it is set.
bool zet_klembordblok(UINT formaat, const void* bytes, std::size_t grootte, UINT vlaggen) {
  Globaal blok(GlobalAlloc(vlaggen, grootte));
  if (!blok) return false;
  void* p = GlobalLock(blok.get());
  if (!p) return false;
  std::memcpy(p, bytes, grootte);
  GlobalUnlock(blok.get());
  if (!SetClipboardData(formaat, blok.get())) return false;
  (void)blok.laat_los();
  return true;
}

}  // namespace

bool tekst_naar_klembord(HWND eigenaar, std::string_view tekst) {
  std::u16string t = utf8::naar_utf16(utf8::herstel(tekst));
  t.push_back(u'\0');
  OpenKlembord klembord(eigenaar, 5);
  if (!klembord) return false;
  EmptyClipboard();
  return zet_klembordblok(CF_UNICODETEXT, t.data(), t.size() * 2, GMEM_MOVEABLE);
}

bool bestand_naar_klembord(HWND eigenaar, std::string_view pad) {
  std::vector<std::uint8_t> blok = hdrop_blok(pad);
  OpenKlembord klembord(eigenaar);
  if (!klembord) return false;
  EmptyClipboard();
  return zet_klembordblok(CF_HDROP, blok.data(), blok.size(), GMEM_MOVEABLE | GMEM_ZEROINIT);
}

// The full structure, with the fields added after Windows 2000.
static_assert(sizeof(OPENFILENAMEW) == 152);

std::optional<std::string> vraag_bestand(const Bestandsdialoog& d) {
  std::wstring filter = breed(d.filter);
  std::wstring titel = breed(d.titel);
  std::wstring startmap = breed(d.startmap);
  std::wstring extensie = breed(d.standaardextensie);
  std::vector<wchar_t> buffer(32768, L'\0');
  std::wstring voorstel = breed(d.voorstel);
  voorstel.resize(std::min<std::size_t>(voorstel.size(), buffer.size() - 1));
  std::copy(voorstel.begin(), voorstel.end(), buffer.begin());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = d.eigenaar;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = startmap.empty() ? nullptr : startmap.c_str();
  ofn.lpstrTitle = titel.empty() ? nullptr : titel.c_str();
  ofn.lpstrDefExt = extensie.empty() ? nullptr : extensie.c_str();
  ofn.Flags = OFN_EXPLORER | d.vlaggen;
  if (!(d.opslaan ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn))) return std::nullopt;
  std::wstring gekozen(buffer.data());
  return utf8::uit_utf16(std::u16string(gekozen.begin(), gekozen.end()));
}

std::optional<std::string> kies_document(HWND eigenaar, const std::string& startmap) {
  Bestandsdialoog d;
  d.eigenaar = eigenaar;
  d.filter = openfilter();
  d.titel = tekst("OpenenTitel");
  d.startmap = startmap;
  d.vlaggen = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return vraag_bestand(d);
}

std::optional<std::string> kies_opslagbestand(HWND eigenaar, const std::string& voorstel, const std::string& filter,
                                              const std::string& standaardextensie) {
  Bestandsdialoog d;
  d.eigenaar = eigenaar;
  d.opslaan = true;
  d.filter = filter;
  d.voorstel = voorstel;
  d.standaardextensie = standaardextensie;
  d.vlaggen = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return vraag_bestand(d);
}

void vul_rechthoek(HDC dc, const RECT& r, COLORREF kleur) {
  Kwasthandle kwast(CreateSolidBrush(kleur));
  FillRect(dc, &r, kwast.get());
}

LRESULT vul_achtergrond(HWND venster, WPARAM dc, COLORREF kleur) {
  RECT c{};
  GetClientRect(venster, &c);
  vul_rechthoek(reinterpret_cast<HDC>(dc), c, kleur);
  return 1;
}

namespace {

bool is_drukknop(HWND venster) {
  wchar_t soort[16] = {};
  if (!venster || !GetClassNameW(venster, soort, 16) || lstrcmpiW(soort, L"Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(venster, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void teken_drukknop(HWND knop, HDC dc, const RECT& vak, const Thema& thema) {
  const LRESULT toestand = SendMessageW(knop, BM_GETSTATE, 0, 0);
  const LRESULT ui = SendMessageW(knop, WM_QUERYUISTATE, 0, 0);
  Knopstand stand;
  stand.ingedrukt = toestand & BST_PUSHED;
  stand.onder_muis = toestand & BST_HOT;
  stand.uitgeschakeld = !IsWindowEnabled(knop);
  stand.standaard = (GetWindowLongPtrW(knop, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  stand.focus = GetFocus() == knop && !(ui & UISF_HIDEFOCUS);
  const Knopkleuren k = knopkleuren(thema, stand);
  const int dpi = venster_dpi(knop);
  const int rand = std::max(1, schaal(k.randdikte, dpi));
  vul_rechthoek(dc, vak, k.rand);
  RECT vlak = vak;
  InflateRect(&vlak, -rand, -rand);
  vul_rechthoek(dc, vlak, k.vlak);

  const std::wstring tekst = breed(venster_tekst(knop));
  RECT tekstvak = vlak;
  if (stand.ingedrukt) OffsetRect(&tekstvak, 1, 1);
  HGDIOBJ letter = reinterpret_cast<HGDIOBJ>(SendMessageW(knop, WM_GETFONT, 0, 0));
  Gekozen lettertype(dc, letter ? letter : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, k.tekst);
  UINT opmaak = DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((ui & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
  DrawTextW(dc, tekst.c_str(), static_cast<int>(tekst.size()), &tekstvak, opmaak);

  if (stand.focus) {
    RECT focus = vlak;
    InflateRect(&focus, -schaal(2, dpi), -schaal(2, dpi));
    SetTextColor(dc, thema.tekst);
    SetBkColor(dc, k.vlak);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace

void geen_standaardknop(HWND venster) {
  const HWND focus = GetFocus();
  for (HWND kind = GetWindow(venster, GW_CHILD); kind; kind = GetWindow(kind, GW_HWNDNEXT)) {
    if (kind == focus || !is_drukknop(kind)) continue;
    if ((GetWindowLongPtrW(kind, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      SendMessageW(kind, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

std::optional<LRESULT> teken_knop(LPARAM melding, const Thema& thema) {
  const auto* kop = reinterpret_cast<const NMHDR*>(melding);
  if (!kop || kop->code != NM_CUSTOMDRAW || !is_drukknop(kop->hwndFrom)) return std::nullopt;
  if (!thema.donker || thema.hoog_contrast) return CDRF_DODEFAULT;
  const auto* tekenen = reinterpret_cast<const NMCUSTOMDRAW*>(melding);
  // The whole button is drawn before the system erases it: erased first,
  // its light face would reach the screen for a moment (Wine shows it when
  // the screen is read between the two stages). A system that skips the
  // erase stage gets it drawn at the paint stage.
  if (tekenen->dwDrawStage != CDDS_PREERASE && tekenen->dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  teken_drukknop(kop->hwndFrom, tekenen->hdc, tekenen->rc, thema);
  return CDRF_SKIPDEFAULT;
}

void zet_titelbalk(HWND venster, bool donker) {
  BOOL waarde = donker ? TRUE : FALSE;
  DwmSetWindowAttribute(venster, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &waarde, sizeof waarde);
}

Rechthoek venster_rechthoek(HWND venster) {
  RECT r{};
  GetWindowRect(venster, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rechthoek werkgebied(HWND venster) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  HMONITOR scherm = venster ? MonitorFromWindow(venster, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  RECT r{};
  if (scherm && GetMonitorInfoW(scherm, &info)) r = info.rcWork;
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void houd_binnen_werkgebied(HWND venster) {
  const Rechthoek nu = venster_rechthoek(venster);
  const Rechthoek p = binnen_werkgebied(nu, werkgebied(venster));
  if (p == nu) return;
  SetWindowPos(venster, nullptr, p.x, p.y, p.breedte, p.hoogte, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// A control that takes input after a label: an editable field, a list or a
// combo box. A read-only text is a document, and what comes before it a
// heading.
bool is_invoer(HWND h) {
  wchar_t k[32] = {};
  GetClassNameW(h, k, 32);
  const LONG_PTR stijl = GetWindowLongPtrW(h, GWL_STYLE);
  if (lstrcmpiW(k, L"Edit") == 0) return !(stijl & ES_READONLY);
  return lstrcmpiW(k, L"ListBox") == 0 || lstrcmpiW(k, L"ComboBox") == 0;
}

bool is_knop_met_tekst(HWND h) {
  wchar_t k[32] = {};
  GetClassNameW(h, k, 32);
  if (lstrcmpiW(k, L"Button") != 0) return false;
  switch (GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_GROUPBOX:
    case BS_AUTORADIOBUTTON:
    case BS_OWNERDRAW:
      return true;
    default:
      return false;
  }
}

bool is_label(HWND h) {
  wchar_t k[32] = {};
  GetClassNameW(h, k, 32);
  if (lstrcmpiW(k, L"Static") != 0) return false;
  HWND volgende = GetWindow(h, GW_HWNDNEXT);
  return volgende && is_invoer(volgende);
}

}  // namespace

void zet_toegangstoetsen(HWND venster, HWND behalve) {
  struct Plek {
    HWND control;
    bool label;
  };
  std::vector<Plek> plekken;
  std::vector<Toetstekst> teksten;
  const std::string standaard[] = {tekst("KnopOk"), tekst("KnopAnnuleren"), tekst("KnopSluiten")};
  for (HWND h = GetWindow(venster, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == behalve) continue;
    const bool label = is_label(h);
    if (!label && !is_knop_met_tekst(h)) continue;
    const std::string t = venster_tekst(h);
    if (t.empty()) continue;
    // A label made to show its text as it is keeps it so: the static
    // control does not let that style change afterwards.
    if (label && (GetWindowLongPtrW(h, GWL_STYLE) & SS_NOPREFIX)) continue;
    Toetssoort soort = Toetssoort::Gemarkeerd;
    if (!label && std::find(std::begin(standaard), std::end(standaard), t) != std::end(standaard))
      soort = Toetssoort::Vast;
    plekken.push_back({h, label});
    teksten.push_back({t, soort});
  }
  const std::vector<std::string> nieuw = met_toegangstoetsen(teksten);
  for (std::size_t i = 0; i < plekken.size(); ++i) {
    HWND h = plekken[i].control;
    if (nieuw[i] != teksten[i].tekst) {
      SetWindowTextW(h, breed(nieuw[i]).c_str());
      InvalidateRect(h, nullptr, TRUE);
    }
    if (plekken[i].label) {
      if (auto toets = toegangstoets(nieuw[i])) {
        std::string sneltoets = "Alt+";
        utf8::voeg_toe(sneltoets, *toets);
        zet_toegankelijke_sneltoets(GetWindow(h, GW_HWNDNEXT), sneltoets);
      }
    }
  }
}

LRESULT naar_besturing(HWND venster, WPARAM w, LPARAM l) {
  HWND doel = nullptr;
  if (LOWORD(l)) {
    doel = reinterpret_cast<HWND>(w);
  } else {
    HWND focus = GetFocus();
    doel = GetNextDlgTabItem(venster, focus && IsChild(venster, focus) ? focus : nullptr, w != 0);
  }
  if (!doel || !IsChild(venster, doel)) return 0;
  // A field is entered with its text selected, as in a dialog.
  if (SendMessageW(doel, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(doel, EM_SETSEL, 0, -1);
  SetFocus(doel);
  return 0;
}
