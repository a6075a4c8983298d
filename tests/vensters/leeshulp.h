#pragma once
// Shared by the reading window's tests under Wine: thread timers that answer
// the choice windows, pumping, reading the text field back, and a fixture
// with a throw-away data folder and English texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leesvenster.h"

using bestuurder::straks;

inline HWND vind_venster(const wchar_t* klasse) { return bestuurder::eigen_venster(smal(klasse)); }

inline void pomp() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) verwerk_bericht(m);
}

inline std::string tekst_van(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
  w.resize(static_cast<std::size_t>(GetWindowTextW(h, w.data(), n + 1)));
  return utf8::uit_utf16(std::u16string(w.begin(), w.end()));
}

inline HWND tekstvak() { return GetDlgItem(leesvenster_hwnd(), LEES_TEKSTVAK); }

inline std::pair<DWORD, DWORD> selectie() {
  DWORD s = 0, e = 0;
  SendMessageW(tekstvak(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return {s, e};
}

// Waits (pumping messages) until the text field holds the text.
inline bool wacht_op_tekst(const std::string& verwacht) {
  for (int i = 0; i < 300; ++i) {
    pomp();
    if (leesvenster_hwnd() && tekst_van(tekstvak()) == verwacht) return true;
    Sleep(20);
  }
  return false;
}

// Answers the next choice window: a list row, or a text typed in.
inline void kies_rij(std::size_t rij) {
  straks([rij] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, rij, 0);
    PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
}
inline void typ_in(const std::wstring& tekst) {
  straks([tekst] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    SetWindowTextW(GetDlgItem(w, 10), tekst.c_str());
    PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
}

inline void opdracht(int id) { SendMessageW(leesvenster_hwnd(), WM_COMMAND, id, 0); }

// Waits (pumping messages, ten seconds at most) for a text window to open;
// the newest one, or null when none did.
inline HWND wacht_op_tekstvenster() {
  for (int i = 0; i < 500 && open_tekstvensters().empty(); ++i) {
    pomp();
    Sleep(20);
  }
  auto open = open_tekstvensters();
  return open.empty() ? nullptr : static_cast<HWND>(open.back());
}

// The text of the text window that opened, empty when none did.
inline std::string tekstvenster_tekst() {
  HWND w = wacht_op_tekstvenster();
  return w ? tekst_van(GetDlgItem(w, 10)) : "";
}

class Leesvenster : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    zet_taal_engels(true);
  }
  void TearDown() override {
    if (leesvenster_hwnd()) DestroyWindow(leesvenster_hwnd());
    pomp();
    zet_taal_engels(false);
  }
  TijdelijkeGegevensmap map_;
};

