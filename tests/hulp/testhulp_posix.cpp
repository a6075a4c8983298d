#include <cstdlib>

#include "tests/hulp/testhulp.h"

void zet_omgeving(const char* naam, const std::string& waarde) {
  if (waarde.empty()) ::unsetenv(naam);
  else ::setenv(naam, waarde.c_str(), 1);
}
