#pragma once
// ZIP archives: reading from memory or a file (stored and deflate entries,
// CRC-32 checked, ZIP64 sizes and offsets) and writing in memory (stored or
// deflate entries).
//
// The reader trusts nothing in the archive: every offset and size is checked
// against the bytes, sizes are computed in 64 bits, the data of an entry may
// not overlap the central directory or another entry's header, and inflating
// stops at a limit per entry and a limit for all entries read from one
// archive together. Failures are short Dutch technical texts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/resultaat.h"

namespace zip {

inline constexpr std::uint16_t METHODE_OPGESLAGEN = 0;
inline constexpr std::uint16_t METHODE_DEFLATE = 8;

// Limits on what the reader will inflate.
struct Grenzen {
  std::uint64_t max_deel = 256ull << 20;    // one entry, inflated
  std::uint64_t max_totaal = 1ull << 30;    // all entries read from one archive
  std::uint64_t max_delen = 1'000'000;      // entries in the central directory
  std::uint64_t max_map = 128ull << 20;     // bytes of the central directory
};

// One entry as the central directory describes it.
struct Deel {
  std::string naam;            // UTF-8 (code page 437 decoded when the UTF-8 flag is not set)
  std::string ruwe_naam;       // the name's bytes as stored
  std::uint16_t methode = 0;   // METHODE_OPGESLAGEN, METHODE_DEFLATE or another method
  std::uint16_t vlaggen = 0;   // general purpose flags
  std::uint32_t crc32 = 0;
  std::uint64_t gecomprimeerd = 0;  // size of the stored data
  std::uint64_t grootte = 0;        // size after inflating
  std::uint64_t lokale_kop = 0;     // offset of the local header
  std::uint16_t dos_tijd = 0, dos_datum = 0;
  bool versleuteld = false;
  bool is_map = false;         // the name ends in "/"
  // The Unix mode (file type and permission bits) when the archive was made
  // on Unix ("version made by" names Unix and the mode is not 0); 0 otherwise.
  std::uint16_t unix_modus = 0;
};

// File types of a Unix mode.
inline constexpr std::uint16_t UNIX_SOORT = 0170000;
inline constexpr std::uint16_t UNIX_LINK = 0120000;
inline constexpr std::uint16_t UNIX_BESTAND = 0100000;
inline constexpr std::uint16_t UNIX_MAP = 0040000;

// An opened archive: its bytes in memory, or an open file of which only the
// central directory and the entries asked for are read. Reading counts the
// inflated bytes in the archive, so one archive is read by one thread at a
// time.
struct Archief {
  std::string bytes;
  Leesbestand bestand;                  // when it is read from a file
  std::uint64_t lengte = 0;             // of the bytes or the file
  std::vector<Deel> delen;     // in central-directory order
  Grenzen grenzen;
  std::uint64_t centraal_begin = 0;     // offset of the central directory
  std::vector<std::uint64_t> koppen;    // local header offsets, ascending
  mutable std::uint64_t uitgepakt = 0;  // bytes inflated so far, against max_totaal
};

// Reads the central directory. Fails when the bytes are no ZIP archive or the
// directory is damaged.
Resultaat<Archief> open_archief(std::string bytes, const Grenzen& grenzen = {});
// The same for an open file; reading an entry may then also fail with the
// system's description.
Resultaat<Archief> open_archief(Leesbestand bestand, const Grenzen& grenzen = {});

// The names of all entries in central-directory order.
std::vector<std::string> namen(const Archief& archief);

// The first entry whose UTF-8 name equals naam exactly (byte for byte,
// case-sensitive); nullptr when there is none.
const Deel* zoek(const Archief& archief, std::string_view naam);

// Checks that the entry can be read: not encrypted, stored or deflate, a sound
// local header, and its data inside the archive without overlapping the
// central directory. Does not inflate.
Resultaat<void> controleer_deel(const Archief& archief, const Deel& deel);

// The whole entry, inflated and checked against its CRC-32 and declared size
// (controleer_deel first).
Resultaat<std::string> lees_deel(const Archief& archief, const Deel& deel);
// The same handed on in pieces of at most 256 KiB as it is inflated. The
// checks of the whole come after the last piece: on a failure the caller
// throws away what it was given.
using DeelSchrijver = std::function<Resultaat<void>(std::string_view stuk)>;
Resultaat<void> lees_deel_in_stukken(const Archief& archief, const Deel& deel, const DeelSchrijver& schrijf);
// The entry inflated piece by piece into a new file at doel (one that is
// there is replaced); on a failure what was written is removed.
Resultaat<void> pak_deel_uit(const Archief& archief, const Deel& deel, const fs::path& doel);
// The same by name; a missing entry fails with "deel niet gevonden: {naam}".
Resultaat<std::string> lees_deel(const Archief& archief, std::string_view naam);
// lees_deel, and the content must be valid UTF-8 (a byte-order mark stays).
Resultaat<std::string> lees_deel_als_tekst(const Archief& archief, const Deel& deel);
// lees_deel_in_stukken with the same UTF-8 check, made over the pieces as
// they come (a character may be split between two of them). Every failure of
// the archive goes before the UTF-8 failure, as in lees_deel_als_tekst.
Resultaat<void> lees_deel_als_tekst_in_stukken(const Archief& archief, const Deel& deel, const DeelSchrijver& schrijf);

// True when naam is a bare file name that can safely be created inside a
// folder: not empty, no slash, backslash or colon, not "." or "..", no control
// characters, no trailing dot or space, no Windows device name. Entry names
// are untrusted; unpack only entries that pass.
bool is_kale_bestandsnaam(std::string_view naam);

// True when one component of a path names a Windows device instead of a file:
// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with a superscript digit), CONIN$
// and CONOUT$, in any case, with or without an extension ("nul.txt",
// "Com1 .tar.gz"). Creating such a name on Windows opens the device.
bool is_apparaatnaam(std::string_view deel);

// CRC-32 as ZIP uses it, of the bytes, or continued from an earlier value.
std::uint32_t crc32(std::string_view bytes);
std::uint32_t crc32_verder(std::uint32_t vorige, std::string_view bytes);

// Writing an archive in memory.
struct DeelOpties {
  std::uint16_t methode = METHODE_DEFLATE;
  int niveau = -1;                 // zlib level; -1 is zlib's default
  std::uint16_t dos_tijd = 0;      // 00:00:00
  std::uint16_t dos_datum = 0x21;  // 1980-01-01, the earliest date ZIP can hold
  std::uint16_t unix_modus = 0;    // written with "made by Unix" when not 0
};

struct Schrijver {
  std::string bytes;                 // local headers and data written so far
  std::vector<Deel> delen;           // for the central directory
  bool afgesloten = false;
};

// Appends one whole entry. Names are UTF-8 (the UTF-8 flag is set when the
// name is not plain ASCII). Fails for an unknown method, an empty or too long
// name, sizes beyond 4 GB (no ZIP64 on writing) or a closed writer.
Resultaat<void> voeg_toe(Schrijver& schrijver, std::string_view naam, std::string_view inhoud,
                         const DeelOpties& opties = {});
// Writes the central directory and returns the archive's bytes; the writer is
// closed afterwards.
Resultaat<std::string> sluit_af(Schrijver& schrijver);

}  // namespace zip
