#pragma once
// A small driver for task dialogs under test: finds a dialog of a process,
// reads its controls and presses its buttons, as a user would.

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kern/win_eigenaars.h"

namespace bestuurder {

struct Kind {
  HWND venster;
  std::string klasse;
  std::string tekst;
  LONG stijl;
};

inline std::string venstertekst(HWND h) {
  wchar_t buf[2048];
  int n = GetWindowTextW(h, buf, 2048);
  return smal(std::wstring_view(buf, n > 0 ? n : 0));
}

inline std::string klasse(HWND h) {
  wchar_t buf[256];
  int n = GetClassNameW(h, buf, 256);
  return smal(std::wstring_view(buf, n > 0 ? n : 0));
}

inline std::vector<Kind> kinderen(HWND dialoog) {
  std::vector<Kind> lijst;
  EnumChildWindows(
      dialoog,
      [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<Kind>*>(l)->push_back(
            {h, klasse(h), venstertekst(h), static_cast<LONG>(GetWindowLongPtrW(h, GWL_STYLE))});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lijst));
  return lijst;
}

// The visible dialog windows of a process.
inline std::vector<HWND> dialogen_van(DWORD proces) {
  struct Zoek {
    DWORD proces;
    std::vector<HWND> gevonden;
  } zoek{proces, {}};
  EnumWindows(
      [](HWND h, LPARAM l) -> BOOL {
        auto& z = *reinterpret_cast<Zoek*>(l);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == z.proces && IsWindowVisible(h) && klasse(h) == "#32770") z.gevonden.push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&zoek));
  return zoek.gevonden;
}

// Waits for a dialog of the process that passes the test; null after the time.
inline HWND wacht_op_dialoog(DWORD proces, const std::function<bool(HWND)>& past = {}, int ms = 15000) {
  auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < einde) {
    for (HWND h : dialogen_van(proces))
      if (!past || past(h)) return h;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

inline HWND wacht_op_dialoog(const std::function<bool(HWND)>& past = {}, int ms = 15000) {
  return wacht_op_dialoog(GetCurrentProcessId(), past, ms);
}

inline bool heeft_kind_met_tekst(HWND dialoog, std::string_view tekst) {
  for (const auto& k : kinderen(dialoog))
    if (k.tekst == tekst) return true;
  return false;
}

// Waits until the condition holds; false after the time.
inline bool wacht_tot(const std::function<bool()>& voorwaarde, int ms = 10000) {
  auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < einde) {
    if (voorwaarde()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return voorwaarde();
}

inline void klik(HWND dialoog, int id) { SendMessageW(dialoog, TDM_CLICK_BUTTON, static_cast<WPARAM>(id), 0); }

// A key as the dialog's message loop sees it.
inline void toets(HWND dialoog, WPARAM toets) {
  PostMessageW(dialoog, WM_KEYDOWN, toets, 0);
  PostMessageW(dialoog, WM_KEYUP, toets, 0xC0000001);
}

// Waits for the dialog to close; when it stays open, closes it and says so.
inline bool sluit_het_af(HWND dialoog, int ms = 5000) {
  if (wacht_tot([&] { return !IsWindow(dialoog); }, ms)) return true;
  PostMessageW(dialoog, WM_CLOSE, 0, 0);
  return false;
}

// The file-name field of an open or save dialog (the Explorer dialog's combo
// box, or the older edit field); null for any other dialog.
inline HWND bestandsnaamveld(HWND dialoog) {
  HWND naam = GetDlgItem(dialoog, 0x47c);
  return naam ? naam : GetDlgItem(dialoog, 0x480);
}

inline HWND voortgangsbalk(HWND dialoog) {
  for (const auto& k : kinderen(dialoog))
    if (k.klasse == "msctls_progress32") return k.venster;
  return nullptr;
}

}  // namespace bestuurder
