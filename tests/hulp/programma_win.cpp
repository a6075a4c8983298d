#include <windows.h>

#include "tests/hulp/programma.h"
#include "tests/hulp/programma_win.h"

Programma start_programma(const std::vector<std::string>& argumenten, const fs::path& map) {
  std::wstring regel = L"\"" + breed(QUORVEL_PROGRAMMA) + L"\"";
  for (const auto& a : argumenten) regel += L" \"" + breed(a) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, map.c_str(), &si, &pi)) return {};
  Handle draad(pi.hThread);
  return {Handle(pi.hProcess), pi.dwProcessId};
}

std::optional<int> wacht_op_programma(const Programma& programma, int seconden) {
  if (WaitForSingleObject(programma.proces.get(), static_cast<DWORD>(seconden) * 1000) != WAIT_OBJECT_0) {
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
