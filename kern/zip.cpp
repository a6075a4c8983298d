/*
 * Reads and writes ZIP archives. Opening searches the tail of the archive for the end record,
 * follows it to the central directory and turns each directory record into a Deel; entry data
 * stays untouched until it is asked for. Reading an entry checks its local header and its place
 * between its neighbours, then passes the stored or inflated bytes through one function that
 * counts, checksums and forwards them; the whole-entry, to-file and UTF-8 variants are built on
 * it. The running total in the Archief grows with each entry read. Writing appends entries to a
 * Schrijver with voeg_toe, after which sluit_af adds the directory and closes it.
 */
#include "kern/zip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "kern/binair.h"
#include "kern/download.h"
#include "kern/utf8.h"

namespace zip {
namespace {

// The signatures are read and written as little-endian numbers: 0x04034b50 stands in the archive
// as the bytes 50 4B 03 04, "PK" and then 3 and 4.
constexpr std::uint32_t SIG_LOKAAL = 0x04034b50;
constexpr std::uint32_t SIG_CENTRAAL = 0x02014b50;
constexpr std::uint32_t SIG_EINDE = 0x06054b50;
constexpr std::uint32_t SIG_EINDE64 = 0x06064b50;
constexpr std::uint32_t SIG_WIJZER64 = 0x07064b50;
// Sizes of the fixed parts only. The name, extra field and comment follow them, with lengths given
// inside the fixed part.
constexpr std::size_t EINDE_GROOTTE = 22;
constexpr std::size_t CENTRAAL_GROOTTE = 46;
constexpr std::size_t LOKAAL_GROOTTE = 30;
constexpr std::uint16_t VLAG_VERSLEUTELD = 0x0001;
constexpr std::uint16_t VLAG_UTF8 = 0x0800;

// zlib counts in unsigned int; larger buffers go through in pieces.
constexpr std::uint64_t STUK = 1u << 30;

using binair::le16;
using binair::le32;
using binair::le64;

// Keeps the low 16 bits and drops the rest without notice, so callers check lengths and counts
// beforehand.
void schrijf16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, which makes the four bytes little-endian as a whole.
void schrijf32(std::string& s, std::uint32_t v) {
  schrijf16(s, v & 0xFFFF);
  schrijf16(s, v >> 16);
}

// True when [begin, begin + lengte) lies inside [0, grens).
bool past(std::uint64_t begin, std::uint64_t lengte, std::uint64_t grens) {
  // Subtracts instead of adding, because begin + lengte can wrap: with begin 10 and lengte 2^64 -
  // 5 the sum would be 5 and seem to fit. The first test keeps grens - begin from going below
  // zero.
  return begin <= grens && lengte <= grens - begin;
}

// Indexed by the byte minus 0x80; bytes below 0x80 are plain ASCII and never come here.
constexpr char16_t CP437_HOOG[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Every byte gives exactly one character, so this cannot fail. The result can be longer than the
// input, as the upper half takes two or three bytes in UTF-8.
std::string uit_cp437(std::string_view ruw) {
  std::string uit;
  uit.reserve(ruw.size());
  for (char c : ruw) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      uit.push_back(c);
    } else {
      utf8::voeg_toe(uit, CP437_HOOG[b - 0x80]);
    }
  }
  return uit;
}

// What zoek_einde found. When it is returned, begin + grootte is at most positie, so the directory
// can be read without another range check.
struct Einde {
  std::uint64_t aantal = 0;
  std::uint64_t grootte = 0;
  std::uint64_t begin = 0;
  std::uint64_t positie = 0;  // where the end records start (the directory must lie before)
};

// The bytes [pos, pos + n) of the archive: a view of the bytes in memory, or
// read from the file into opslag.
Resultaat<std::string_view> bereik(const Archief& a, std::uint64_t pos, std::uint64_t n, std::string& opslag) {
  if (!past(pos, n, a.lengte)) return Fout("archief is korter dan aangegeven");
  // For an archive in memory opslag stays unused and the view points into a.bytes.
  if (!a.bestand.bron) return std::string_view(a.bytes).substr(pos, n);
  auto stuk = lees_stuk(a.bestand, pos, n);
  if (!stuk) return Fout(stuk.error());
  // A file can shrink after it was opened, so the range check against a.lengte alone is not
  // enough.
  if (stuk->size() != n) return Fout("archief is korter geworden tijdens het lezen");
  // The view returned points into opslag. The caller keeps opslag alive as long as it uses the
  // view, and a next call with the same opslag makes the earlier view invalid.
  opslag = std::move(*stuk);
  return std::string_view(opslag);
}

Resultaat<Einde> zoek_einde(const Archief& a) {
  if (a.lengte < EINDE_GROOTTE) return Fout("geen ZIP-archief (te kort)");
  // The end record is in the last 22 + 65535 bytes (its comment is at most 65535).
  const std::uint64_t staart = std::min<std::uint64_t>(a.lengte, EINDE_GROOTTE + 0xFFFF);
  // Positions in the tail are relative to basis. For an archive of 100,000 bytes staart is 65,557
  // and basis 34,443, so a record at p in the tail is at 34,443 + p in the archive.
  const std::uint64_t basis = a.lengte - staart;
  std::string opslag;
  auto gelezen = bereik(a, basis, staart, opslag);
  if (!gelezen) return Fout(gelezen.error());
  std::string_view b = *gelezen;
  // The last place where a whole end record fits. From here the search goes back one byte at a
  // time, so the record nearest the end wins.
  std::uint64_t p = b.size() - EINDE_GROOTTE;
  for (;;) {
    // The signature alone could also occur by chance in a comment or in data, so the comment
    // length at offset 20 must fit in the bytes that remain. Bytes after the comment are allowed.
    if (le32(b, p) == SIG_EINDE && p + EINDE_GROOTTE + le16(b, p + 20) <= b.size()) break;
    if (p == 0) return Fout("geen ZIP-archief (einde van de centrale map niet gevonden)");
    --p;
  }
  // This disk, the disk where the directory starts, and the entry count on this disk against the
  // total count: a single-file archive has 0, 0 and equal counts.
  if (le16(b, p + 4) != 0 || le16(b, p + 6) != 0 || le16(b, p + 8) != le16(b, p + 10)) {
    return Fout("ZIP-archief over meerdere schijven wordt niet ondersteund");
  }
  Einde e;
  e.aantal = le16(b, p + 10);
  e.grootte = le32(b, p + 12);
  e.begin = le32(b, p + 16);
  e.positie = basis + p;
  // All ones in a field announces that the real value is in the ZIP64 record. The locator is
  // looked for in any case; this flag only decides whether a bad record behind it is an error or
  // is ignored.
  bool zip64 = e.aantal == 0xFFFF || e.grootte == 0xFFFFFFFF || e.begin == 0xFFFFFFFF;
  std::string opslag64;
  // The ZIP64 locator is 20 bytes long and stands directly before the end record. Without this
  // test the subtraction would wrap for an end record near the start.
  if (e.positie >= 20) {
    auto wijzer = bereik(a, e.positie - 20, 20, opslag64);
    if (!wijzer) return Fout(wijzer.error());
    if (le32(*wijzer, 0) == SIG_WIJZER64) {
      std::uint64_t q = le64(*wijzer, 8);
      std::string opslag_record;
      std::string_view record;
      // The record must lie wholly before the locator. An offset that points elsewhere leaves
      // record empty, which is treated like a wrong signature.
      if (past(q, 56, e.positie - 20)) {
        auto r = bereik(a, q, 56, opslag_record);
        if (!r) return Fout(r.error());
        record = *r;
      }
      if (record.empty() || le32(record, 0) != SIG_EINDE64) {
        if (zip64) return Fout("ZIP64-einde van de centrale map beschadigd");
      } else {
        if (le32(record, 16) != 0 || le32(record, 20) != 0) {
          return Fout("ZIP-archief over meerdere schijven wordt niet ondersteund");
        }
        e.aantal = le64(record, 32);
        e.grootte = le64(record, 40);
        e.begin = le64(record, 48);
        // The directory now has to end before the ZIP64 record, not just before the older end
        // record that follows it.
        e.positie = q;
      }
    }
  }
  // Values of all ones without a ZIP64 record are taken as they stand.
  if (!past(e.begin, e.grootte, e.positie)) return Fout("centrale map ligt buiten het archief");
  return e;
}

// Applies the ZIP64 extra field to the values that are all ones.
Resultaat<void> lees_zip64_extra(std::string_view extra, Deel& d, bool groot_u, bool groot_c, bool groot_o) {
  std::uint64_t p = 0;
  // The extra field is a row of blocks: two bytes of id, two bytes of length, then that many bytes
  // of data. Blocks with another id are skipped.
  while (p + 4 <= extra.size()) {
    std::uint16_t id = le16(extra, p);
    std::uint16_t lengte = le16(extra, p + 2);
    p += 4;
    // A block that runs past the extra field ends the search without an error; the values then
    // stay as they were.
    if (lengte > extra.size() - p) break;
    if (id == 0x0001) {
      std::uint64_t q = p, eind = p + lengte;
      auto neem = [&](std::uint64_t& veld) -> bool {
        if (q + 8 > eind) return false;
        veld = le64(extra, q);
        q += 8;
        return true;
      };
      // The ZIP64 block holds only the values whose 32-bit field is all ones, in this fixed order,
      // so the order of the tests matters. If only the offset is all ones, the first eight bytes
      // are the offset; if both sizes are too, it comes at byte 16. The && keeps neem from moving
      // q for a value that is not there.
      if ((groot_u && !neem(d.grootte)) || (groot_c && !neem(d.gecomprimeerd)) ||
          (groot_o && !neem(d.lokale_kop))) {
        return Fout("ZIP64-gegevens van een deel onvolledig");
      }
      return {};
    }
    p += lengte;
  }
  // No ZIP64 field: values of all ones stand; the checks on reading catch a lie.
  return {};
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) { return crc32_verder(0, bytes); }

// Continuing gives the same value as one run over everything: the CRC of "ab" is
// crc32_verder(crc32("a"), "b"). Start with 0; empty bytes give vorige back unchanged.
std::uint32_t crc32_verder(std::uint32_t vorige, std::string_view bytes) {
  uLong crc = vorige;
  const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
  std::uint64_t rest = bytes.size();
  while (rest > 0) {
    auto n = static_cast<uInt>(std::min<std::uint64_t>(rest, STUK));
    // The leading :: picks zlib's function; without it the name would mean the crc32 of this
    // namespace.
    crc = ::crc32(crc, p, n);
    p += n;
    rest -= n;
  }
  return static_cast<std::uint32_t>(crc);
}

namespace {

// Shared by both forms of open_archief, which fill in the source, lengte and grenzen first. All
// sizes from the end record are held against the limits before anything is reserved or read for
// them.
Resultaat<Archief> lees_centrale_map(Archief a) {
  auto einde = zoek_einde(a);
  if (!einde) return Fout(einde.error());
  a.centraal_begin = einde->begin;
  // Every entry takes at least 46 bytes of the directory.
  if (einde->aantal > einde->grootte / CENTRAAL_GROOTTE) return Fout("centrale map te klein voor het aantal delen");
  if (einde->aantal > a.grenzen.max_delen) return Fout("te veel delen in het archief");
  if (einde->grootte > a.grenzen.max_map) return Fout("centrale map te groot");
  std::string opslag;
  auto map = bereik(a, einde->begin, einde->grootte, opslag);
  if (!map) return Fout(map.error());
  std::string_view b = *map;
  a.delen.reserve(static_cast<std::size_t>(einde->aantal));
  std::uint64_t p = 0;
  for (std::uint64_t i = 0; i < einde->aantal; ++i) {
    // The fixed 46 bytes must be there before any field is read from them.
    if (!past(p, CENTRAAL_GROOTTE, b.size()) || le32(b, p) != SIG_CENTRAAL) {
      return Fout("centrale map beschadigd");
    }
    Deel d;
    d.vlaggen = le16(b, p + 8);
    d.methode = le16(b, p + 10);
    d.dos_tijd = le16(b, p + 12);
    d.dos_datum = le16(b, p + 14);
    d.crc32 = le32(b, p + 16);
    d.gecomprimeerd = le32(b, p + 20);
    d.grootte = le32(b, p + 24);
    std::uint64_t naamlengte = le16(b, p + 28), extralengte = le16(b, p + 30), commentaarlengte = le16(b, p + 32);
    d.lokale_kop = le32(b, p + 42);
    // Three 16-bit lengths add up to at most 196,605, so the 64-bit sum cannot overflow.
    std::uint64_t variabel = naamlengte + extralengte + commentaarlengte;
    if (!past(p + CENTRAAL_GROOTTE, variabel, b.size())) return Fout("centrale map beschadigd");
    d.ruwe_naam.assign(b.substr(p + CENTRAAL_GROOTTE, naamlengte));
    auto extra = b.substr(p + CENTRAAL_GROOTTE + naamlengte, extralengte);
    // The three comparisons are made before the call, so they see the 32-bit values and not the
    // ones the call puts in their place.
    auto z = lees_zip64_extra(extra, d, d.grootte == 0xFFFFFFFF, d.gecomprimeerd == 0xFFFFFFFF,
                              d.lokale_kop == 0xFFFFFFFF);
    if (!z) return Fout(z.error());
    d.naam = (d.vlaggen & VLAG_UTF8) ? utf8::herstel(d.ruwe_naam) : uit_cp437(d.ruwe_naam);
    d.versleuteld = (d.vlaggen & VLAG_VERSLEUTELD) != 0;
    d.is_map = !d.naam.empty() && d.naam.back() == '/';
    // The high byte of "version made by" is the system, 3 for Unix, and only then do the upper 16
    // bits of the external attributes count as a mode. 0x81A40000 gives 0x81A4, which is 0100644:
    // a plain file with rw-r--r--.
    if ((le16(b, p + 4) >> 8) == 3) d.unix_modus = static_cast<std::uint16_t>(le32(b, p + 38) >> 16);
    a.delen.push_back(std::move(d));
    p += CENTRAAL_GROOTTE + variabel;
  }
  a.koppen.reserve(a.delen.size());
  for (const auto& d : a.delen) a.koppen.push_back(d.lokale_kop);
  // gegevensbegin searches koppen by halving, which needs ascending order; the directory may list
  // entries in another order than their data.
  std::sort(a.koppen.begin(), a.koppen.end());
  return a;
}

}  // namespace

Resultaat<Archief> open_archief(std::string bytes, const Grenzen& grenzen) {
  Archief a;
  a.bytes = std::move(bytes);
  // Taken from a.bytes, since the parameter has been moved from by now. The bestand of this
  // archive keeps its default state, by which bereik knows to use the memory.
  a.lengte = a.bytes.size();
  a.grenzen = grenzen;
  return lees_centrale_map(std::move(a));
}

Resultaat<Archief> open_archief(Leesbestand bestand, const Grenzen& grenzen) {
  Archief a;
  // The size is read before the next line moves bestand away.
  a.lengte = bestand.grootte;
  a.bestand = std::move(bestand);
  a.grenzen = grenzen;
  return lees_centrale_map(std::move(a));
}

std::vector<std::string> namen(const Archief& archief) {
  std::vector<std::string> uit;
  uit.reserve(archief.delen.size());
  for (const auto& d : archief.delen) uit.push_back(d.naam);
  return uit;
}

// Goes through the entries one by one, so with duplicate names the first wins. The pointer is into
// archief.delen and holds only while that vector is left alone.
const Deel* zoek(const Archief& archief, std::string_view naam) {
  for (const auto& d : archief.delen) {
    if (d.naam == naam) return &d;
  }
  return nullptr;
}

namespace {

// Where the entry's data begins; checks the local header and the data's place.
Resultaat<std::uint64_t> gegevensbegin(const Archief& a, const Deel& d) {
  if (d.versleuteld) return Fout("versleuteld deel wordt niet ondersteund: " + d.naam);
  if (d.methode != METHODE_OPGESLAGEN && d.methode != METHODE_DEFLATE) {
    return Fout("compressiemethode " + std::to_string(d.methode) + " wordt niet ondersteund: " + d.naam);
  }
  const std::uint64_t grens = a.centraal_begin;
  if (!past(d.lokale_kop, LOKAAL_GROOTTE, grens)) return Fout("lokale kop van een deel beschadigd: " + d.naam);
  std::string opslag;
  auto kop = bereik(a, d.lokale_kop, LOKAAL_GROOTTE, opslag);
  if (!kop) return Fout(kop.error());
  if (le32(*kop, 0) != SIG_LOKAAL) return Fout("lokale kop van een deel beschadigd: " + d.naam);
  // The lengths come from the local header, as its extra field may differ from the one in the
  // central directory. A header at 100 with a name of 5 bytes and no extra field puts the data at
  // 135.
  std::uint64_t naamlengte = le16(*kop, 26), extralengte = le16(*kop, 28);
  std::uint64_t begin = d.lokale_kop + LOKAAL_GROOTTE + naamlengte + extralengte;
  // The data ends before the next local header (no entries that share bytes)
  // and before the central directory.
  auto volgende = std::upper_bound(a.koppen.begin(), a.koppen.end(), d.lokale_kop);
  // The first header after this one limits the data; for the last entry it is the central
  // directory. With data at 135 and the next header at 200, more than 65 compressed bytes are
  // refused.
  std::uint64_t einde = volgende == a.koppen.end() ? grens : std::min(grens, *volgende);
  // upper_bound skips headers at the same offset, so two entries that point to one local header
  // have to be found separately.
  auto gelijk = std::equal_range(a.koppen.begin(), a.koppen.end(), d.lokale_kop);
  if (gelijk.second - gelijk.first > 1) return Fout("delen overlappen in het archief: " + d.naam);
  if (!past(begin, d.gecomprimeerd, einde)) return Fout("gegevens van een deel liggen buiten hun plaats: " + d.naam);
  return begin;
}

}  // namespace

Resultaat<void> controleer_deel(const Archief& archief, const Deel& deel) {
  auto begin = gegevensbegin(archief, deel);
  if (!begin) return Fout(begin.error());
  return {};
}

namespace {

// Judges by the declared size, before anything is inflated. That is enough because
// lees_deel_in_stukken never hands on more than that size.
Resultaat<void> past_in_grenzen(const Archief& archief, const Deel& deel) {
  const auto& g = archief.grenzen;
  if (deel.grootte > g.max_deel) return Fout("deel te groot om uit te pakken: " + deel.naam);
  // The first half keeps the subtraction from wrapping, and the subtraction avoids a sum that
  // could. With a total of 1024 MiB, 900 used and an entry of 200, 900 is more than 824 and the
  // entry is refused.
  if (deel.grootte > g.max_totaal || archief.uitgepakt > g.max_totaal - deel.grootte) {
    return Fout("archief te groot om uit te pakken");
  }
  return {};
}

// Inflated data is handed on in pieces of this size.
constexpr std::size_t UITSTUK = 256u << 10;

}  // namespace

Resultaat<void> lees_deel_in_stukken(const Archief& archief, const Deel& deel, const DeelSchrijver& schrijf) {
  auto begin = gegevensbegin(archief, deel);
  if (!begin) return Fout(begin.error());
  if (auto r = past_in_grenzen(archief, deel); !r) return r;
  // The declared size is counted in advance and stays counted when reading fails. Reading the same
  // entry twice counts it twice.
  archief.uitgepakt += deel.grootte;
  // The compressed data comes in pieces: the file may be much larger than
  // what the entry inflates to, and only what inflating asks for is read.
  const std::uint64_t leesstuk = archief.bestand.bron ? (1u << 20) : STUK;
  std::string opslag;
  std::uint64_t gelezen = 0, geschreven = 0;
  std::uint32_t crc = 0;
  auto geef_door = [&](std::string_view s) -> Resultaat<void> {
    // geschreven never exceeds deel.grootte, so the subtraction cannot wrap. A piece that would
    // pass the declared size is refused whole, before schrijf sees any of it.
    if (s.size() > deel.grootte - geschreven) return Fout("uitgepakte grootte klopt niet: " + deel.naam);
    geschreven += s.size();
    crc = crc32_verder(crc, s);
    return s.empty() ? Resultaat<void>{} : schrijf(s);
  };
  if (deel.methode == METHODE_OPGESLAGEN) {
    if (deel.gecomprimeerd != deel.grootte) return Fout("grootte van een opgeslagen deel klopt niet: " + deel.naam);
    while (gelezen < deel.gecomprimeerd) {
      std::uint64_t n = std::min<std::uint64_t>(deel.gecomprimeerd - gelezen, archief.bestand.bron ? UITSTUK : STUK);
      auto invoer = bereik(archief, *begin + gelezen, n, opslag);
      if (!invoer) return Fout(invoer.error());
      gelezen += n;
      if (auto r = geef_door(*invoer); !r) return r;
    }
  } else {
    z_stream z{};
    // Negative window bits mean raw deflate: ZIP stores the data without zlib's own header and
    // checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Fout("zlib kan niet beginnen");
    // One byte of room more than declared, to notice a lying size.
    std::string venster(static_cast<std::size_t>(std::min<std::uint64_t>(UITSTUK, deel.grootte + 1)), '\0');
    // Errors inside the loop are kept here and leave by break instead of return, so that
    // inflateEnd below frees zlib's memory on those paths too.
    std::string fout;
    for (;;) {
      // New input is fetched only when the old is used up: z.next_in can point into opslag, which
      // bereik overwrites.
      if (z.avail_in == 0 && gelezen < deel.gecomprimeerd) {
        std::uint64_t n = std::min<std::uint64_t>(deel.gecomprimeerd - gelezen, leesstuk);
        auto invoer = bereik(archief, *begin + gelezen, n, opslag);
        if (!invoer) {
          fout = invoer.error();
          break;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(invoer->data()));
        z.avail_in = static_cast<uInt>(n);
        gelezen += n;
      }
      z.next_out = reinterpret_cast<Bytef*>(venster.data());
      z.avail_out = static_cast<uInt>(venster.size());
      int r = inflate(&z, Z_NO_FLUSH);
      // Output is handed on before r is looked at, because the call that reports the end of the
      // stream can also deliver the last bytes.
      if (auto g = geef_door(std::string_view(venster).substr(0, venster.size() - z.avail_out)); !g) {
        fout = g.error();
        break;
      }
      if (r == Z_STREAM_END) break;
      // Z_BUF_ERROR means no progress was possible. With all input read and used, the stream stops
      // before its end mark; otherwise the loop goes round again with more input or an emptied
      // window.
      if (r == Z_BUF_ERROR && z.avail_in == 0 && gelezen == deel.gecomprimeerd) {
        fout = "gecomprimeerde gegevens afgebroken: " + deel.naam;
        break;
      }
      if (r != Z_OK && r != Z_BUF_ERROR) {
        fout = std::string("fout bij uitpakken (") + (z.msg ? z.msg : "zlib " + std::to_string(r)) + "): " + deel.naam;
        break;
      }
    }
    inflateEnd(&z);
    if (!fout.empty()) return Fout(fout);
  }
  // Too much output was already stopped in geef_door, so for a finished stream this catches one
  // that yields too little.
  if (geschreven != deel.grootte) return Fout("uitgepakte grootte klopt niet: " + deel.naam);
  if (crc != deel.crc32) return Fout("CRC-32 klopt niet: " + deel.naam);
  return {};
}

Resultaat<std::string> lees_deel(const Archief& archief, const Deel& deel) {
  // Needed before the reserve below, which would otherwise act on an unchecked size. The check is
  // made again while reading, and only there is the size added to the total.
  if (auto r = past_in_grenzen(archief, deel); !r) return Fout(r.error());
  std::string uit;
  // Deflate expands at most about 1032 times, so a sound entry gets its
  // whole room at once and a lying size no more than its data can fill.
  uit.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(deel.grootte, deel.gecomprimeerd * 1032 + 4096)));
  auto r = lees_deel_in_stukken(archief, deel, [&](std::string_view s) -> Resultaat<void> {
    uit.append(s);
    return {};
  });
  if (!r) return Fout(r.error());
  return uit;
}

Resultaat<void> pak_deel_uit(const Archief& archief, const Deel& deel, const fs::path& doel) {
  auto bestand = open_schrijfbestand(doel, false);
  if (!bestand) return Fout(bestand.error());
  auto r =
      lees_deel_in_stukken(archief, deel, [&](std::string_view stuk) { return schrijf_in_bestand(**bestand, stuk); });
  // Releases the file before it may be removed, so removal does not meet a file still held open
  // here.
  bestand->reset();
  if (!r) verwijder_bestand(doel);
  return r;
}

Resultaat<std::string> lees_deel(const Archief& archief, std::string_view naam) {
  const Deel* d = zoek(archief, naam);
  if (!d) return Fout("deel niet gevonden: " + std::string(naam));
  return lees_deel(archief, *d);
}

Resultaat<std::string> lees_deel_als_tekst(const Archief& archief, const Deel& deel) {
  auto inhoud = lees_deel(archief, deel);
  if (!inhoud) return inhoud;
  if (!utf8::is_geldig(*inhoud)) return Fout("deel is geen geldige UTF-8-tekst: " + deel.naam);
  return inhoud;
}

namespace {

// The bytes of one UTF-8 character that its first byte announces; 1 for a
// byte that cannot begin one (the check then fails on it).
std::size_t tekenlengte(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0 && b < 0xF0) return 3;
  if (b >= 0xC0 && b < 0xE0) return 2;
  return 1;
}

}  // namespace

Resultaat<void> lees_deel_als_tekst_in_stukken(const Archief& archief, const Deel& deel, const DeelSchrijver& schrijf) {
  // The check goes character by character, so checking the pieces split
  // between two characters is checking the whole. A character cut at the end
  // of a piece waits in `begonnen` for the rest.
  std::string begonnen;
  bool geldig = true;
  auto controleer = [&](std::string_view s) {
    if (!begonnen.empty()) {
      // begonnen holds at least the first byte and fewer bytes than that byte announces, so nodig
      // - begonnen.size() is at least 1.
      const std::size_t nodig = tekenlengte(static_cast<unsigned char>(begonnen[0]));
      const std::size_t erbij = std::min(nodig - begonnen.size(), s.size());
      begonnen.append(s.substr(0, erbij));
      s.remove_prefix(erbij);
      // A very short piece may still not complete the character; it then keeps waiting for the
      // next one.
      if (begonnen.size() < nodig) return;
      geldig = utf8::is_geldig(begonnen);
      begonnen.clear();
    }
    // Steps back over the continuation bytes at the end, to the byte that begins the last
    // character.
    std::size_t i = s.size();
    while (i > 0 && s.size() - i < 4 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    // The euro sign is E2 82 AC. If a piece ends in E2 82, i - 1 is at E2, which announces 3 bytes
    // while 2 are there, so both wait. The next piece supplies AC and the three are checked
    // together.
    if (i > 0 && s.size() - i < 4 && tekenlengte(static_cast<unsigned char>(s[i - 1])) > s.size() - (i - 1)) {
      begonnen.assign(s.substr(i - 1));
      s.remove_suffix(begonnen.size());
    }
    // The test on geldig keeps a good piece from wiping out a failure found in the completed
    // character just before.
    if (geldig) geldig = utf8::is_geldig(s);
  };
  auto r = lees_deel_in_stukken(archief, deel, [&](std::string_view s) -> Resultaat<void> {
    // After the first invalid character the checking stops but the reading goes on, so a wrong
    // CRC-32 or size is still found and reported first.
    if (geldig) controleer(s);
    return schrijf(s);
  });
  if (!r) return r;
  // A character still waiting here was cut off by the end of the entry and fails the check.
  if (!geldig || !utf8::is_geldig(begonnen)) return Fout("deel is geen geldige UTF-8-tekst: " + deel.naam);
  return {};
}

bool is_apparaatnaam(std::string_view deel) {
  // Everything from the first dot is left out, and then spaces at the end: "Com1 .tar.gz" becomes
  // "Com1 " and then "Com1".
  std::string_view stam = deel.substr(0, deel.find('.'));
  while (!stam.empty() && stam.back() == ' ') stam.remove_suffix(1);
  std::string klein;
  // Lowers ASCII letters only, so the bytes of a superscript digit stay intact for the comparison
  // below.
  for (char c : stam) klein += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (klein == "con" || klein == "prn" || klein == "aux" || klein == "nul" || klein == "conin$" ||
      klein == "conout$")
    return true;
  // At least one byte must follow the three letters: "com" is an ordinary name, and so is "com10",
  // whose rest is neither one digit nor a superscript.
  if (klein.size() < 4 || (klein.compare(0, 3, "com") != 0 && klein.compare(0, 3, "lpt") != 0)) return false;
  std::string_view cijfer = std::string_view(klein).substr(3);
  if (cijfer.size() == 1) return cijfer[0] >= '0' && cijfer[0] <= '9';
  // Superscript one, two and three, which Windows also takes as port numbers.
  return cijfer == "\xC2\xB9" || cijfer == "\xC2\xB2" || cijfer == "\xC2\xB3";
}

bool is_kale_bestandsnaam(std::string_view naam) {
  if (naam.empty() || naam == "." || naam == ".." || naam.back() == '.' || naam.back() == ' ') return false;
  if (is_apparaatnaam(naam)) return false;
  for (char c : naam) {
    auto b = static_cast<unsigned char>(c);
    // Testing single bytes is sound for UTF-8, where bytes below 0x80 never occur inside a longer
    // character. Higher bytes pass here and are judged by the check at the end.
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return utf8::is_geldig(naam);
}

// All checks and the compression come before the first change to s, so a refused entry leaves the
// writer as it was and others can still be added.
Resultaat<void> voeg_toe(Schrijver& s, std::string_view naam, std::string_view inhoud, const DeelOpties& opties) {
  if (s.afgesloten) return Fout("archief is al afgesloten");
  if (naam.empty() || naam.size() > 0xFFFF) return Fout("ongeldige naam voor een deel");
  if (opties.methode != METHODE_OPGESLAGEN && opties.methode != METHODE_DEFLATE) {
    return Fout("compressiemethode " + std::to_string(opties.methode) + " wordt niet ondersteund");
  }
  // 0xFFFFFFFF itself is excluded too, because in a 32-bit size field it refers to ZIP64.
  if (inhoud.size() >= 0xFFFFFFFFull) return Fout("deel te groot voor ZIP zonder ZIP64");
  std::string gegevens;
  if (opties.methode == METHODE_DEFLATE) {
    z_stream z{};
    int niveau = opties.niveau < -1 || opties.niveau > 9 ? Z_DEFAULT_COMPRESSION : opties.niveau;
    if (deflateInit2(&z, niveau, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      return Fout("zlib kan niet beginnen");
    }
    // Room for the worst case, as everything is compressed in a single call with Z_FINISH; data
    // that does not compress can grow a little.
    gegevens.resize(deflateBound(&z, static_cast<uLong>(inhoud.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inhoud.data()));
    z.avail_in = static_cast<uInt>(inhoud.size());
    z.next_out = reinterpret_cast<Bytef*>(gegevens.data());
    z.avail_out = static_cast<uInt>(gegevens.size());
    int r = deflate(&z, Z_FINISH);
    auto n = z.total_out;
    deflateEnd(&z);
    if (r != Z_STREAM_END) return Fout("fout bij comprimeren");
    gegevens.resize(n);
  }
  std::string_view data = opties.methode == METHODE_DEFLATE ? std::string_view(gegevens) : inhoud;
  // Looks at the compressed size as well, which may be larger than the content.
  if (s.bytes.size() + LOKAAL_GROOTTE + naam.size() + data.size() >= 0xFFFFFFFFull || s.delen.size() >= 0xFFFF) {
    return Fout("archief te groot voor ZIP zonder ZIP64");
  }
  Deel d;
  d.naam.assign(naam);
  d.ruwe_naam.assign(naam);
  d.methode = opties.methode;
  d.vlaggen = std::all_of(naam.begin(), naam.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
                  ? 0
                  : VLAG_UTF8;
  d.crc32 = crc32(inhoud);
  d.gecomprimeerd = data.size();
  d.grootte = inhoud.size();
  // The offset of the local header, so it must be taken before the first byte of that header is
  // appended.
  d.lokale_kop = s.bytes.size();
  d.dos_tijd = opties.dos_tijd;
  d.dos_datum = opties.dos_datum;
  d.unix_modus = opties.unix_modus;
  d.is_map = naam.back() == '/';
  std::string& b = s.bytes;
  // The fields up to the name are exactly the 30 bytes of LOKAAL_GROOTTE, in the order
  // gegevensbegin relies on: name length at 26, extra length at 28.
  schrijf32(b, SIG_LOKAAL);
  schrijf16(b, 20);
  schrijf16(b, d.vlaggen);
  schrijf16(b, d.methode);
  schrijf16(b, d.dos_tijd);
  schrijf16(b, d.dos_datum);
  schrijf32(b, d.crc32);
  schrijf32(b, static_cast<std::uint32_t>(d.gecomprimeerd));
  schrijf32(b, static_cast<std::uint32_t>(d.grootte));
  schrijf16(b, static_cast<std::uint32_t>(naam.size()));
  schrijf16(b, 0);
  b.append(naam);
  b.append(data);
  s.delen.push_back(std::move(d));
  return {};
}

Resultaat<std::string> sluit_af(Schrijver& s) {
  if (s.afgesloten) return Fout("archief is al afgesloten");
  std::string b = std::move(s.bytes);
  s.bytes.clear();
  // The writer is closed from here on, also when the size check below fails; its bytes have been
  // moved out by then.
  s.afgesloten = true;
  std::uint64_t begin = b.size();
  for (const auto& d : s.delen) {
    schrijf32(b, SIG_CENTRAAL);
    schrijf16(b, d.unix_modus ? 0x0314 : 20);  // made by: Unix 2.0 when a mode is kept, else MS-DOS 2.0
    schrijf16(b, 20);
    schrijf16(b, d.vlaggen);
    schrijf16(b, d.methode);
    schrijf16(b, d.dos_tijd);
    schrijf16(b, d.dos_datum);
    schrijf32(b, d.crc32);
    schrijf32(b, static_cast<std::uint32_t>(d.gecomprimeerd));
    schrijf32(b, static_cast<std::uint32_t>(d.grootte));
    schrijf16(b, static_cast<std::uint32_t>(d.ruwe_naam.size()));
    // Four fields left at zero: extra field length, comment length, disk number and internal
    // attributes.
    schrijf16(b, 0);
    schrijf16(b, 0);
    schrijf16(b, 0);
    schrijf16(b, 0);
    // The Unix mode goes in the upper half and the DOS directory bit 0x10 in the lower. A folder
    // with mode 040755 (0x41ED) gives 0x41ED0010.
    schrijf32(b, (static_cast<std::uint32_t>(d.unix_modus) << 16) | (d.is_map ? 0x10u : 0u));
    schrijf32(b, static_cast<std::uint32_t>(d.lokale_kop));
    b.append(d.ruwe_naam);
  }
  std::uint64_t grootte = b.size() - begin;
  // begin and grootte together are b.size(), so this one test makes both fit their 32-bit fields.
  if (b.size() >= 0xFFFFFFFFull) return Fout("archief te groot voor ZIP zonder ZIP64");
  schrijf32(b, SIG_EINDE);
  schrijf16(b, 0);
  schrijf16(b, 0);
  schrijf16(b, static_cast<std::uint32_t>(s.delen.size()));
  schrijf16(b, static_cast<std::uint32_t>(s.delen.size()));
  schrijf32(b, static_cast<std::uint32_t>(grootte));
  schrijf32(b, static_cast<std::uint32_t>(begin));
  schrijf16(b, 0);
  return b;
}

}  // namespace zip
