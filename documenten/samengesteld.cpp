/*
 * Opens a compound file, a small file system of storages and streams inside one file, from memory
 * or from disk, and reads its streams. Opening goes in a fixed order, since each step finds its
 * data through the one before: header, FAT, directory, mini stream, mini FAT. The results are kept
 * in Bestand, and later reads work from those tables without parsing the header again. To read,
 * open_stroom turns an item into a list of units and lees_deel fetches a range through that list,
 * while lees_stroom does both for a whole stream. A Stroom points back to its Bestand, which must
 * therefore outlive it and stay in place.
 */
#include "documenten/samengesteld.h"

#include <algorithm>

#include "kern/binair.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace samengesteld {
namespace {

constexpr std::uint32_t MAX_GEWOON = 0xFFFFFFFA;  // higher numbers are markers
// Ends a chain in the FAT or mini FAT. As it is above MAX_GEWOON, keten treats it as damage while
// units are still needed, whereas hele_keten takes it as the normal end.
constexpr std::uint32_t EINDE_KETEN = 0xFFFFFFFE;
constexpr std::uint32_t VRIJ = 0xFFFFFFFF;
constexpr std::uint32_t GEEN_ITEM = 0xFFFFFFFF;
constexpr std::size_t ITEMGROOTTE = 128;
constexpr std::uint32_t MINISECTOR = 64;
// Bounds the recursion of verzamel, which counts nested storages and not the items beside each
// other within one storage.
constexpr int MAX_OPSLAGDIEPTE = 64;
constexpr std::size_t MAX_ITEMS = 1'000'000;

using binair::le16;
using binair::le32;

// A directory item as it stands in the file, before verzamel gives it a path. links and rechts
// lead to items in the same storage and kind to the top of the tree of items inside it; all three
// are indexes into the directory, not sector numbers.
struct Ruw {
  std::string naam;
  std::uint8_t soort = 0;  // 1 storage, 2 stream, 5 root
  std::uint32_t links = GEEN_ITEM, rechts = GEEN_ITEM, kind = GEEN_ITEM;
  std::uint32_t begin = 0;
  std::uint64_t grootte = 0;
};

// The file's sectors: sector n starts at (n + 1) * grootte; a last sector cut
// short counts and reads as if padded with zeros. The bytes are in memory or
// read from the open file as they are asked for.
struct Sectoren {
  std::string_view bytes;
  const Leesbestand* bestand = nullptr;
  std::uint64_t lengte = 0;  // of the bytes or the file
  std::uint32_t grootte = 512;
  // Sector numbers must be below this. voeg_toe does not test it, so its callers do so first.
  std::uint64_t aantal = 0;

  // Appends the reeks sectors from n on (consecutive in the file).
  Resultaat<void> voeg_toe(std::string& uit, std::uint32_t n, std::uint64_t reeks = 1) const {
    const std::size_t voor = uit.size();
    // Widened before the addition and multiplication so that high sector numbers don't wrap at 32
    // bits. The header takes the first slot, so with 512-byte sectors sector 0 starts at byte 512.
    std::uint64_t begin = (static_cast<std::uint64_t>(n) + 1) * grootte;
    // Clips the run to the end of the data, but never to before begin, so that tot - begin can't
    // wrap. With 1300 bytes and 512-byte sectors, sector 1 runs from 1024 to 1300: 276 bytes,
    // followed by 236 zeros.
    std::uint64_t tot = std::min<std::uint64_t>(begin + reeks * grootte, std::max<std::uint64_t>(lengte, begin));
    if (!bestand) {
      uit.append(bytes.substr(begin, tot - begin));
    } else {
      // Straight into the stream, so a long run costs no second copy of itself.
      for (std::uint64_t pos = begin; pos < tot;) {
        const std::size_t was = uit.size();
        if (auto r = lees_stuk_erbij(*bestand, pos, tot - pos, uit); !r) return Fout(r.error());
        // A read that adds nothing would leave pos where it is and the loop would not end; the
        // zeros below fill what is left.
        if (uit.size() == was) break;
        pos += uit.size() - was;
      }
    }
    // Brings the addition to exactly reeks whole sectors. Callers work out positions by unit
    // number, so a short sector would shift everything after it.
    uit.append(static_cast<std::size_t>(reeks * grootte - (uit.size() - voor)), '\0');
    return {};
  }
};

// The units of eenheid bytes that a chain from begin through tabel runs
// through until lengte bytes are covered. Fails on a number outside the
// table or the units, on a loop and on a chain that ends too soon.
Resultaat<std::vector<std::uint32_t>> keten(const std::vector<std::uint32_t>& tabel, std::uint64_t eenheden,
                                            std::uint32_t begin, std::uint64_t lengte, std::uint32_t eenheid) {
  std::vector<std::uint32_t> uit;
  if (lengte == 0) return uit;
  std::uint64_t nodig = (lengte + eenheid - 1) / eenheid;
  if (nodig > eenheden) return Fout("stroom groter dan het bestand");
  uit.reserve(static_cast<std::size_t>(nodig));
  std::vector<bool> gezien(static_cast<std::size_t>(eenheden), false);
  std::uint32_t n = begin;
  for (std::uint64_t i = 0; i < nodig; ++i) {
    // A chain that ends too soon shows up here, because its end marker is above MAX_GEWOON. The
    // test must come before gezien and tabel are indexed with n.
    if (n > MAX_GEWOON || n >= eenheden || n >= tabel.size()) return Fout("sectorketen beschadigd");
    if (gezien[n]) return Fout("sectorketen loopt in een kring");
    gezien[n] = true;
    uit.push_back(n);
    // The number that follows the last unit needed is not looked at, so a chain longer than lengte
    // calls for is accepted and its tail ignored.
    n = tabel[n];
  }
  return uit;
}

// Appends the units [eerste, eerste + aantal) of the chain, each run of
// units that lie one after the other fetched at once by haal(uit, first,
// count).
template <class Haal>
Resultaat<void> haal_eenheden(const std::vector<std::uint32_t>& lijst, std::size_t eerste, std::size_t aantal,
                              std::string& uit, Haal haal) {
  const std::size_t eind = eerste + aantal;
  for (std::size_t i = eerste; i < eind;) {
    // Looks for the end of the run that starts at i. The list 5, 6, 7, 20 gives haal(uit, 5, 3)
    // and then haal(uit, 20, 1). The caller must keep eerste + aantal within lijst.
    std::size_t j = i + 1;
    while (j < eind && lijst[j] == lijst[j - 1] + 1) ++j;
    if (auto r = haal(uit, lijst[i], j - i); !r) return r;
    i = j;
  }
  return {};
}

// The whole chain of sectors from begin to its end marker.
Resultaat<std::string> hele_keten(const Sectoren& s, const std::vector<std::uint32_t>& fat, std::uint32_t begin) {
  std::string uit;
  std::vector<bool> gezien(static_cast<std::size_t>(s.aantal), false);
  std::uint32_t n = begin;
  // The length isn't known beforehand here, unlike in keten, so only the end marker stops the
  // walk. A begin that is already the marker gives an empty string. Because gezien refuses a
  // repeated sector, a loop can't make uit grow without end.
  while (n != EINDE_KETEN) {
    if (n > MAX_GEWOON || n >= s.aantal || n >= fat.size()) return Fout("sectorketen beschadigd");
    if (gezien[n]) return Fout("sectorketen loopt in een kring");
    gezien[n] = true;
    if (auto r = s.voeg_toe(uit, n); !r) return Fout(r.error());
    n = fat[n];
  }
  return uit;
}

std::vector<std::uint32_t> als_getallen(std::string_view b) {
  std::vector<std::uint32_t> uit(b.size() / 4);
  for (std::size_t i = 0; i < uit.size(); ++i) uit[i] = le32(b, i * 4);
  return uit;
}

std::string naam_uit(std::string_view item) {
  std::uint16_t lengte = le16(item, 0x40);
  // The length field counts bytes, and the name has room for 32 units before that field at 0x40,
  // so the cap keeps the loop inside the name. A length of 10 gives 5 units; if the fifth is zero,
  // the name has four.
  std::size_t eenheden = std::min<std::size_t>(lengte / 2, 32);
  std::u16string u;
  for (std::size_t i = 0; i < eenheden; ++i) {
    char16_t c = le16(item, i * 2);
    if (c == 0) break;
    u.push_back(c);
  }
  return utf8::uit_utf16(u);
}

// Converts one code point at a time, so that zoek can compare paths without regard to case.
// volgende moves p forward, which is what ends the loop.
std::string hoofdletters(std::string_view s) {
  std::string uit;
  std::size_t p = 0;
  while (p < s.size()) utf8::voeg_toe(uit, unicode::naar_groot(utf8::volgende(s, p)));
  return uit;
}

// Adds the items of one storage (the tree under kind) in the tree's order,
// each storage followed by its own items.
Resultaat<void> verzamel(const std::vector<Ruw>& ruw, std::uint32_t kind, const std::string& voorvoegsel,
                         int diepte, std::vector<bool>& gezien, std::vector<Item>& items) {
  if (diepte > MAX_OPSLAGDIEPTE) return Fout("opslagen te diep genest");
  // Walks the tree in order with its own stack: everything to the left, then the item, then the
  // right side. An item 2 with 1 on its left and 3 on its right gives 1, 2, 3. Only a nested
  // storage costs a recursive call, so a long row of items in one storage doesn't deepen the call
  // stack.
  std::vector<std::uint32_t> stapel;
  std::uint32_t n = kind;
  while (n != GEEN_ITEM || !stapel.empty()) {
    while (n != GEEN_ITEM) {
      if (n >= ruw.size()) return Fout("map verwijst naar een onbekend item");
      // gezien is shared by the walk of the whole directory, so an item reached twice fails even
      // when two different storages point to it.
      if (gezien[n]) return Fout("map loopt in een kring");
      gezien[n] = true;
      stapel.push_back(n);
      n = ruw[n].links;
    }
    std::uint32_t i = stapel.back();
    stapel.pop_back();
    const Ruw& r = ruw[i];
    // Other kinds are left out of the list, but their right side is still followed below.
    if (r.soort == 1 || r.soort == 2) {
      Item item;
      item.naam = r.naam;
      item.pad = voorvoegsel + r.naam;
      item.is_stroom = r.soort == 2;
      item.begin = r.begin;
      item.grootte = r.grootte;
      items.push_back(item);
      if (r.soort == 1) {
        // The path comes from the local item and not from items.back(), since the recursion adds
        // to items and may move its contents. Storage A holding stream B gives "A" and then "A/B".
        auto v = verzamel(ruw, r.kind, item.pad + "/", diepte + 1, gezien, items);
        if (!v) return v;
      }
    }
    n = r.rechts;
  }
  return {};
}

}  // namespace

namespace {

// Reads the header b (at least its first 512 bytes when the file has them),
// the tables and the directory through the sectors of s.
Resultaat<void> open_met(Bestand& bestand, std::string_view b, Sectoren s) {
  if (s.lengte < 512 || b.size() < 512 || !b.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    return Fout("geen samengesteld bestand (handtekening ontbreekt)");
  }
  if (le16(b, 0x1C) != 0xFFFE) return Fout("samengesteld bestand: onbekende bytevolgorde");
  std::uint16_t versie = le16(b, 0x1A);
  std::uint16_t schuif = le16(b, 0x1E);
  if (!((versie == 3 && schuif == 9) || (versie == 4 && schuif == 12))) {
    return Fout("samengesteld bestand: onbekende versie of sectorgrootte");
  }
  if (le16(b, 0x20) != 6) return Fout("samengesteld bestand: onbekende minisectorgrootte");
  // s came in with the sector size bestand had before the header was read. Both s and bestand get
  // the real one, 512 or 4096, before the first sector is fetched; sectoren_van relies on the
  // latter for later reads.
  s.grootte = 1u << schuif;
  bestand.sectorgrootte = s.grootte;
  // Leaves out the header's slot and counts a last sector that is cut short. At 512 bytes per
  // sector, 1536 bytes give 1535 / 512 = 2 sectors and 1537 bytes give 3.
  s.aantal = s.lengte <= s.grootte ? 0 : (s.lengte - 1) / s.grootte;
  const std::uint32_t per_sector = s.grootte / 4;

  // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
  std::uint64_t fat_sectoren = le32(b, 0x2C);
  // Limits how far fat_lijst can grow before the loops below start filling it.
  if (fat_sectoren > s.aantal) return Fout("samengesteld bestand: te veel FAT-sectoren");
  std::vector<std::uint32_t> fat_lijst;
  for (std::size_t i = 0; i < 109 && fat_lijst.size() < fat_sectoren; ++i) {
    fat_lijst.push_back(le32(b, 0x4C + i * 4));
  }
  std::uint32_t difat = le32(b, 0x44);
  std::vector<bool> difat_gezien(static_cast<std::size_t>(s.aantal), false);
  while (fat_lijst.size() < fat_sectoren) {
    if (difat > MAX_GEWOON || difat >= s.aantal) return Fout("samengesteld bestand: DIFAT beschadigd");
    if (difat_gezien[difat]) return Fout("samengesteld bestand: DIFAT loopt in een kring");
    difat_gezien[difat] = true;
    std::string sector;
    if (auto r = s.voeg_toe(sector, difat); !r) return Fout(r.error());
    // The last number of a DIFAT sector is the link to the next one, so a 512-byte sector holds
    // 127 FAT sectors and one link.
    for (std::uint32_t i = 0; i + 1 < per_sector && fat_lijst.size() < fat_sectoren; ++i) {
      fat_lijst.push_back(le32(sector, i * 4));
    }
    difat = le32(sector, (per_sector - 1) * 4);
  }
  std::string fat_bytes;
  // Checks the numbers before any of these sectors is read, as voeg_toe takes them as they come.
  for (std::uint32_t n : fat_lijst) {
    if (n > MAX_GEWOON || n >= s.aantal) return Fout("samengesteld bestand: FAT-sector buiten het bestand");
  }
  // Read in runs of consecutive sectors, as they usually lie.
  for (std::size_t i = 0; i < fat_lijst.size();) {
    std::size_t j = i + 1;
    while (j < fat_lijst.size() && fat_lijst[j] == fat_lijst[j - 1] + 1) ++j;
    if (auto r = s.voeg_toe(fat_bytes, fat_lijst[i], j - i); !r) return Fout(r.error());
    i = j;
  }
  // The index in fat is the sector number, so the FAT sectors must be joined in the order listed.
  // With 512-byte sectors, entry 128 is the first number of the second one.
  bestand.fat = als_getallen(fat_bytes);

  // The directory.
  auto map = hele_keten(s, bestand.fat, le32(b, 0x30));
  if (!map) return Fout("samengesteld bestand: map: " + map.error());
  if (map->size() / ITEMGROOTTE > MAX_ITEMS) return Fout("samengesteld bestand: te veel items in de map");
  std::vector<Ruw> ruw(map->size() / ITEMGROOTTE);
  if (ruw.empty()) return Fout("samengesteld bestand: lege map");
  for (std::size_t i = 0; i < ruw.size(); ++i) {
    std::string_view item = std::string_view(*map).substr(i * ITEMGROOTTE, ITEMGROOTTE);
    Ruw& r = ruw[i];
    r.naam = naam_uit(item);
    r.soort = static_cast<std::uint8_t>(item[0x42]);
    r.links = le32(item, 0x44);
    r.rechts = le32(item, 0x48);
    r.kind = le32(item, 0x4C);
    r.begin = le32(item, 0x74);
    r.grootte = le32(item, 0x78);
    // Version 3 files keep only 32 bits of the size; the upper half may hold rubbish.
    if (versie == 4) r.grootte |= static_cast<std::uint64_t>(le32(item, 0x7C)) << 32;
  }
  // Item 0 has to be the root: its begin and grootte describe the mini stream and its kind is
  // where the walk of the directory starts.
  if (ruw[0].soort != 5) return Fout("samengesteld bestand: hoofditem ontbreekt");

  // The mini stream and its allocation table.
  const Ruw& hoofd = ruw[0];
  if (hoofd.grootte > 0) {
    auto mini = keten(bestand.fat, s.aantal, hoofd.begin, hoofd.grootte, s.grootte);
    if (!mini) return Fout("samengesteld bestand: ministroom: " + mini.error());
    bestand.ministroom.reserve(mini->size() * s.grootte);
    if (auto r = haal_eenheden(*mini, 0, mini->size(), bestand.ministroom,
                               [&](std::string& uit, std::uint32_t n, std::uint64_t reeks) { return s.voeg_toe(uit, n, reeks); });
        !r)
      return Fout("samengesteld bestand: ministroom: " + r.error());
    bestand.ministroom.resize(static_cast<std::size_t>(hoofd.grootte));
  }
  std::uint32_t minifat_begin = le32(b, 0x3C);
  // Without a mini FAT the table stays empty, and keten then refuses any mini stream that isn't
  // empty. The count in the header is only tested for zero; the chain itself decides how much is
  // read.
  if (le32(b, 0x40) > 0 && minifat_begin != EINDE_KETEN) {
    auto minifat = hele_keten(s, bestand.fat, minifat_begin);
    if (!minifat) return Fout("samengesteld bestand: mini-FAT: " + minifat.error());
    bestand.minifat = als_getallen(*minifat);
  }

  std::vector<bool> gezien(ruw.size(), false);
  // The root is marked beforehand, so an item that points back to it is reported as a loop. Its
  // own name doesn't appear in the paths, which start from an empty prefix.
  gezien[0] = true;
  auto v = verzamel(ruw, hoofd.kind, "", 0, gezien, bestand.items);
  if (!v) return Fout("samengesteld bestand: " + v.error());
  return {};
}

// The sectors of the opened file, in memory or on disk.
Sectoren sectoren_van(const Bestand& bestand) {
  Sectoren s{bestand.bytes, nullptr, bestand.bytes.size(), bestand.sectorgrootte, 0};
  if (bestand.bron.bron) {
    s.bestand = &bestand.bron;
    s.lengte = bestand.bron.grootte;
  }
  s.aantal = s.lengte <= s.grootte ? 0 : (s.lengte - 1) / s.grootte;
  return s;
}

}  // namespace

Resultaat<Bestand> open_samengesteld(std::string bytes) {
  Bestand bestand;
  // Moved into place first, because open_met reads through views of bestand.bytes.
  bestand.bytes = std::move(bytes);
  if (auto r = open_met(bestand, bestand.bytes, sectoren_van(bestand)); !r) return Fout(r.error());
  return bestand;
}

Resultaat<Bestand> open_samengesteld(Leesbestand bron) {
  Bestand bestand;
  bestand.bron = std::move(bron);
  // These 512 bytes are all that open_met takes from the header: the 109 FAT numbers from 0x4C on
  // end at 76 + 436 = 512. The rest is read by sector.
  auto kop = lees_stuk(bestand.bron, 0, 512);
  if (!kop) return Fout(kop.error());
  if (auto r = open_met(bestand, *kop, sectoren_van(bestand)); !r) return Fout(r.error());
  return bestand;
}

std::vector<std::string> stromen(const Bestand& bestand) {
  std::vector<std::string> uit;
  for (const auto& i : bestand.items) {
    if (i.is_stroom) uit.push_back(i.pad);
  }
  return uit;
}

// Gives the first item whose path matches without regard to case, or nullptr. That may be a
// storage, which open_stroom refuses. The pointer goes into bestand.items and is valid only as
// long as that list is left alone.
const Item* zoek(const Bestand& bestand, std::string_view pad) {
  std::string gezocht = hoofdletters(pad);
  for (const auto& i : bestand.items) {
    if (hoofdletters(i.pad) == gezocht) return &i;
  }
  return nullptr;
}

Resultaat<Stroom> open_stroom(const Bestand& bestand, const Item& item) {
  if (!item.is_stroom) return Fout("geen stroom: " + item.pad);
  // A stream smaller than the limit lies in the mini stream, one of exactly that size in ordinary
  // sectors. This decides what item.begin counts, mini sectors or sectors, and so which table its
  // chain runs through.
  Stroom stroom{&bestand, item.grootte, item.grootte < bestand.ministroomgrens, {}};
  auto lijst = stroom.mini ? keten(bestand.minifat, bestand.ministroom.size() / MINISECTOR, item.begin, item.grootte,
                                   MINISECTOR)
                           : keten(bestand.fat, sectoren_van(bestand).aantal, item.begin, item.grootte,
                                   bestand.sectorgrootte);
  if (!lijst) return Fout(lijst.error() + ": " + item.pad);
  // Kept as a list so that lees_deel can go straight to any position without following the chain
  // again.
  stroom.eenheden = std::move(*lijst);
  return stroom;
}

Resultaat<void> lees_deel(const Stroom& stroom, std::uint64_t pos, std::uint64_t n, std::string& uit) {
  // Reading at or past the end succeeds and adds nothing. This test also keeps the subtraction on
  // the next line from wrapping.
  if (pos >= stroom.grootte) return {};
  n = std::min(n, stroom.grootte - pos);
  if (n == 0) return {};
  const Bestand& bestand = *stroom.bestand;
  const std::uint64_t eenheid = stroom.mini ? MINISECTOR : bestand.sectorgrootte;
  // Whole units are fetched and trimmed afterwards. For pos 100 and n 100 in units of 64, units 1
  // to 3 are read, 192 bytes from position 64 on; then 36 go from the front and the rest is cut to
  // 100. An n of 0 has to be gone by now, or pos + n - 1 would wrap at pos 0.
  const std::uint64_t eerste = pos / eenheid, laatste = (pos + n - 1) / eenheid;
  const std::size_t voor = uit.size();
  uit.reserve(voor + static_cast<std::size_t>((laatste - eerste + 1) * eenheid));
  Resultaat<void> r;
  if (stroom.mini) {
    std::string_view mini = bestand.ministroom;
    r = haal_eenheden(stroom.eenheden, eerste, laatste - eerste + 1, uit,
                      [&](std::string& in, std::uint32_t e, std::uint64_t reeks) -> Resultaat<void> {
                        in.append(mini.substr(std::uint64_t{e} * MINISECTOR, reeks * MINISECTOR));
                        return {};
                      });
  } else {
    const Sectoren s = sectoren_van(bestand);
    r = haal_eenheden(stroom.eenheden, eerste, laatste - eerste + 1, uit,
                      [&](std::string& in, std::uint32_t e, std::uint64_t reeks) { return s.voeg_toe(in, e, reeks); });
  }
  if (!r) {
    // Takes away what earlier runs had already added, so that after a failure the caller's uit is
    // as it was.
    uit.resize(voor);
    return r;
  }
  // The front goes first, so that the wanted bytes start at voor when the next line cuts off the
  // tail. What uit held before the call stays untouched.
  uit.erase(voor, static_cast<std::size_t>(pos - eerste * eenheid));
  uit.resize(voor + static_cast<std::size_t>(n));
  return {};
}

Resultaat<std::string> lees_stroom(const Bestand& bestand, const Item& item) {
  auto stroom = open_stroom(bestand, item);
  if (!stroom) return Fout(stroom.error());
  std::string inhoud;
  // The path is added to the message here because lees_deel doesn't know it; errors from
  // open_stroom already carry it.
  if (auto r = lees_deel(*stroom, 0, stroom->grootte, inhoud); !r) return Fout(r.error() + ": " + item.pad);
  return inhoud;
}

Resultaat<std::string> lees_stroom(const Bestand& bestand, std::string_view pad) {
  const Item* item = zoek(bestand, pad);
  if (!item) return Fout("stroom niet gevonden: " + std::string(pad));
  return lees_stroom(bestand, *item);
}

}  // namespace samengesteld
