// The main window, for now in its least form: a top-level window of the class
// that a second start looks for, which takes the document hand-over. The
// tiles, menus and start-up sequence replace this body.
#include <windows.h>

#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/berichten.h"
#include "vensters/hoofdvenster.h"

namespace {

void open_document(const std::string& pad) { logboek_regel("Document geopend: " + pad); }

LRESULT CALLBACK hoofdvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_COPYDATA: {
      const auto* gegevens = reinterpret_cast<const COPYDATASTRUCT*>(l);
      if (!gegevens || gegevens->dwData != DOCUMENT_OVERDRACHT) return FALSE;
      std::wstring pad(static_cast<const wchar_t*>(gegevens->lpData), gegevens->cbData / sizeof(wchar_t));
      open_document(smal(pad));
      return TRUE;
    }
    case WM_DESTROY:
      logboek_regel("Quorvel gesloten.");
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(venster, bericht, w, l);
}

}  // namespace

int draai_hoofdvenster(const Startopties& opties) {
  HINSTANCE instantie = GetModuleHandleW(nullptr);
  WNDCLASSEXW klasse{};
  klasse.cbSize = sizeof klasse;
  klasse.lpfnWndProc = hoofdvenster_proc;
  klasse.hInstance = instantie;
  klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  klasse.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  klasse.lpszClassName = L"QuorvelHoofdvenster";
  klasse.hIcon = LoadIconW(instantie, MAKEINTRESOURCEW(1));
  if (!RegisterClassExW(&klasse)) return 1;
  HWND venster = CreateWindowExW(0, L"QuorvelHoofdvenster", L"Quorvel", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 640, 480, nullptr, nullptr, instantie, nullptr);
  if (!venster) return 1;
  ShowWindow(venster, SW_SHOWNORMAL);
  UpdateWindow(venster);
  logboek_regel("Quorvel " + std::string(VERSIE) + " gestart.");
  if (opties.document) open_document(*opties.document);
  MSG bericht;
  while (GetMessageW(&bericht, nullptr, 0, 0) > 0) {
    TranslateMessage(&bericht);
    DispatchMessageW(&bericht);
  }
  return static_cast<int>(bericht.wParam);
}
