#include <windows.h>

#include <cstdio>

#include "tests/hulp/programma.h"
#include "tests/hulp/programma_win.h"

Programma start_programma(const std::vector<std::string>& argumenten, const fs::path& map) {
  std::wstring regel = L"\"" + breed(QUORVEL_PROGRAMMA) + L"\"";
  for (const auto& a : argumenten) regel += L" \"" + breed(a) + L"\"";
  // Under Wine on a busy machine, CreateProcess has failed now and then for a
  // program that starts fine the next time (a new process that dies while
  // Wine sets it up fails the call). Try again, and write each failure out so
  // that a run that still fails says why.
  for (int poging = 1; poging <= 3; ++poging) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, map.c_str(), &si, &pi)) {
      Handle draad(pi.hThread);
      return {Handle(pi.hProcess), pi.dwProcessId};
    }
    std::fprintf(stderr, "start_programma: CreateProcess failed (attempt %d, error %lu)\n", poging,
                 static_cast<unsigned long>(GetLastError()));
    Sleep(500);
  }
  return {};
}

std::optional<int> wacht_op_programma(const Programma& programma, int seconden) {
  const DWORD wacht = WaitForSingleObject(programma.proces.get(), static_cast<DWORD>(seconden) * 1000);
  if (wacht != WAIT_OBJECT_0) {
    if (wacht != WAIT_TIMEOUT)
      std::fprintf(stderr, "wacht_op_programma: wait failed (%lu, error %lu)\n", static_cast<unsigned long>(wacht),
                   static_cast<unsigned long>(GetLastError()));
    TerminateProcess(programma.proces.get(), 99);
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(programma.proces.get(), &code);
  return static_cast<int>(code);
}

std::optional<int> draai_programma(const std::vector<std::string>& argumenten, const fs::path& map,
                                   int wacht_seconden) {
  Programma programma = start_programma(argumenten, map);
  if (!programma.proces) return std::nullopt;
  return wacht_op_programma(programma, wacht_seconden);
}
