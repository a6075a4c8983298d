#include <windows.h>

#include <commctrl.h>

#include "vensters/delen/tekstvenster.h"

#include <algorithm>

#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/delen/tekstvenster_win.h"
#include "vensters/delen/win.h"

namespace {

struct Tekstvenster {
  HWND venster = nullptr;
  HWND eigenaar = nullptr;
  HWND label = nullptr;
  HWND tekstvak = nullptr;
  HWND sluitknop = nullptr;
  Lettertypehandle lettertype;
  Lettertypehandle kopletter;
  Kwasthandle veldkwast;
  Thema thema;
};

thread_local std::vector<Tekstvenster> open_vensters;

Tekstvenster* zoek(HWND venster) {
  auto it = std::find_if(open_vensters.begin(), open_vensters.end(),
                         [&](const Tekstvenster& t) { return t.venster == venster; });
  return it == open_vensters.end() ? nullptr : &*it;
}

void tekstvenster_schikken(HWND venster) {
  const Tekstvenster* t = zoek(venster);
  if (!t) return;
  RECT c{};
  GetClientRect(venster, &c);
  TekstvensterIndeling i = tekstvenster_indelen(c.right - c.left, c.bottom - c.top, venster_dpi(venster));
  verplaats(t->label, i.label);
  verplaats(t->tekstvak, i.tekstvak);
  verplaats(t->sluitknop, i.sluitknop);
}

}  // namespace

void registreer_tekstklasse() { registreer_klasse(L"QuorvelTekst", tekstvenster_proc, Klassesoort::Venster); }

LRESULT CALLBACK tekstvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_NEXTDLGCTL:
      return naar_besturing(venster, w, l);
    case WM_DESTROY: {
      Tekstvenster* t = zoek(venster);
      if (!t) return 0;
      // Its fonts and brush go with the record, when this message is done.
      Tekstvenster weg = std::move(*t);
      std::erase_if(open_vensters, [&](const Tekstvenster& x) { return x.venster == venster; });
      // The owner stays disabled while another text window of it is open.
      bool nog_open = std::any_of(open_vensters.begin(), open_vensters.end(),
                                  [&](const Tekstvenster& x) { return x.eigenaar == weg.eigenaar; });
      if (weg.eigenaar && !nog_open) {
        EnableWindow(weg.eigenaar, TRUE);
        SetForegroundWindow(weg.eigenaar);
      }
      return 0;
    }
    case WM_SIZE:
      tekstvenster_schikken(venster);
      return 0;
    case WM_CLOSE:
      DestroyWindow(venster);
      return 0;
    case WM_ERASEBKGND: {
      const Tekstvenster* t = zoek(venster);
      if (!t) break;
      return vul_achtergrond(venster, w, t->thema.achtergrond);
    }
    case WM_NOTIFY: {
      const Tekstvenster* t = zoek(venster);
      if (!t) break;
      if (auto r = teken_knop(l, t->thema)) return *r;
      break;
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDCANCEL) DestroyWindow(venster);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const Tekstvenster* t = zoek(venster);
      if (!t) break;
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, t->thema.tekst);
      if (reinterpret_cast<HWND>(l) == t->label) {
        SetBkColor(dc, t->thema.achtergrond);
        SetDCBrushColor(dc, t->thema.achtergrond);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
      SetBkColor(dc, t->thema.veld);
      return reinterpret_cast<LRESULT>(t->veldkwast.get());
    }
  }
  return DefWindowProcW(venster, bericht, w, l);
}

void toon_tekstvenster(Venster eigenaar_v, std::string_view titel, std::string_view tekst_in) {
  HWND eigenaar = eigenaar_v;
  registreer_tekstklasse();
  Rechthoek e = eigenaar ? venster_rechthoek(eigenaar) : Rechthoek{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                                    GetSystemMetrics(SM_CYSCREEN)};
  const int dpi = venster_dpi(eigenaar);
  // Beside a maximised owner, whose frame hangs over the screen's edges,
  // the window would too: it stays inside the work area.
  Rechthoek p = binnen_werkgebied(tekstvenster_plaats(e, dpi), werkgebied(eigenaar));
  std::wstring kop = breed(std::string(titel) + " - Quorvel");
  HWND venster = CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuorvelTekst", kop.c_str(),
                                 WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, p.x, p.y, p.breedte,
                                 p.hoogte, eigenaar, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!venster) return;
  Tekstvenster t;
  t.venster = venster;
  t.eigenaar = eigenaar;
  t.thema = huidig_thema();
  zet_titelbalk(venster, t.thema.donker);
  t.lettertype = maak_lettertype(lees_tekstgrootte(), dpi, 400);
  t.kopletter = maak_lettertype(16, dpi, 600);
  t.label = maak_kind(venster, t.kopletter.get(), L"STATIC", titel, SS_NOPREFIX, 0, 0);
  t.tekstvak = maak_kind(venster, t.lettertype.get(), L"EDIT", "",
                         WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE, 10);
  t.sluitknop = maak_kind(venster, t.lettertype.get(), L"BUTTON", tekst("KnopSluiten"), WS_TABSTOP, 0, IDCANCEL);
  if (t.tekstvak) {
    SetWindowSubclass(t.tekstvak, alleen_lezen_proc, 1, 0);
    SendMessageW(t.tekstvak, EM_LIMITTEXT, 0, 0);
    SetWindowTextW(t.tekstvak, breed(crlf_regeleinden(tekst_in)).c_str());
  }
  zet_toegangstoetsen(venster);
  t.veldkwast = Kwasthandle(CreateSolidBrush(t.thema.veld));
  HWND tekstvak = t.tekstvak;
  open_vensters.push_back(std::move(t));
  tekstvenster_schikken(venster);
  if (eigenaar) EnableWindow(eigenaar, FALSE);
  ShowWindow(venster, SW_SHOW);
  if (tekstvak) {
    SetFocus(tekstvak);
    SendMessageW(tekstvak, EM_SETSEL, 0, 0);
    SendMessageW(tekstvak, EM_SCROLLCARET, 0, 0);
  }
}

std::vector<Venster> open_tekstvensters() {
  std::vector<Venster> v;
  for (const auto& t : open_vensters) v.push_back(t.venster);
  return v;
}
