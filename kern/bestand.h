#pragma once
// Files, folders, environment and clock: the thin seam to the operating system
// (bestand_win.cpp, bestand_posix.cpp). Paths are std::filesystem::path; texts
// are UTF-8. Failures carry the system's own message followed by
// " (os error N)".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"

namespace fs = std::filesystem;

// A path from UTF-8 text and back.
fs::path pad(std::string_view utf8);
std::string pad_tekst(const fs::path& p);

// The system's description of an error number, as "message (os error N)".
std::string os_fout_tekst(std::uint32_t code);

Resultaat<std::string> lees_bestand(const fs::path& p);
// Creates or replaces the file with these bytes, flushed to disk.
Resultaat<void> schrijf_bestand(const fs::path& p, std::string_view inhoud);
// Appends to the file, creating it; others may read, write and delete it meanwhile.
Resultaat<void> voeg_toe_aan_bestand(const fs::path& p, std::string_view inhoud);
// Renames, replacing an existing target.
Resultaat<void> hernoem_bestand(const fs::path& van, const fs::path& naar);
bool verwijder_bestand(const fs::path& p);
// Creates the folder with its missing parents; true when it exists afterwards.
bool maak_mappen(const fs::path& p);
// Removes the folder with everything in it.
bool verwijder_map(const fs::path& p);
// An existing file that is not a folder.
bool is_bestand(const fs::path& p);
std::optional<std::uint64_t> bestandsgrootte(const fs::path& p);

// The value of an environment variable; none when missing or not valid text.
std::optional<std::string> omgevingsvariabele(const char* naam);
// The system's temporary folder.
fs::path tijdelijke_map();
// The folder of the running executable (empty when unknown).
fs::path programmamap();

struct LokaleTijd {
  int jaar = 0, maand = 0, dag = 0, uur = 0, minuut = 0, seconde = 0;
};
LokaleTijd lokale_tijd();
// "2026-12-13 14:05:09"
std::string tijdstempel(const LokaleTijd& t);
