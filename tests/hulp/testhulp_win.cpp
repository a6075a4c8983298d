#include <windows.h>

#include "kern/win_eigenaars.h"
#include "tests/hulp/testhulp.h"

void zet_omgeving(const char* naam, const std::string& waarde) {
  std::wstring n = breed(naam), w = breed(waarde);
  SetEnvironmentVariableW(n.c_str(), waarde.empty() ? nullptr : w.c_str());
}
