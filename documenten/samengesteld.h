#pragma once
// Compound files (OLE structured storage, the container of .doc, .xls and
// .ppt files) in memory or in an open file: the directory and the streams,
// read through the FAT, the mini-FAT and the DIFAT. A file opened from disk
// keeps only its tables in memory; a stream is read when asked for.
//
// Nothing in the file is trusted: sector numbers outside the file, chains that
// loop or run past the declared size, directory trees that loop and declared
// sizes larger than the file all give a failure (a short Dutch technical
// text), never a hang.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/resultaat.h"

namespace samengesteld {

struct Item {
  std::string naam;           // UTF-8
  std::string pad;            // "Opslag/Naam" from the root; the root itself is ""
  bool is_stroom = false;     // a stream; otherwise a storage (or the root)
  std::uint32_t begin = 0;    // first sector
  std::uint64_t grootte = 0;  // declared size of a stream
};

struct Bestand {
  std::string bytes;
  Leesbestand bron;  // when opened from a file (bytes then stays empty)
  std::uint32_t sectorgrootte = 512;
  std::uint32_t ministroomgrens = 4096;  // streams smaller than this live in the mini stream
  std::vector<std::uint32_t> fat;
  std::vector<std::uint32_t> minifat;
  std::string ministroom;               // the root entry's stream
  std::vector<Item> items;              // streams and storages, root excluded, in tree order
};

// Reads the header, the allocation tables and the directory.
Resultaat<Bestand> open_samengesteld(std::string bytes);
// The same from the open file; reading may also fail with the system's
// description.
Resultaat<Bestand> open_samengesteld(Leesbestand bron);

// The paths of all streams ("WordDocument", "Map/Stroom"), in tree order
// (within a storage sorted as the directory's tree holds them).
std::vector<std::string> stromen(const Bestand& bestand);

// The item at the path ("/" between storage names); names are compared
// without regard to letter case, as the format prescribes. nullptr when there
// is none.
const Item* zoek(const Bestand& bestand, std::string_view pad);

// The whole stream at the path. Fails when there is no such stream or its
// sectors cannot be followed to its declared size.
Resultaat<std::string> lees_stroom(const Bestand& bestand, std::string_view pad);
Resultaat<std::string> lees_stroom(const Bestand& bestand, const Item& item);

// A stream whose sectors were followed once to its declared size, read a
// range at a time: a large stream never needs to be held whole. Lives no
// longer than the Bestand it came from.
struct Stroom {
  const Bestand* bestand = nullptr;
  std::uint64_t grootte = 0;
  bool mini = false;                     // in the mini stream, in units of 64 bytes
  std::vector<std::uint32_t> eenheden;  // the sectors (or mini sectors) in order
};

// The stream of the item; fails as lees_stroom does on sectors that cannot be
// followed to its declared size.
Resultaat<Stroom> open_stroom(const Bestand& bestand, const Item& item);
// Appends the bytes [pos, pos + n) of the stream to uit, fewer only where the
// stream ends; reading the file may fail with the system's description.
Resultaat<void> lees_deel(const Stroom& stroom, std::uint64_t pos, std::uint64_t n, std::string& uit);

}  // namespace samengesteld
