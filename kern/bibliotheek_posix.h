#pragma once
// Libraries opened at first use in the Linux build (libcurl, and the
// program's own modules for images and text recognition), so that a road
// that never needs them never loads them.

#include <dlfcn.h>

#include <string_view>

#include "kern/bestand.h"

// The program's module `naam` beside the program, else the one of this build
// at `bouwpad`; nothing, with the logbook line "<wat> laden mislukt: <why>",
// when neither opens.
void* open_programmamodule(const char* naam, const fs::path& bouwpad, std::string_view wat);

// The function `naam` of an opened library into `uit`; false when it is missing.
template <typename F>
bool zoek_functie(void* bibliotheek, const char* naam, F& uit) {
  uit = reinterpret_cast<F>(::dlsym(bibliotheek, naam));
  return uit != nullptr;
}
