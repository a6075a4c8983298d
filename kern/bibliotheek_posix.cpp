/*
 * Opens one of the program's own modules, trying the program's folder before the build path; only
 * the last attempt's error is logged.
 */
#include "kern/bibliotheek_posix.h"

#include <string>

#include "kern/logboek.h"

void* open_programmamodule(const char* naam, const fs::path& bouwpad, std::string_view wat) {
  for (const fs::path& p : {programmamap() / naam, bouwpad}) {
    if (void* h = ::dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  }
  const char* fout = ::dlerror();
  logboek_regel(std::string(wat) + " laden mislukt: " + (fout ? fout : "onbekend"));
  return nullptr;
}
