#pragma once
// Runs a Linux program (poppler's tools, qpdf, ImageMagick) from a test under
// Wine, so that what the Windows build writes is judged by readers nobody
// here wrote. Wine starts Linux programs itself; on Windows there is no such
// road and the caller skips.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kern/bestand.h"
#include "kern/win_eigenaars.h"

namespace linux_hulp {

// The Linux path of a file or folder of the Windows side; none outside Wine.
inline std::optional<std::string> linux_pad(const fs::path& p) {
  using Omzetter = char*(CDECL*)(LPCWSTR);
  auto omzet = reinterpret_cast<Omzetter>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!omzet) return std::nullopt;
  std::unique_ptr<char, void (*)(char*)> uit(omzet(breed(pad_tekst(p)).c_str()),
                                             [](char* t) { HeapFree(GetProcessHeap(), 0, t); });
  if (!uit) return std::nullopt;
  return std::string(uit.get());
}

struct Uitvoer {
  int code = -1;
  std::string tekst;  // its output and its errors, as written
};

// Runs the program (an absolute Linux path) with its arguments, as they are
// (no shell reads them), and waits for it; its two output streams go through
// a file in the folder. None where Linux programs cannot be started.
inline std::optional<Uitvoer> draai(const std::vector<std::string>& argumenten, const fs::path& map) {
  using Starter = int(CDECL*)(char* const[], int);
  auto start = reinterpret_cast<Starter>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  const fs::path bestand = map / "linux_uitvoer.txt";
  auto uitvoer = linux_pad(bestand);
  if (!start || !uitvoer || argumenten.empty()) return std::nullopt;
  // sh runs "$@" with its output in "$0": the arguments never pass a parser.
  std::vector<std::string> alles = {"/bin/sh", "-c", "\"$@\" >\"$0\" 2>&1", *uitvoer};
  alles.insert(alles.end(), argumenten.begin(), argumenten.end());
  std::vector<char*> argv;
  for (auto& a : alles) argv.push_back(a.data());
  argv.push_back(nullptr);
  Uitvoer u;
  u.code = start(argv.data(), 1);
  u.tekst = lees_bestand(bestand).value_or("");
  return u;
}

}  // namespace linux_hulp
