#pragma once
// Tests of the Linux build that ask a real program (poppler, qpdf, python)
// about our files: its standard output, and a path quoted for the shell.

#include <cstdio>
#include <string>
#include <utility>

#include "kern/bestand.h"

// The standard output and exit status of a shell command; status -1 when it
// could not start.
inline std::pair<std::string, int> uitvoer_en_status(const std::string& opdracht) {
  std::string uit;
  FILE* f = popen(opdracht.c_str(), "r");
  if (!f) return {"", -1};
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) uit.append(buf, n);
  return {uit, pclose(f)};
}

// The standard output of a shell command; empty when it could not start.
inline std::string uitvoer(const std::string& opdracht) { return uitvoer_en_status(opdracht).first; }

// A text between single quotes for the shell.
inline std::string citeer(const std::string& s) {
  std::string uit = "'";
  for (char c : s) uit += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return uit + "'";
}
inline std::string citeer(const fs::path& p) { return citeer(pad_tekst(p)); }
