#include <windows.h>

#include "kern/win_eigenaars.h"
#include "tests/hulp/testhulp.h"

void zet_omgeving(const char* naam, const std::string& waarde) {
  std::wstring n = breed(naam), w = breed(waarde);
  SetEnvironmentVariableW(n.c_str(), waarde.empty() ? nullptr : w.c_str());
}

struct Kindprocesdeel {
  Handle proces;
  bool klaar = false;
  ~Kindprocesdeel() {
    if (!proces || klaar) return;
    TerminateProcess(proces.get(), 99);
    WaitForSingleObject(proces.get(), 5'000);
  }
};

Kindproces::Kindproces(const std::vector<std::string>& argumenten) : kind_(std::make_shared<Kindprocesdeel>()) {
  wchar_t zelf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, zelf, static_cast<DWORD>(std::size(zelf)));
  if (n == 0 || n >= std::size(zelf)) return;
  std::wstring regel = L"\"" + std::wstring(zelf, n) + L"\"";
  for (const auto& a : argumenten) regel += L" \"" + breed(a) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  Handle draad(pi.hThread);
  kind_->proces = Handle(pi.hProcess);
}

std::optional<int> Kindproces::wacht(int seconden) {
  if (!kind_->proces || kind_->klaar) return std::nullopt;
  if (WaitForSingleObject(kind_->proces.get(), static_cast<DWORD>(seconden) * 1000) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(kind_->proces.get(), &code);
  kind_->klaar = true;
  return static_cast<int>(code);
}
