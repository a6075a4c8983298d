#include <windows.h>
#include <winioctl.h>

#include <string>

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

Resultaat<void> zet_bestandsgrootte(const fs::path& p, std::uint64_t grootte) {
  // The C library's way of growing a file first checks that the disk has
  // room for all of it; setting the end of the file directly does not.
  BestandHandle h(CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!h) return Fout(os_fout_tekst(GetLastError()));
  DWORD n = 0;
  // Sparse on NTFS, so that the size takes no room; not every file system
  // knows this, and then the end of the file is set all the same.
  (void)DeviceIoControl(h.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &n, nullptr);
  LARGE_INTEGER plek;
  plek.QuadPart = static_cast<LONGLONG>(grootte);
  if (!SetFilePointerEx(h.get(), plek, nullptr, FILE_BEGIN) || !SetEndOfFile(h.get()))
    return Fout(os_fout_tekst(GetLastError()));
  return {};
}
