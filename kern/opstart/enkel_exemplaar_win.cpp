#include <windows.h>

#include "kern/opstart/start.h"
#include "kern/win_eigenaars.h"
#include "vensters/berichten.h"

bool neem_exemplaarmutex() {
  // The handle stays open until the process ends.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"QuorvelDraait");
  return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {

// The running instance has another current folder: hand over the full path.
std::wstring volledig_pad(const std::wstring& p) {
  DWORD nodig = GetFullPathNameW(p.c_str(), 0, nullptr, nullptr);
  if (nodig == 0) return p;
  std::wstring uit(nodig, L'\0');
  DWORD n = GetFullPathNameW(p.c_str(), nodig, uit.data(), nullptr);
  if (n == 0 || n >= nodig) return p;
  uit.resize(n);
  return uit;
}

}  // namespace

bool geef_over_aan_venster(void* doel, const std::optional<std::string>& document, unsigned wacht_ms) {
  HWND venster = static_cast<HWND>(doel);
  if (!venster) return true;
  // Neither call waits for the window's thread: a busy first instance must
  // not hold up the second.
  if (IsIconic(venster)) ShowWindowAsync(venster, SW_RESTORE);
  SetForegroundWindow(venster);
  if (!document) return true;
  std::wstring p = volledig_pad(breed(*document));
  COPYDATASTRUCT gegevens{};
  gegevens.dwData = DOCUMENT_OVERDRACHT;
  gegevens.cbData = static_cast<DWORD>(p.size() * sizeof(wchar_t));
  gegevens.lpData = p.data();
  DWORD_PTR antwoord = 0;
  return SendMessageTimeoutW(venster, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens),
                             SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT, wacht_ms, &antwoord) != 0;
}

bool geef_over_aan_lopend_exemplaar(const std::optional<std::string>& document, unsigned wacht_ms) {
  return geef_over_aan_venster(FindWindowW(L"QuorvelHoofdvenster", nullptr), document, wacht_ms);
}
