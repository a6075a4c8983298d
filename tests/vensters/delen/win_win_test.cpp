// The shared window functions under Wine: the open and save dialogs.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "kern/win_eigenaars.h"
#include "controle/maten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/thema.h"
#include "vensters/delen/win.h"

// The open and save dialogs from one set-up: the title, the starting folder
// (a bare name is taken from it), the proposed name, the default extension
// added to a name typed without one, and Cancel.
TEST_F(Vensters, BestandsdialoogOpenenEnOpslaan) {
  HWND eigenaar = maak_eigenaar();
  ASSERT_TRUE(schrijf_bestand(map_.map() / "brief.pdf", "%PDF-1.4\n"));
  struct Geval {
    bool opslaan;
    std::string filter, titel, startmap, voorstel, extensie;
    std::wstring typ;  // empty: Cancel
    std::optional<std::string> verwacht;
    std::string verwacht_titel, verwacht_voorstel;
  };
  const std::string map = pad_tekst(map_.map());
  const std::string pdf = dialoogfilter({{"PDF", "*.pdf"}}), alles = dialoogfilter({{"Alles", "*.*"}});
  const Geval gevallen[] = {
      {false, pdf, "Document openen", map, "", "", L"brief.pdf", pad_tekst(map_.map() / "brief.pdf"),
       "Document openen", ""},
      {true, alles, "", "", "voorstel.txt", "txt", breed(pad_tekst(map_.map() / "antwoord")),
       pad_tekst(map_.map() / "antwoord.txt"), "", "voorstel.txt"},
      {false, pdf, "Document openen", map, "", "", L"", std::nullopt, "Document openen", ""},
  };
  for (const Geval& g : gevallen) {
    std::string titel, voorstel;
    straks([&] {
      HWND d = bestuurder::eigen_venster("#32770");
      if (!d || !IsWindowVisible(d)) return false;
      HWND naam = bestuurder::bestandsnaamveld(d);
      if (!naam) return false;
      titel = venster_tekst(d);
      voorstel = venster_tekst(naam);
      if (g.typ.empty()) {
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      } else {
        SetWindowTextW(naam, g.typ.c_str());
        PostMessageW(d, WM_COMMAND, IDOK, 0);
      }
      return true;
    });
    Bestandsdialoog d;
    d.eigenaar = eigenaar;
    d.opslaan = g.opslaan;
    d.filter = g.filter;
    d.titel = g.titel;
    d.startmap = g.startmap;
    d.voorstel = g.voorstel;
    d.standaardextensie = g.extensie;
    d.vlaggen = g.opslaan ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    auto gekozen = vraag_bestand(d);
    EXPECT_EQ(gekozen, g.verwacht) << voorstel;
    if (!g.verwacht_titel.empty()) {
      EXPECT_EQ(titel, g.verwacht_titel);
    }
    EXPECT_EQ(voorstel, g.verwacht_voorstel);
  }
  DestroyWindow(eigenaar);
}

namespace {

// What the screen holds of a button at the moment the system asks for its
// paint stage: the face as the erase stage left it.
struct Tussenstand {
  std::vector<COLORREF> vlakken;
  int gevraagd = 0;  // custom-draw notifications of any stage
  Thema thema;
};
Tussenstand& tussenstand() {
  static Tussenstand t;
  return t;
}

LRESULT CALLBACK donkere_ouder(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  if (bericht == WM_NOTIFY) {
    const auto* tekenen = reinterpret_cast<const NMCUSTOMDRAW*>(l);
    if (tekenen->hdr.code == NM_CUSTOMDRAW) ++tussenstand().gevraagd;
    if (tekenen->hdr.code == NM_CUSTOMDRAW && tekenen->dwDrawStage == CDDS_PREPAINT)
      tussenstand().vlakken.push_back(
          GetPixel(tekenen->hdc, tekenen->rc.left + 3, (tekenen->rc.top + tekenen->rc.bottom) / 2));
    if (auto r = teken_knop(l, tussenstand().thema)) return *r;
  }
  return DefWindowProcW(venster, bericht, w, l);
}

}  // namespace

// Every road by which the system paints a dark push button (a full paint,
// a focus change, a style change, a text change, a press) leaves no light
// face between its stages, which the screen could show for a moment: the
// button is drawn before the system's erase.
TEST_F(Vensters, DonkereKnopKrijgtGeenLichtVlakTussendoor) {
  bestuurder::registreer_proefklasse(L"ProefDonker", donkere_ouder);
  tussenstand() = {{}, 0, donker_thema()};
  HWND ouder = CreateWindowExW(0, L"ProefDonker", L"Donker", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(ouder);
  HWND knop = CreateWindowExW(0, L"BUTTON", L"&Open", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 120,
                              36, ouder, reinterpret_cast<HMENU>(10), GetModuleHandleW(nullptr), nullptr);
  HWND ander = CreateWindowExW(0, L"BUTTON", L"&Sluiten", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 80,
                               120, 36, ouder, reinterpret_cast<HMENU>(11), GetModuleHandleW(nullptr), nullptr);
  const std::function<void()> wegen[] = {
      [&] { RedrawWindow(knop, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); },
      [&] { SetFocus(knop); },
      [&] { SetFocus(ander); },
      [&] { SendMessageW(knop, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); },
      [&] { SetWindowTextW(knop, L"&Openen"); },
      [&] { SendMessageW(knop, BM_SETSTATE, TRUE, 0); },
  };
  const COLORREF donker = donker_thema().tegel;
  pomp();
  for (std::size_t i = 0; i < std::size(wegen); ++i) {
    tussenstand().vlakken.clear();
    tussenstand().gevraagd = 0;
    wegen[i]();
    RedrawWindow(ouder, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Each road did paint the button, through its notifications.
    EXPECT_GT(tussenstand().gevraagd, 0) << "weg " << i;
    for (COLORREF c : tussenstand().vlakken) {
      // Dark: every channel well below the light face's.
      const int licht = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
      EXPECT_LT(licht, 0x80) << "weg " << i << ": 0x" << std::hex << c << " (donker vlak 0x" << donker << ")";
    }
  }
  DestroyWindow(ouder);
}

namespace {

// The edge of a button as the screen holds it, at half its height: its
// colour and how many pixels it runs in from the left.
struct Knoprand {
  COLORREF kleur = 0;
  int dikte = 0;
};
Knoprand knoprand(HWND knop) {
  RedrawWindow(knop, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  pomp();
  RECT r{};
  GetClientRect(knop, &r);
  HDC dc = GetDC(knop);
  const int y = r.bottom / 2;
  Knoprand rand{GetPixel(dc, 0, y), 0};
  while (rand.dikte < r.right / 2 && GetPixel(dc, rand.dikte, y) == rand.kleur) ++rand.dikte;
  ReleaseDC(knop, dc);
  return rand;
}

}  // namespace

// In the dark palette the keyboard focus is never marked more weakly than the
// default button: the default button with the focus keeps an edge as thick
// and as strong against the window as its own accent edge, and so does
// another button that takes the focus.
TEST_F(Vensters, DonkereKnopMetFocusKrijgtMinstensDeRandVanDeStandaardknop) {
  bestuurder::registreer_proefklasse(L"ProefDonker", donkere_ouder);
  tussenstand() = {{}, 0, donker_thema()};
  const Thema& thema = tussenstand().thema;
  HWND ouder = CreateWindowExW(0, L"ProefDonker", L"Donker", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(ouder);
  HWND standaard = CreateWindowExW(0, L"BUTTON", L"&Volgende", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                   20, 20, 120, 36, ouder, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr),
                                   nullptr);
  HWND gewoon = CreateWindowExW(0, L"BUTTON", L"&Sluiten", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 80,
                                120, 36, ouder, reinterpret_cast<HMENU>(2), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(ouder, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(gewoon);
  const Knoprand zonder_focus = knoprand(standaard);
  EXPECT_EQ(zonder_focus.kleur, thema.accent);
  const Knoprand gewoon_met_focus = knoprand(gewoon);
  SetFocus(standaard);
  const Knoprand met_focus = knoprand(standaard);
  for (const Knoprand& r : {met_focus, gewoon_met_focus}) {
    EXPECT_GE(r.dikte, zonder_focus.dikte);
    EXPECT_GE(contrastverhouding(r.kleur, thema.achtergrond), contrastverhouding(zonder_focus.kleur, thema.achtergrond))
        << std::hex << r.kleur;
  }
  DestroyWindow(ouder);
}
