#pragma once
// Shared by the window tests under Wine: steps run from thread timers while
// a modal loop runs, finding and feeding windows, a plain owner window, and
// the fixture with throw-away settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "vensters/hoofdvenster_win.h"

using bestuurder::straks;

inline HWND vind_venster(const wchar_t* klasse) {
  struct Zoek {
    const wchar_t* klasse;
    HWND gevonden = nullptr;
  } zoek{klasse};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM l) -> BOOL {
        auto* z = reinterpret_cast<Zoek*>(l);
        wchar_t naam[64] = {};
        GetClassNameW(w, naam, 64);
        if (lstrcmpW(naam, z->klasse) == 0 && IsWindowVisible(w)) {
          z->gevonden = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&zoek));
  return zoek.gevonden;
}

// Presses a key on a window as the modal loop would receive it.
inline void toets(HWND venster, WPARAM toets) { PostMessageW(venster, WM_KEYDOWN, toets, 0); }

inline void pomp() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) break;
    verwerk_bericht(m);
  }
}

// A plain top-level owner window.
inline HWND maak_eigenaar(int x = 100, int y = 100, int b = 1000, int h = 700) {
  bestuurder::registreer_proefklasse(L"ProefEigenaar", DefWindowProcW);
  HWND w = CreateWindowExW(0, L"ProefEigenaar", L"Eigenaar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, b, h, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  return w;
}

inline std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

class Vensters : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    zet_taal_engels(false);
  }
  void TearDown() override {
    pomp();
    zet_taal_engels(false);
  }
  TijdelijkeGegevensmap map_;
};
