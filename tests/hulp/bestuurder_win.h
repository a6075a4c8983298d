#pragma once
// A small driver for task dialogs under test: finds a dialog of a process,
// reads its controls and presses its buttons, as a user would.

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kern/win_eigenaars.h"

namespace bestuurder {

struct Kind {
  HWND venster;
  std::string klasse;
  std::string tekst;  // as shown (getoonde_tekst)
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

// A text as a button or a label shows it: without the "&" that marks its
// access key, "&&" as "&".
inline std::string zonder_toetsteken(std::string_view t) {
  std::string uit;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size()) ++i;
    else if (t[i] == '&') continue;
    uit.push_back(t[i]);
  }
  return uit;
}

// The text a control shows: a button's or a label's without its key marks.
inline std::string getoonde_tekst(HWND h) {
  const std::string k = klasse(h);
  const LONG_PTR stijl = GetWindowLongPtrW(h, GWL_STYLE);
  if (k == "Button" || (k == "Static" && !(stijl & SS_NOPREFIX))) return zonder_toetsteken(venstertekst(h));
  return venstertekst(h);
}

inline std::vector<Kind> kinderen(HWND dialoog) {
  std::vector<Kind> lijst;
  EnumChildWindows(
      dialoog,
      [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<Kind>*>(l)->push_back(
            {h, klasse(h), getoonde_tekst(h), static_cast<LONG>(GetWindowLongPtrW(h, GWL_STYLE))});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lijst));
  return lijst;
}

// The visible top-level windows of a class that belong to a process. Other
// test programs share Wine's desktop, so a search by class alone can find
// their windows.
inline std::vector<HWND> vensters_van(DWORD proces, std::string_view soort) {
  struct Zoek {
    DWORD proces;
    std::string_view soort;
    std::vector<HWND> gevonden;
  } zoek{proces, soort, {}};
  EnumWindows(
      [](HWND h, LPARAM l) -> BOOL {
        auto& z = *reinterpret_cast<Zoek*>(l);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == z.proces && IsWindowVisible(h) && klasse(h) == z.soort) z.gevonden.push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&zoek));
  return zoek.gevonden;
}

// The visible dialog windows of a process.
inline std::vector<HWND> dialogen_van(DWORD proces) { return vensters_van(proces, "#32770"); }

// The first visible window of this class of this test program, or null.
inline HWND eigen_venster(std::string_view soort) {
  auto v = vensters_van(GetCurrentProcessId(), soort);
  return v.empty() ? nullptr : v.front();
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

// A window for a failure message: its class and its text.
inline std::string beschrijf(HWND h) {
  if (!h) return "(geen venster)";
  return klasse(h) + " \"" + venstertekst(h).substr(0, 60) + "\"";
}

// The focus is on this window, or comes to it within the time. Test programs
// run side by side on one display and take the activation from each other:
// a thread that lost it has no focus until its window is active again, and
// then the window puts the focus back where it was. So this thread's messages
// are pumped while it waits, and once its window has lost the activation for
// a while, the window is brought to the front again.
inline ::testing::AssertionResult krijgt_focus(HWND verwacht, int ms = 5000) {
  const auto begin = std::chrono::steady_clock::now();
  const auto einde = begin + std::chrono::milliseconds(ms);
  bool voorgehaald = false;
  for (;;) {
    HWND nu = GetFocus();
    if (nu == verwacht) return ::testing::AssertionSuccess();
    const auto tijd = std::chrono::steady_clock::now();
    if (tijd >= einde)
      return ::testing::AssertionFailure() << "de focus is op " << beschrijf(nu) << ", niet op " << beschrijf(verwacht);
    if (!nu && !voorgehaald && verwacht && tijd - begin > std::chrono::milliseconds(ms / 4)) {
      SetForegroundWindow(GetAncestor(verwacht, GA_ROOT));
      voorgehaald = true;
    }
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// BESTUURDER_PAUZE_MS in the environment: how long a window is held before
// it is answered, for screenshots taken from outside; 0 when unset.
inline int pauze_ms() {
  wchar_t pauze[16] = {};
  return GetEnvironmentVariableW(L"BESTUURDER_PAUZE_MS", pauze, 16) > 0 ? _wtoi(pauze) : 0;
}

// A window class of a test's own, made once; a second registration fails
// harmlessly and the class stays as first made.
inline void registreer_proefklasse(const wchar_t* naam, WNDPROC procedure) {
  WNDCLASSW k{};
  k.lpfnWndProc = procedure;
  k.hInstance = GetModuleHandleW(nullptr);
  k.lpszClassName = naam;
  RegisterClassW(&k);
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


// --- Steps run from a thread timer every 30 ms, while a modal loop runs,
// until the step returns true.
inline std::map<UINT_PTR, std::function<bool()>>& timerstappen() {
  static std::map<UINT_PTR, std::function<bool()>> s;
  return s;
}

inline void CALLBACK stap_tik(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = timerstappen().find(id);
  if (it == timerstappen().end()) return;
  auto stap = it->second;
  if (stap()) {
    KillTimer(nullptr, id);
    timerstappen().erase(id);
  }
}

inline void straks(std::function<bool()> stap) { timerstappen()[SetTimer(nullptr, 0, 30, stap_tik)] = std::move(stap); }

// Ends the steps that are still waiting.
inline void stop_timerstappen() {
  for (const auto& [id, stap] : timerstappen()) KillTimer(nullptr, id);
  timerstappen().clear();
}


// --- A script of answers for the dialogs and list windows that a piece of
// code opens on this thread while it runs: each step waits for the next new
// window (a task dialog, or the program's list choice "QuorvelKeuze"), reads
// what it shows and answers it.
struct Stap {
  // TotEnMet: OK to every task dialog without a progress bar, until one that
  // shows moet_tonen has been answered too.
  enum Soort { Knop, Rij, Annuleer, TotEnMet, Velden } soort = Knop;
  int knop = IDOK;        // Knop: the task dialog button
  std::size_t rij = 0;    // Rij: the list row chosen with Enter
  std::string moet_tonen; // the window must show this text (skips progress dialogs and the like)
  std::vector<std::string> velden;  // Velden: typed over a form's fields in order, then Enter
};
inline Stap knop(int id, std::string moet_tonen = "") { return {Stap::Knop, id, 0, std::move(moet_tonen), {}}; }
inline Stap rij(std::size_t r, std::string moet_tonen = "") { return {Stap::Rij, 0, r, std::move(moet_tonen), {}}; }
inline Stap annuleer(std::string moet_tonen = "") { return {Stap::Annuleer, 0, 0, std::move(moet_tonen), {}}; }
inline Stap ok_tot_en_met(std::string moet_tonen) { return {Stap::TotEnMet, IDOK, 0, std::move(moet_tonen), {}}; }
inline Stap velden(std::vector<std::string> teksten, std::string moet_tonen = "") {
  return {Stap::Velden, 0, 0, std::move(moet_tonen), std::move(teksten)};
}

struct Gezien {
  std::string klasse;
  std::string titel;
  std::vector<std::string> teksten;  // the texts of its controls, in order
  std::vector<std::string> rijen;    // a list choice's rows
  long gekozen = -1;                 // the preselected row
  std::vector<std::string> velden;   // a form's fields as they were offered
};

// What the script does after its last step (or after a step found no window).
enum class Daarna {
  Stoppen,  // nothing more
  Sluiten,  // every further dialog (other than a progress dialog) or list window is
            // unexpected: it is kept in onverwacht and closed, so that the code under
            // test never waits for an answer nobody gives; until the caller lets go of
            // the script
};

struct Spel {
  std::vector<Stap> stappen;
  std::size_t volgende = 0;
  HWND vorige = nullptr;
  int tikken = 0;         // ticks the current step has waited for its window
  int bezig_tikken = 0;   // of which behind a progress dialog
  std::vector<Gezien> gezien;
  std::string fout;  // set when a step found no window in time
  int pauze_ms = 0;  // see pauze_ms()
  std::chrono::steady_clock::time_point open_sinds{};
  HWND wacht_op = nullptr;
  Daarna daarna = Daarna::Stoppen;
  std::vector<Gezien> onverwacht;
  // Called with each window a step answers, before the answer (an
  // inspection, a screenshot); it may move the focus but leaves the window
  // as it found it.
  std::function<void(HWND)> bij_elk_venster;
};

inline std::vector<std::string> lijstrijen(HWND lijst) {
  std::vector<std::string> rijen;
  auto n = SendMessageW(lijst, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    std::wstring r(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    r.resize(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXT, i, reinterpret_cast<LPARAM>(r.data()))));
    rijen.push_back(smal(r));
  }
  return rijen;
}

// A form's fields are its edit controls numbered from 11.
inline constexpr int EERSTE_VELD = 11;

inline Gezien lees(HWND w) {
  Gezien g;
  g.klasse = klasse(w);
  g.titel = venstertekst(w);
  for (const auto& k : kinderen(w))
    if (!k.tekst.empty()) g.teksten.push_back(k.tekst);
  for (int id = EERSTE_VELD; HWND veld = GetDlgItem(w, id); ++id) g.velden.push_back(venstertekst(veld));
  HWND lijst = GetDlgItem(w, 10);
  if (lijst && klasse(lijst) == "ListBox") {
    g.rijen = lijstrijen(lijst);
    g.gekozen = static_cast<long>(SendMessageW(lijst, LB_GETCURSEL, 0, 0));
  }
  return g;
}

inline bool toont(const Gezien& g, std::string_view tekst) {
  for (const auto& t : g.teksten)
    if (t.find(tekst) != std::string::npos) return true;
  return false;
}

// The visible dialog or list choice of this thread, other than the one answered last.
inline HWND nieuw_venster(HWND vorige) {
  struct Zoek {
    HWND vorige, gevonden = nullptr;
  } zoek{vorige};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        auto& z = *reinterpret_cast<Zoek*>(l);
        std::string k = klasse(h);
        if (h != z.vorige && IsWindowVisible(h) && (k == "#32770" || k == "QuorvelKeuze")) {
          z.gevonden = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&zoek));
  return zoek.gevonden;
}

// Closes a window the script did not expect: a dialog with its Cancel, No or
// OK button (or else its first button), a list window with Cancel.
inline void sluit(HWND w) {
  HWND knop = nullptr;
  for (int id : {IDCANCEL, IDNO, IDOK, IDCLOSE})
    if (!knop) knop = GetDlgItem(w, id);
  if (!knop)
    for (const auto& k : kinderen(w))
      if (k.klasse == "Button" && (k.stijl & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
        knop = k.venster;
        break;
      }
  if (knop)
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(knop), BN_CLICKED), reinterpret_cast<LPARAM>(knop));
  else
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
}

inline std::map<UINT_PTR, std::shared_ptr<Spel>>& spellen() {
  static std::map<UINT_PTR, std::shared_ptr<Spel>> s;
  return s;
}

inline void CALLBACK speel_tik(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = spellen().find(id);
  if (it == spellen().end()) return;
  auto spel = it->second;
  auto stoppen = [&] {
    KillTimer(nullptr, id);
    spellen().erase(id);
  };
  HWND w = nieuw_venster(IsWindow(spel->vorige) ? spel->vorige : nullptr);
  if (spel->volgende >= spel->stappen.size()) {
    // Only this tick and the timer's list still hold the script: the caller has let go.
    if (spel->daarna == Daarna::Stoppen || spel.use_count() <= 2) return stoppen();
    if (w && !voortgangsbalk(w)) {
      spel->onverwacht.push_back(lees(w));
      sluit(w);
      spel->vorige = w;
    }
    return;
  }
  const Stap& s = spel->stappen[spel->volgende];
  Gezien g;
  if (w) g = lees(w);
  if (s.soort == Stap::TotEnMet && w && !voortgangsbalk(w) && !toont(g, s.moet_tonen)) {
    if (spel->bij_elk_venster) spel->bij_elk_venster(w);
    spel->gezien.push_back(std::move(g));
    klik(w, IDOK);
    spel->vorige = w;
    spel->tikken = spel->bezig_tikken = 0;
    return;
  }
  if (!w || (!s.moet_tonen.empty() && !toont(g, s.moet_tonen))) {
    // About 45 seconds for the window; while a progress dialog shows the
    // program is at work, and its job may take up to five minutes.
    if (w && voortgangsbalk(w) ? ++spel->bezig_tikken < 10000 : ++spel->tikken < 1500) return;
    spel->fout = "geen venster voor stap " + std::to_string(spel->volgende);
    if (w) {
      spel->onverwacht.push_back(std::move(g));
      sluit(w);
      spel->vorige = w;
    }
    spel->volgende = spel->stappen.size();
    return;
  }
  spel->tikken = spel->bezig_tikken = 0;
  if (spel->pauze_ms > 0) {
    auto nu = std::chrono::steady_clock::now();
    if (spel->wacht_op != w) {
      spel->wacht_op = w;
      spel->open_sinds = nu;
    }
    if (nu - spel->open_sinds < std::chrono::milliseconds(spel->pauze_ms)) return;
  }
  if (spel->bij_elk_venster) spel->bij_elk_venster(w);
  spel->gezien.push_back(std::move(g));
  if (s.soort == Stap::Rij) {
    SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, s.rij, 0);
    PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
  } else if (s.soort == Stap::Annuleer) {
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
  } else if (s.soort == Stap::Velden) {
    for (std::size_t i = 0; i < s.velden.size(); ++i)
      SetWindowTextW(GetDlgItem(w, EERSTE_VELD + static_cast<int>(i)), breed(s.velden[i]).c_str());
    PostMessageW(GetDlgItem(w, EERSTE_VELD), WM_KEYDOWN, VK_RETURN, 0);
  } else {
    klik(w, s.knop);
  }
  spel->vorige = w;
  ++spel->volgende;
}

// Starts the script on this thread's timer; the caller then runs the code
// whose modal loops dispatch it, and reads gezien and fout afterwards.
inline std::shared_ptr<Spel> speel(std::vector<Stap> stappen, Daarna daarna = Daarna::Stoppen,
                                   std::function<void(HWND)> bij_elk_venster = {}) {
  auto spel = std::make_shared<Spel>();
  spel->stappen = std::move(stappen);
  spel->daarna = daarna;
  spel->bij_elk_venster = std::move(bij_elk_venster);
  spel->pauze_ms = pauze_ms();
  spellen()[SetTimer(nullptr, 0, 30, speel_tik)] = spel;
  return spel;
}

// Runs the driver on a thread of its own beside the dialog that the test
// shows on its own thread; joins it at the end of the scope.
class Bestuurder {
 public:
  explicit Bestuurder(std::function<void()> werk) : draad_(std::move(werk)) {}
  ~Bestuurder() { draad_.join(); }
  Bestuurder(const Bestuurder&) = delete;
  Bestuurder& operator=(const Bestuurder&) = delete;

 private:
  std::thread draad_;
};

}  // namespace bestuurder
