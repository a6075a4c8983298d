#include "vensters/delen/keuzevensters.h"

#include <windows.h>

#include <algorithm>
#include <variant>

#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/delen/win.h"

namespace {

// The answer of a form is the list of field texts, never one joined text, so
// no character typed into a field can move values between fields.
using Antwoord = std::variant<std::monostate, Keuze, std::vector<std::string>>;

struct Keuzevenster {
  std::vector<HWND> velden;
  Antwoord uitkomst;
  HWND venster = nullptr;
  HWND invoer = nullptr;
  Kwasthandle achtergrondkwast;
  Kwasthandle veldkwast;
  bool lijst = false;
  bool formulier = false;
  bool klaar = false;
};

thread_local std::vector<Keuzevenster> open_keuzes;

Keuzevenster* zoek(HWND venster) {
  auto it = std::find_if(open_keuzes.begin(), open_keuzes.end(),
                         [&](const Keuzevenster& k) { return k.venster == venster; });
  return it == open_keuzes.end() ? nullptr : &*it;
}

void keuze_afronden(HWND venster, bool akkoord) {
  Keuzevenster* k = zoek(venster);
  if (!k) return;
  Antwoord antwoord;
  if (akkoord) {
    if (k->formulier) {
      std::vector<std::string> teksten;
      for (HWND veld : k->velden) teksten.push_back(venster_tekst(veld));
      antwoord = std::move(teksten);
    } else if (k->lijst) {
      LRESULT rij = SendMessageW(k->invoer, LB_GETCURSEL, 0, 0);
      if (rij != LB_ERR) antwoord = Keuze{"", static_cast<std::size_t>(rij)};
    } else if (k->invoer) {
      antwoord = Keuze{venster_tekst(k->invoer), 0};
    }
  }
  // Looked up again: reading a field may dispatch messages.
  if (Keuzevenster* nog = zoek(venster)) {
    nog->uitkomst = std::move(antwoord);
    nog->klaar = true;
  }
}

LRESULT CALLBACK keuze_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_NEXTDLGCTL:
      return naar_besturing(venster, w, l);
    case WM_CLOSE:
      keuze_afronden(venster, false);
      return 0;
    case WM_ERASEBKGND:
      return vul_achtergrond(venster, w, huidig_thema().achtergrond);
    case WM_NOTIFY:
      if (auto r = teken_knop(l, huidig_thema())) return *r;
      break;
    case WM_COMMAND:
      if (LOWORD(w) == IDOK) {
        keuze_afronden(venster, true);
      } else if (LOWORD(w) == IDCANCEL) {
        keuze_afronden(venster, false);
      } else if (LOWORD(w) == 10 && HIWORD(w) == LBN_DBLCLK) {
        keuze_afronden(venster, true);
      } else if (LOWORD(w) >= 11 && HIWORD(w) == EN_SETFOCUS) {
        // A form field's proposal (a date, a time) is typed over, not added to.
        SendMessageW(reinterpret_cast<HWND>(l), EM_SETSEL, 0, -1);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const Keuzevenster* k = zoek(venster);
      if (!k) break;
      Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, thema.tekst);
      if (bericht == WM_CTLCOLORSTATIC) {
        SetBkColor(dc, thema.achtergrond);
        return reinterpret_cast<LRESULT>(k->achtergrondkwast.get());
      }
      SetBkColor(dc, thema.veld);
      return reinterpret_cast<LRESULT>(k->veldkwast.get());
    }
  }
  return DefWindowProcW(venster, bericht, w, l);
}

// The height the text takes in the font when wrapped at words to the width.
int tekst_hoogte(HFONT lettertype, const std::string& tekst, int breedte) {
  if (tekst.empty() || breedte <= 0) return 0;
  VensterApparaat dc(nullptr);
  if (!dc) return 0;
  Gekozen gekozen(dc.get(), lettertype);
  std::wstring w = breed(tekst);
  RECT r{0, 0, breedte, 0};
  DrawTextW(dc.get(), w.c_str(), static_cast<int>(w.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  return r.bottom - r.top;
}

struct Opbouw {
  Keuzesoort soort;
  const std::vector<std::string>* keuzes = nullptr;
  std::string standaardtekst;
  std::size_t voorkeuze = 0;
  std::string uitleg;
  const std::vector<std::pair<std::string, std::string>>* velden = nullptr;
};

// The height of a label of this width in the font: at least minimum, or as
// many lines as its words need up to maximum, so that a field label that
// wraps is not cut off.
int labelhoogte(HFONT lettertype, const std::string& label, int breedte, int minimum, int maximum) {
  return std::clamp(tekst_hoogte(lettertype, label, breedte) + 2, minimum, std::max(minimum, maximum));
}

// Opens the window, runs its loop and closes it; the answer, or nothing.
Antwoord stel_vraag(HWND eigenaar, const std::string& titel, const std::string& label, const Opbouw& o) {
  registreer_klasse(L"QuorvelKeuze", keuze_proc, Klassesoort::Dialoog);
  Thema thema = huidig_thema();
  Rechthoek e = eigenaar ? venster_rechthoek(eigenaar)
                         : Rechthoek{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const int dpi = venster_dpi(eigenaar);
  const std::size_t aantal_velden = o.velden ? o.velden->size() : 0;
  Rechthoek p = binnen_werkgebied(keuzevenster_plaats(o.soort, aantal_velden, e, dpi), werkgebied(eigenaar));
  HWND venster = CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuorvelKeuze", breed(titel).c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, p.x, p.y, p.breedte, p.hoogte, eigenaar, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!venster) return {};
  zet_titelbalk(venster, thema.donker);
  // Deleted when this function returns, after the window is gone.
  Lettertypehandle eigen_lettertype = maak_lettertype(12, dpi, 400);
  HFONT lettertype = eigen_lettertype.get();
  auto s = [&](int v) { return schaal(v, dpi); };
  const int M = s(16), B = s(130), K = s(40), G = (16 * dpi + 48) / 192;
  RECT c{};
  GetClientRect(venster, &c);
  // A question that needs more lines than its place gets them: the window
  // grows by the difference, within the screen's work area.
  const bool formulier = o.soort == Keuzesoort::Formulier;
  const std::string& vraag = formulier ? o.uitleg : label;
  const int plek = formulier ? s(60) : s(26);
  int vraaghoogte = plek;
  if (const int nodig = tekst_hoogte(lettertype, vraag, (c.right - c.left) - 2 * M); nodig > plek) {
    RECT werk{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &werk, 0);
    const int extra = std::min(nodig - plek, std::max(0, static_cast<int>(werk.bottom - werk.top) - p.hoogte));
    const int y = std::max(static_cast<int>(werk.top), std::min(p.y, static_cast<int>(werk.bottom) - (p.hoogte + extra)));
    SetWindowPos(venster, nullptr, p.x, y, p.breedte, p.hoogte + extra, SWP_NOZORDER | SWP_NOACTIVATE);
    vraaghoogte += extra;
    GetClientRect(venster, &c);
  }
  const int W = c.right - c.left, H = c.bottom - c.top;
  // Below the question, as far down as it grew.
  const int onder = vraaghoogte - plek;

  Keuzevenster k;
  k.venster = venster;
  k.lijst = o.soort == Keuzesoort::Lijst;
  k.formulier = formulier;
  switch (o.soort) {
    case Keuzesoort::Lijst: {
      maak_kind_op(venster, lettertype, L"STATIC", als_letterlijk(label), 0, 0, M, M, W - 2 * M, vraaghoogte, -1);
      const int boven = M + s(32) + onder;
      k.invoer = maak_kind_op(venster, lettertype, L"LISTBOX", "",
                              WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, M, boven,
                              W - 2 * M, (H - M - K) - boven - M, 10);
      for (const auto& rij : *o.keuzes) {
        SendMessageW(k.invoer, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(breed(rij).c_str()));
      }
      if (!o.keuzes->empty()) {
        SendMessageW(k.invoer, LB_SETCURSEL, std::min(o.voorkeuze, o.keuzes->size() - 1), 0);
      }
      break;
    }
    case Keuzesoort::Invoer: {
      maak_kind_op(venster, lettertype, L"STATIC", als_letterlijk(label), 0, 0, M, M, W - 2 * M, vraaghoogte, -1);
      k.invoer = maak_kind_op(venster, lettertype, L"EDIT", o.standaardtekst, WS_TABSTOP | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, M, M + s(32) + onder, W - 2 * M, s(34), 10);
      SendMessageW(k.invoer, EM_SETSEL, 0, -1);
      break;
    }
    case Keuzesoort::Formulier:
      maak_kind_op(venster, lettertype, L"STATIC", o.uitleg, SS_NOPREFIX, 0, M, M, W - 2 * M, vraaghoogte, -1);
      for (std::size_t i = 0; i < aantal_velden; ++i) {
        const int y = M + s(70) + onder + static_cast<int>(i) * s(44);
        const auto& [veldlabel, begin] = (*o.velden)[i];
        // One line sits level with the field's text; two are centred on the field.
        const int hl = labelhoogte(lettertype, veldlabel, s(230), s(26), s(42));
        const int boven = hl > s(26) ? y + (s(34) - hl) / 2 : y + s(6);
        maak_kind_op(venster, lettertype, L"STATIC", als_letterlijk(veldlabel), SS_LEFT, 0, M, boven, s(230), hl, -1);
        HWND veld = maak_kind_op(venster, lettertype, L"EDIT", begin, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                 M + s(230), y, W - 2 * M - s(230), s(34), 11 + static_cast<int>(i));
        zet_toegankelijk(veld, veldlabel, "");
        k.velden.push_back(veld);
      }
      if (!k.velden.empty()) k.invoer = k.velden.front();
      break;
  }
  const char* ok = o.soort == Keuzesoort::Formulier ? "KnopOpslaan" : "KnopOk";
  maak_kind_op(venster, lettertype, L"BUTTON", tekst(ok), WS_TABSTOP | BS_DEFPUSHBUTTON, 0, W - M - 2 * B - G,
               H - M - K, B, K, IDOK);
  maak_kind_op(venster, lettertype, L"BUTTON", tekst("KnopAnnuleren"), WS_TABSTOP | BS_PUSHBUTTON, 0, W - M - B,
               H - M - K, B, K, IDCANCEL);
  // The list or field is named by its question, as a screen reader that
  // follows the focus speaks it.
  if (!formulier) zet_toegankelijk(k.invoer, label, "");
  zet_toegangstoetsen(venster);
  k.achtergrondkwast = Kwasthandle(CreateSolidBrush(thema.achtergrond));
  k.veldkwast = Kwasthandle(CreateSolidBrush(thema.veld));
  HWND invoer = k.invoer;
  open_keuzes.push_back(std::move(k));
  if (eigenaar) EnableWindow(eigenaar, FALSE);
  ShowWindow(venster, SW_SHOW);
  if (invoer) SetFocus(invoer);

  for (;;) {
    const Keuzevenster* nu = zoek(venster);
    if (!nu || nu->klaar) break;
    MSG bericht;
    BOOL r = GetMessageW(&bericht, nullptr, 0, 0);
    if (r <= 0) {
      // The program is asked to end: pass the request on to the outer loop.
      PostQuitMessage(static_cast<int>(bericht.wParam));
      if (Keuzevenster* open = zoek(venster)) open->uitkomst = {};
      break;
    }
    if (!IsDialogMessageW(venster, &bericht)) {
      TranslateMessage(&bericht);
      DispatchMessageW(&bericht);
    }
  }

  // The record's brushes are deleted when this function returns, after the
  // window is gone.
  Keuzevenster weg;
  auto it = std::find_if(open_keuzes.begin(), open_keuzes.end(),
                         [&](const Keuzevenster& x) { return x.venster == venster; });
  if (it != open_keuzes.end()) {
    weg = std::move(*it);
    open_keuzes.erase(it);
  }
  if (eigenaar) EnableWindow(eigenaar, TRUE);
  DestroyWindow(venster);
  if (eigenaar) SetForegroundWindow(eigenaar);
  return std::move(weg.uitkomst);
}

}  // namespace

std::optional<Keuze> vraag_keuze(Venster eigenaar, const std::string& titel, const std::string& label,
                                 const std::optional<std::vector<std::string>>& keuzes,
                                 const std::string& standaardtekst, std::size_t voorkeuze) {
  Opbouw o{keuzes ? Keuzesoort::Lijst : Keuzesoort::Invoer};
  if (keuzes) o.keuzes = &*keuzes;
  o.standaardtekst = standaardtekst;
  o.voorkeuze = voorkeuze;
  Antwoord a = stel_vraag(eigenaar, titel, label, o);
  if (auto* k = std::get_if<Keuze>(&a)) return *k;
  return std::nullopt;
}

std::optional<std::vector<std::string>> vraag_velden(Venster eigenaar, const std::string& titel,
                                                     const std::string& uitleg,
                                                     const std::vector<std::pair<std::string, std::string>>& velden) {
  Opbouw o{Keuzesoort::Formulier};
  o.uitleg = uitleg;
  o.velden = &velden;
  Antwoord a = stel_vraag(eigenaar, titel, "", o);
  if (auto* v = std::get_if<std::vector<std::string>>(&a)) return std::move(*v);
  return std::nullopt;
}
