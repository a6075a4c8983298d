#pragma once
// Files, folders, environment and clock: the thin seam to the operating system
// (bestand_win.cpp, bestand_posix.cpp). Paths are std::filesystem::path; texts
// are UTF-8. Failures carry the system's own message followed by
// " (os error N)".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"

namespace fs = std::filesystem;

// A path from UTF-8 text and back.
fs::path pad(std::string_view utf8);
std::string pad_tekst(const fs::path& p);
// A document's name without its folder and extension ("Brief.pdf" gives
// "Brief"), for the names of files made from it; "" for ".." or nothing.
std::string naam_stam(std::string_view naam);

// The system's description of an error number, as "message (os error N)".
std::string os_fout_tekst(std::uint32_t code);

// A regular file open for reading at any position; closed when the last
// copy is dropped.
struct Bestandsbron;
struct Leesbestand {
  std::shared_ptr<Bestandsbron> bron;
  std::uint64_t grootte = 0;  // when it was opened
};

// Why a file could not be read.
struct Leesfout {
  std::string tekst;                 // the system's description, or a short Dutch one
  bool geen_gewoon_bestand = false;  // a device, pipe or socket: never opened
  bool te_groot = false;             // larger than the caller's limit: nothing read
  std::uint64_t grootte = 0;         // the file's size when te_groot
};
template <class T>
using Leesresultaat = std::expected<T, Leesfout>;

// Opens a regular file for reading. A folder gives the system's description;
// a device, pipe or socket is turned down before it is opened, so a pipe
// without a writer never holds the caller up.
Leesresultaat<Leesbestand> open_leesbestand(const fs::path& p);
// Up to n bytes from position pos on; fewer only where the file ends.
Resultaat<std::string> lees_stuk(const Leesbestand& b, std::uint64_t pos, std::uint64_t n);
// As lees_stuk, the bytes appended to uit, which keeps its room between
// pieces; on a failure uit is as it was.
Resultaat<void> lees_stuk_erbij(const Leesbestand& b, std::uint64_t pos, std::uint64_t n, std::string& uit);
// Up to n bytes from position pos on, straight into doel; gives how many were
// read, fewer only where the file ends.
Resultaat<std::size_t> lees_in(const Leesbestand& b, std::uint64_t pos, char* doel, std::size_t n);
// A regular file read whole when it holds at most grens bytes; a larger one
// is turned down before anything is read.
Leesresultaat<std::string> lees_begrensd(const fs::path& p, std::uint64_t grens);

// The limit of lees_bestand: far above the program's own files (settings,
// logbook, protected files).
inline constexpr std::uint64_t STANDAARD_LEESGRENS = 256ull << 20;
// lees_begrensd with the failure as its text.
Resultaat<std::string> lees_bestand(const fs::path& p, std::uint64_t grens = STANDAARD_LEESGRENS);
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
