#pragma once
// An inspection of one open window as a keyboard and screen-reader user
// meets it: every control that takes the focus has a name; Tab moves the
// focus out of every control and a full round comes back to the start; the
// window lies inside the work area; and, where asked, every button and every
// label before a field has an access key of its own, which the screen reader
// names on the control and which, on a label, moves the focus to its field.
// Each finding is a line of text; none means the window passed.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/msaa_win.h"

namespace inspectie {

// How a key reaches the window: through the loop that serves it (the
// program's message loop, or a modal window's own).
using Verwerker = std::function<void(MSG&)>;

inline std::string beschrijf(HWND h) {
  return bestuurder::klasse(h) + " \"" + bestuurder::venstertekst(h) + "\"";
}

inline std::string teken(wchar_t c) { return smal(std::wstring_view(&c, 1)); }

inline bool neemt_focus(HWND h) {
  const LONG_PTR stijl = GetWindowLongPtrW(h, GWL_STYLE);
  return IsWindowVisible(h) && IsWindowEnabled(h) && (stijl & WS_TABSTOP);
}

inline std::vector<HWND> kinderen_in_volgorde(HWND venster) {
  std::vector<HWND> v;
  for (HWND h = GetWindow(venster, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
  return v;
}

// The key letter marked with "&" in a control's text (upper case), or 0.
inline wchar_t toets_in(const std::string& tekst) {
  for (std::size_t i = 0; i + 1 < tekst.size(); ++i) {
    if (tekst[i] != '&') continue;
    if (tekst[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(tekst[i + 1])));
  }
  return 0;
}

inline bool is_invoer(HWND h) {
  const std::string k = bestuurder::klasse(h);
  if (k == "Edit") return !(GetWindowLongPtrW(h, GWL_STYLE) & ES_READONLY);
  return k == "ListBox" || k == "ComboBox";
}

inline bool is_tekstknop(HWND h) {
  if (bestuurder::klasse(h) != "Button") return false;
  switch (GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON:
    case BS_3STATE: case BS_AUTO3STATE: case BS_GROUPBOX: case BS_AUTORADIOBUTTON: case BS_OWNERDRAW:
      return true;
    default:
      return false;
  }
}

struct Opties {
  bool toegangstoetsen = true;
  // Button texts that keep no access key by convention (OK, Cancel, Close).
  std::vector<std::string> zonder_toets;
};

inline std::vector<std::string> inspecteer(HWND venster, const Verwerker& verwerk, const Opties& o) {
  std::vector<std::string> fouten;
  const std::string wie = bestuurder::venstertekst(venster) + ": ";
  const auto kinderen = kinderen_in_volgorde(venster);
  std::vector<HWND> focusbaar;
  for (HWND h : kinderen)
    if (neemt_focus(h)) focusbaar.push_back(h);
  if (focusbaar.empty()) fouten.push_back(wie + "geen besturing die de focus neemt");

  for (HWND h : focusbaar) {
    auto g = msaa::lees(h);
    if (!g.naam || g.naam->empty()) fouten.push_back(wie + "geen naam voor " + beschrijf(h));
  }

  // Tab from each control, round the window.
  if (!focusbaar.empty()) {
    HWND begin = focusbaar.front();
    SetFocus(begin);
    HWND nu = GetFocus();
    std::size_t stappen = 0;
    do {
      MSG m{nu, WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {}};
      verwerk(m);
      HWND daarna = GetFocus();
      // A window with one control (a message with its OK) has its round
      // in one step.
      if (daarna == nu && focusbaar.size() > 1) {
        fouten.push_back(wie + "Tab blijft in " + beschrijf(nu));
        break;
      }
      if (!daarna || GetAncestor(daarna, GA_ROOT) != venster) {
        fouten.push_back(wie + "Tab verlaat het venster na " + beschrijf(nu));
        break;
      }
      nu = daarna;
    } while (nu != begin && ++stappen <= focusbaar.size() + 1);
    if (nu != begin && fouten.empty()) fouten.push_back(wie + "een rondje Tab komt niet terug bij het begin");
  }

  // Inside the work area (a maximised window fills it by its own rule).
  if (!IsZoomed(venster)) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(venster, MONITOR_DEFAULTTONEAREST), &mi);
    RECT r{};
    GetWindowRect(venster, &r);
    const RECT& w = mi.rcWork;
    if (r.left < w.left || r.top < w.top || r.right > w.right || r.bottom > w.bottom)
      fouten.push_back(wie + "buiten het werkgebied: (" + std::to_string(r.left) + ", " + std::to_string(r.top) +
                       ")-(" + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")");
  }

  if (!o.toegangstoetsen) return fouten;
  std::vector<wchar_t> gezien;
  for (std::size_t i = 0; i < kinderen.size(); ++i) {
    HWND h = kinderen[i];
    if (!IsWindowVisible(h)) continue;
    const bool label = bestuurder::klasse(h) == "Static" && i + 1 < kinderen.size() && is_invoer(kinderen[i + 1]) &&
                       IsWindowVisible(kinderen[i + 1]);
    if (!label && !is_tekstknop(h)) continue;
    const std::string t = bestuurder::venstertekst(h);
    const wchar_t toets = toets_in(t);
    if (!toets) {
      if (std::find(o.zonder_toets.begin(), o.zonder_toets.end(), t) == o.zonder_toets.end())
        fouten.push_back(wie + "geen toegangstoets op " + beschrijf(h));
      continue;
    }
    if (std::find(gezien.begin(), gezien.end(), toets) != gezien.end())
      fouten.push_back(wie + "toegangstoets Alt+" + teken(toets) + " dubbel, ook op " + beschrijf(h));
    gezien.push_back(toets);
    HWND doel = label ? kinderen[i + 1] : h;
    auto g = msaa::lees(doel);
    std::string verwacht = "Alt+" + teken(toets);
    std::string gelezen = g.sneltoets.value_or("");
    // The letter as the text writes it, in either case.
    if (!gelezen.empty() && gelezen.back() >= 'a' && gelezen.back() <= 'z')
      gelezen.back() = static_cast<char>(gelezen.back() - 32);
    if (gelezen != verwacht)
      fouten.push_back(wie + "de schermlezer noemt \"" + g.sneltoets.value_or("") + "\" in plaats van " + verwacht +
                       " op " + beschrijf(doel));
    // The key of a label takes the focus to its field, the key of a check
    // box or radio button to that button, from anywhere. (A push button's
    // key presses it, which would run its command.)
    const LONG_PTR soort = GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK;
    const bool keuzeknop = !label && (soort == BS_AUTOCHECKBOX || soort == BS_AUTORADIOBUTTON ||
                                      soort == BS_AUTO3STATE);
    if (label || keuzeknop) {
      const LRESULT stand = keuzeknop ? SendMessageW(h, BM_GETCHECK, 0, 0) : 0;
      SetFocus(focusbaar.front() == doel && focusbaar.size() > 1 ? focusbaar.back() : focusbaar.front());
      MSG m{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(std::towlower(toets)), 0x20000001, 0, {}};
      verwerk(m);
      if (GetFocus() != doel)
        fouten.push_back(wie + "Alt+" + teken(toets) + " brengt de focus niet naar " + beschrijf(doel));
      if (keuzeknop) SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(stand), 0);
    }
  }
  return fouten;
}

}  // namespace inspectie
