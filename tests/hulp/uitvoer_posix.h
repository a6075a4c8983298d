#pragma once
// Tests of the Linux build that ask a real program (poppler, qpdf, python)
// about our files: its standard output, and a path quoted for the shell.

#include <cstdio>
#include <string>

#include "kern/bestand.h"

// The standard output of a shell command; empty when it could not start.
inline std::string uitvoer(const std::string& opdracht) {
  std::string uit;
  if (FILE* f = popen(opdracht.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) uit.append(buf, n);
    pclose(f);
  }
  return uit;
}

// The path between single quotes (the test folders hold no quote).
inline std::string citeer(const fs::path& p) { return "'" + pad_tekst(p) + "'"; }
