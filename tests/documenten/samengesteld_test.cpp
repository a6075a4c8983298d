/*
 * Builds compound files byte by byte in memory and checks that the reader opens them, lists and
 * reads their streams, and reports damage. maak_cfb lays out the sectors and fills a Plan with
 * their positions; the damage tests pass both to a small function that overwrites one spot, then
 * open the result. Most checks also go through zelfde_uit_bestand, which compares reading from
 * disk with reading from memory. The item numbers and sizes in voorbeeld() are relied on
 * throughout, so changing them shifts what the damage tests hit.
 */
#include <gtest/gtest.h>

#include "documenten/samengesteld.h"
#include "kern/bestand.h"
#include "tests/hulp/testhulp.h"

namespace {

// Serves both as "no item" in the tree links and as "free sector" in the FAT; EINDE closes a
// sector chain.
constexpr std::uint32_t GEEN = 0xFFFFFFFF;
constexpr std::uint32_t EINDE = 0xFFFFFFFE;

struct CfbItem {
  std::u16string naam;
  std::uint8_t soort;  // 1 storage, 2 stream, 5 root
  std::string data;
  // Indexes into the item list, which are also the entry numbers in the directory. 0 would mean
  // the root, so absence needs GEEN.
  std::uint32_t links = GEEN, rechts = GEEN, kind = GEEN;
};

// Little-endian, low 16 bits only. The string must already reach p + 2, since nothing here makes
// it grow.
void zet16(std::string& b, std::size_t p, std::uint32_t v) {
  b[p] = static_cast<char>(v & 0xFF);
  b[p + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void zet32(std::string& b, std::size_t p, std::uint32_t v) {
  zet16(b, p, v & 0xFFFF);
  zet16(b, p + 2, v >> 16);
}
std::uint32_t lees32(const std::string& b, std::size_t p) {
  std::uint32_t v = 0;
  // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended and
  // overwriting the higher bytes.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[p + i]);
  return v;
}

// Where the builder put things, for tests that damage them.
struct Plan {
  std::uint32_t sectorgrootte = 512;
  std::vector<std::uint32_t> begin;  // first (mini) sector of each item
  std::uint32_t map_begin = 0;
  std::uint32_t fat_begin = 0;       // first FAT sector
  // The header fills one block of sector size before sector 0, hence the + 1: with 512 bytes,
  // sector 0 starts at 512 and sector 10 at 5632.
  std::size_t plek(std::uint32_t sector) const { return (static_cast<std::size_t>(sector) + 1) * sectorgrootte; }
  // Byte offset of the FAT entry of a sector (all FAT sectors follow each other).
  std::size_t fat_plek(std::uint32_t sector) const { return plek(fat_begin) + sector * 4; }
  // Holds because the directory's sectors are adjacent: item 4 lies at 4 * 128 = 512, the start of
  // the second directory sector.
  std::size_t item_plek(std::uint32_t i) const { return plek(map_begin) + i * 128; }
};

// A compound file of the items (items[0] the root). Streams under 4096
// bytes go to the mini stream. min_fat forces at least that many FAT sectors,
// so that more than 109 of them need the DIFAT.
std::string maak_cfb(std::vector<CfbItem> items, Plan* plan = nullptr, std::uint32_t sectorgrootte = 512,
                     std::uint32_t min_fat = 1) {
  Plan p;
  p.sectorgrootte = sectorgrootte;
  std::vector<std::string> sectoren;
  std::vector<std::uint32_t> fat;
  // Appends data as consecutive sectors, zero-padded, and adds one FAT entry per sector, so that
  // sectoren and fat stay equally long. Returns the first sector, or EINDE for empty data, which
  // takes no sector.
  auto plaats = [&](const std::string& data) -> std::uint32_t {
    if (data.empty()) return EINDE;
    auto eerste = static_cast<std::uint32_t>(sectoren.size());
    for (std::size_t i = 0; i < data.size(); i += sectorgrootte) {
      std::string s = data.substr(i, sectorgrootte);
      s.resize(sectorgrootte, '\0');
      sectoren.push_back(s);
      // The sector has just been added, so size() is the number of the next one. 5000 bytes from
      // sector 0 give the entries 1 to 9 and then EINDE.
      fat.push_back(i + sectorgrootte < data.size() ? static_cast<std::uint32_t>(sectoren.size()) : EINDE);
    }
    return eerste;
  };
  std::string mini;
  std::vector<std::uint32_t> minifat;
  // Storages and empty streams keep EINDE as their start.
  p.begin.assign(items.size(), EINDE);
  // Starts at 1 because the root has no data of its own: its chain holds the mini stream, which is
  // complete only after this loop.
  for (std::size_t i = 1; i < items.size(); ++i) {
    auto& it = items[i];
    if (it.soort != 2) continue;
    if (it.data.size() < 4096) {
      if (it.data.empty()) continue;
      // Each piece is padded to 64 bytes, so the division is exact. In voorbeeld(), 1Table takes
      // mini sectors 0 and 1, and the 300-byte stream takes 2 to 6.
      p.begin[i] = static_cast<std::uint32_t>(mini.size() / 64);
      for (std::size_t j = 0; j < it.data.size(); j += 64) {
        std::string s = it.data.substr(j, 64);
        s.resize(64, '\0');
        mini += s;
        minifat.push_back(j + 64 < it.data.size() ? static_cast<std::uint32_t>(mini.size() / 64) : EINDE);
      }
    } else {
      p.begin[i] = plaats(it.data);
    }
  }
  p.begin[0] = plaats(mini);
  std::string minifat_bytes;
  for (auto v : minifat) {
    minifat_bytes.resize(minifat_bytes.size() + 4);
    zet32(minifat_bytes, minifat_bytes.size() - 4, v);
  }
  while (minifat_bytes.size() % sectorgrootte) minifat_bytes += "\xFF";
  // The mini-FAT is padded with 0xFF so that its unused entries read as GEEN. Without small
  // streams it is empty and its start becomes EINDE.
  std::uint32_t minifat_begin = plaats(minifat_bytes);
  std::string map;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string e(128, '\0');
    const auto& it = items[i];
    for (std::size_t j = 0; j < it.naam.size(); ++j) zet16(e, j * 2, it.naam[j]);
    // The name length is in bytes and counts the closing zero: "Root Entry" gives (10 + 1) * 2 =
    // 22.
    zet16(e, 0x40, static_cast<std::uint32_t>((it.naam.size() + 1) * 2));
    e[0x42] = static_cast<char>(it.soort);
    e[0x43] = 1;
    zet32(e, 0x44, it.links);
    zet32(e, 0x48, it.rechts);
    zet32(e, 0x4C, it.kind);
    zet32(e, 0x74, p.begin[i]);
    // The true size, not the padded one: 1Table says 100 although it occupies 128 bytes. The root
    // gives the length of the mini stream, 7 * 64 = 448 in voorbeeld().
    zet32(e, 0x78, static_cast<std::uint32_t>(i == 0 ? mini.size() : it.data.size()));
    map += e;
  }
  // Unused entries fill the last directory sector; five items of 128 bytes get three more to reach
  // 1024. Their links are set to GEEN because a zero would point to the root.
  while (map.size() % sectorgrootte) {
    std::string leeg(128, '\0');
    zet32(leeg, 0x44, GEEN);
    zet32(leeg, 0x48, GEEN);
    zet32(leeg, 0x4C, GEEN);
    map += leeg;
  }
  p.map_begin = plaats(map);

  // FAT and DIFAT sectors at the end.
  const std::uint32_t per = sectorgrootte / 4;
  auto data_sectoren = static_cast<std::uint32_t>(sectoren.size());
  std::uint32_t f = min_fat, x = 0;
  // The FAT also describes its own sectors and those of the DIFAT, so the counts depend on each
  // other and are recalculated until they stop changing. With 14 data sectors and min_fat 240, the
  // first round finds x = 2 and the second confirms it.
  for (;;) {
    std::uint32_t totaal = data_sectoren + f + x;
    std::uint32_t nf = std::max(min_fat, (totaal + per - 1) / per);
    // The header has room for 109 FAT sector numbers. Each DIFAT sector holds per - 1 more, its
    // last slot being the link onward, rounded up: 240 leaves 131, so two sectors of 127.
    std::uint32_t nx = nf > 109 ? (nf - 109 + per - 2) / (per - 1) : 0;
    if (nf == f && nx == x) break;
    f = nf;
    x = nx;
  }
  p.fat_begin = data_sectoren;
  fat.resize(static_cast<std::size_t>(f) * per, GEEN);
  // FAT and DIFAT sectors belong to no chain; these values mark them as in use by the tables
  // themselves.
  for (std::uint32_t i = 0; i < f; ++i) fat[data_sectoren + i] = 0xFFFFFFFD;
  for (std::uint32_t i = 0; i < x; ++i) fat[data_sectoren + f + i] = 0xFFFFFFFC;
  for (std::uint32_t i = 0; i < f; ++i) {
    std::string s(sectorgrootte, '\0');
    for (std::uint32_t j = 0; j < per; ++j) zet32(s, j * 4, fat[i * per + j]);
    sectoren.push_back(s);
  }
  for (std::uint32_t i = 0; i < x; ++i) {
    // Filled with 0xFF so that slots beyond the last FAT sector read as GEEN.
    std::string s(sectorgrootte, '\xFF');
    for (std::uint32_t j = 0; j + 1 < per; ++j) {
      std::uint32_t n = 109 + i * (per - 1) + j;
      if (n < f) zet32(s, j * 4, data_sectoren + n);
    }
    zet32(s, (per - 1) * 4, i + 1 < x ? data_sectoren + f + i + 1 : EINDE);
    sectoren.push_back(s);
  }

  std::string kop(sectorgrootte, '\0');
  kop.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  zet16(kop, 0x18, 0x3E);
  zet16(kop, 0x1A, sectorgrootte == 512 ? 3 : 4);
  zet16(kop, 0x1C, 0xFFFE);
  // Sizes are stored as powers of two: 9 for 512, 12 for 4096, and below it 6 for mini sectors of
  // 64.
  zet16(kop, 0x1E, sectorgrootte == 512 ? 9 : 12);
  zet16(kop, 0x20, 6);
  zet32(kop, 0x2C, f);
  zet32(kop, 0x30, p.map_begin);
  // Must equal the limit used above to divide streams between mini stream and ordinary sectors, or
  // a reader would look in the wrong place.
  zet32(kop, 0x38, 4096);
  zet32(kop, 0x3C, minifat_begin);
  zet32(kop, 0x40, static_cast<std::uint32_t>(minifat_bytes.size() / sectorgrootte));
  zet32(kop, 0x44, x ? data_sectoren + f : EINDE);
  zet32(kop, 0x48, x);
  // The 109 slots run from 0x4C to exactly byte 512; in a larger header the rest stays zero.
  for (std::uint32_t i = 0; i < 109; ++i) zet32(kop, 0x4C + i * 4, i < f ? data_sectoren + i : GEEN);
  std::string uit = kop;
  for (const auto& s : sectoren) uit += s;
  if (plan) *plan = p;
  return uit;
}

std::string patroon(std::size_t n, char begin) {
  std::string s(n, '\0');
  // The period of 23 divides neither 64 nor 512, so neighbouring sectors start at different
  // characters and a swapped or repeated one shows up in a comparison.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(begin + i % 23);
  return s;
}

// Root; WordDocument (large) with 1Table (mini) left and the storage
// ObjectPool right; ObjectPool holds the stream Inhoud.
std::vector<CfbItem> voorbeeld() {
  // The position in this list is the number used in the links and by item_plek. With 512-byte
  // sectors WordDocument fills sectors 0 to 9, followed by the mini stream in 10, the mini-FAT in
  // 11 and the directory in 12 and 13.
  return {
      {u"Root Entry", 5, "", GEEN, GEEN, 1},
      {u"WordDocument", 2, patroon(5000, 'a'), 2, 3, GEEN},
      {u"1Table", 2, patroon(100, 'A'), GEEN, GEEN, GEEN},
      {u"ObjectPool", 1, "", GEEN, GEEN, 4},
      {u"Inhoud \u00e9", 2, patroon(300, '0'), GEEN, GEEN, GEEN},
  };
}

// The file opened from disk, which reads only what it is asked for, gives
// what the same bytes in memory give: the same streams or the same failures.
void zelfde_uit_bestand(const std::string& bytes, const char* wat) {
  TijdelijkeGegevensmap t;
  const fs::path p = t.map() / "x.doc";
  ASSERT_TRUE(schrijf_bestand(p, bytes));
  auto bron = open_leesbestand(p);
  ASSERT_TRUE(bron.has_value());
  auto uit_bestand = samengesteld::open_samengesteld(std::move(*bron));
  auto uit_geheugen = samengesteld::open_samengesteld(bytes);
  // A failed ASSERT leaves only this helper; the calling test continues.
  ASSERT_EQ(uit_bestand.has_value(), uit_geheugen.has_value()) << wat;
  if (!uit_geheugen) {
    EXPECT_EQ(uit_bestand.error(), uit_geheugen.error()) << wat;
    return;
  }
  // Opened from disk, the result must not hold the file's contents in memory.
  EXPECT_TRUE(uit_bestand->bytes.empty()) << wat;
  ASSERT_EQ(uit_bestand->items.size(), uit_geheugen->items.size()) << wat;
  for (const auto& item : uit_geheugen->items) {
    auto a = samengesteld::lees_stroom(*uit_bestand, item.pad);
    auto b = samengesteld::lees_stroom(*uit_geheugen, item.pad);
    ASSERT_EQ(a.has_value(), b.has_value()) << wat << ": " << item.pad;
    if (b) EXPECT_EQ(*a, *b) << wat << ": " << item.pad;
    else EXPECT_EQ(a.error(), b.error()) << wat << ": " << item.pad;
  }
}

void controleer_voorbeeld(const std::string& bytes) {
  zelfde_uit_bestand(bytes, "voorbeeld");
  auto b = samengesteld::open_samengesteld(bytes);
  ASSERT_TRUE(b.has_value()) << b.error();
  // The expected order follows the tree, left link, item, right link, and not the order of the
  // item list.
  EXPECT_EQ(samengesteld::stromen(*b),
            (std::vector<std::string>{"1Table", "WordDocument", "ObjectPool/Inhoud \xC3\xA9"}));
  EXPECT_EQ(samengesteld::lees_stroom(*b, "WordDocument").value_or("?"), patroon(5000, 'a'));
  EXPECT_EQ(samengesteld::lees_stroom(*b, "1Table").value_or("?"), patroon(100, 'A'));
  EXPECT_EQ(samengesteld::lees_stroom(*b, "ObjectPool/Inhoud \xC3\xA9").value_or("?"), patroon(300, '0'));
  // Names are compared without regard to case, as the format has it.
  EXPECT_EQ(samengesteld::lees_stroom(*b, "worddocument").value_or("?"), patroon(5000, 'a'));
  EXPECT_EQ(samengesteld::lees_stroom(*b, "OBJECTPOOL/INHOUD \xC3\x89").value_or("?"), patroon(300, '0'));
  EXPECT_FALSE(samengesteld::lees_stroom(*b, "0Table").has_value());
  EXPECT_FALSE(samengesteld::lees_stroom(*b, "ObjectPool").has_value());
  ASSERT_NE(samengesteld::zoek(*b, "ObjectPool"), nullptr);
  EXPECT_FALSE(samengesteld::zoek(*b, "ObjectPool")->is_stroom);
}

}  // namespace

TEST(Samengesteld, LeestStromenEnOpslagen) {
  controleer_voorbeeld(maak_cfb(voorbeeld()));
  // Version 4, sectors of 4096 bytes.
  controleer_voorbeeld(maak_cfb(voorbeeld(), nullptr, 4096));
  // More than 109 FAT sectors: the rest is found through the DIFAT.
  controleer_voorbeeld(maak_cfb(voorbeeld(), nullptr, 512, 240));
}

TEST(Samengesteld, LeestHetVoorbeeldbestand) {
  auto b = lees_bestand(bronmap() / "tests" / "documenten" / "fixtures" / "samengesteld" / "klein.doc");
  ASSERT_TRUE(b.has_value());
  controleer_voorbeeld(*b);
}

TEST(Samengesteld, LegeStroom) {
  auto b = samengesteld::open_samengesteld(
      maak_cfb({{u"Root Entry", 5, "", GEEN, GEEN, 1}, {u"Leeg", 2, "", GEEN, GEEN, GEEN}}));
  ASSERT_TRUE(b.has_value()) << b.error();
  // The "?" stands for a failed read, which keeps an error apart from a stream that is truly
  // empty.
  EXPECT_EQ(samengesteld::lees_stroom(*b, "Leeg").value_or("?"), "");
}

TEST(Samengesteld, GeenSamengesteldBestand) {
  const std::string gevallen[] = {"", "kort", std::string(1000, 'x'), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")};
  for (const auto& g : gevallen) EXPECT_FALSE(samengesteld::open_samengesteld(g).has_value());
}

TEST(Samengesteld, BeschadigdBijOpenen) {
  struct Geval {
    const char* wat;
    void (*verknoei)(std::string&, const Plan&);
  };
  // Each case spoils one thing in a fresh file. In "boom in een kring", item 3 gets item 2 as its
  // right link, which item 1 already has on its left, so the walk meets it twice. "afgekapt" cuts
  // at the mini stream, losing the directory and the FAT as well.
  const Geval gevallen[] = {
      {"handtekening", [](std::string& b, const Plan&) { b[0] = 'X'; }},
      {"bytevolgorde", [](std::string& b, const Plan&) { zet16(b, 0x1C, 0xFEFF); }},
      {"sectorgrootte", [](std::string& b, const Plan&) { zet16(b, 0x1E, 16); }},
      {"te veel FAT-sectoren", [](std::string& b, const Plan&) { zet32(b, 0x2C, 100000); }},
      {"FAT-sector buiten het bestand", [](std::string& b, const Plan&) { zet32(b, 0x4C, 5000); }},
      {"map buiten het bestand", [](std::string& b, const Plan&) { zet32(b, 0x30, 7000); }},
      {"map in een kring", [](std::string& b, const Plan& p) { zet32(b, p.fat_plek(p.map_begin), p.map_begin); }},
      {"boom in een kring", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(3) + 0x48, 2); }},
      {"boom naar zichzelf", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(1) + 0x44, 1); }},
      {"onbekend item", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(1) + 0x44, 999); }},
      {"geen hoofditem", [](std::string& b, const Plan& p) { b[p.item_plek(0) + 0x42] = 1; }},
      {"ministroom te groot", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(0) + 0x78, 0x7FFFFFFF); }},
      {"ministroom in een kring",
       [](std::string& b, const Plan& p) {
         // 1500 bytes need three sectors, so the chain has to be followed beyond the first, where
         // it now points to itself. The real 448 bytes fit in one.
         zet32(b, p.item_plek(0) + 0x78, 1500);
         zet32(b, p.fat_plek(p.begin[0]), p.begin[0]);
       }},
      {"afgekapt", [](std::string& b, const Plan& p) { b.resize(p.plek(p.begin[0])); }},
  };
  for (const auto& g : gevallen) {
    Plan p;
    auto b = maak_cfb(voorbeeld(), &p);
    g.verknoei(b, p);
    auto r = samengesteld::open_samengesteld(b);
    EXPECT_FALSE(r.has_value()) << g.wat;
    zelfde_uit_bestand(b, g.wat);
  }
}

TEST(Samengesteld, BeschadigdeStroom) {
  struct Geval {
    const char* wat;
    const char* stroom;
    void (*verknoei)(std::string&, const Plan&);
    const char* fout;
  };
  // WordDocument starts at sector 0 and needs ten sectors. Letting sector 3 point to 1 gives 0, 1,
  // 2, 3, 1, ...; ending there leaves 2048 of the 5000 bytes.
  const Geval gevallen[] = {
      {"kring", "WordDocument",
       [](std::string& b, const Plan& p) { zet32(b, p.fat_plek(p.begin[1] + 3), p.begin[1] + 1); },
       "sectorketen loopt in een kring: WordDocument"},
      {"keten te kort", "WordDocument",
       [](std::string& b, const Plan& p) { zet32(b, p.fat_plek(p.begin[1] + 3), EINDE); },
       "sectorketen beschadigd: WordDocument"},
      {"sector buiten", "WordDocument", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(1) + 0x74, 90000); },
       "sectorketen beschadigd: WordDocument"},
      {"reuzengrootte", "WordDocument",
       [](std::string& b, const Plan& p) { zet32(b, p.item_plek(1) + 0x78, 0xFFFFFFF0); },
       "stroom groter dan het bestand: WordDocument"},
      {"minikring", "1Table", [](std::string& b, const Plan& p) {
         // The mini-FAT is the sector after the mini stream's.
         auto minifat = p.plek(lees32(b, 0x3C));
         // Mini-FAT entries are numbered by mini sector. 1Table needs two for its 100 bytes, so
         // the self-reference is met before the stream is complete.
         zet32(b, minifat + p.begin[2] * 4, p.begin[2]);
       },
       "sectorketen loopt in een kring: 1Table"},
      {"minisector buiten", "1Table", [](std::string& b, const Plan& p) { zet32(b, p.item_plek(2) + 0x74, 5000); },
       "sectorketen beschadigd: 1Table"},
  };
  for (const auto& g : gevallen) {
    Plan p;
    auto b = maak_cfb(voorbeeld(), &p);
    g.verknoei(b, p);
    zelfde_uit_bestand(b, g.wat);
    auto bestand = samengesteld::open_samengesteld(b);
    // Damage to a single stream must not prevent opening; it surfaces only when that stream is
    // read.
    ASSERT_TRUE(bestand.has_value()) << g.wat << ": " << bestand.error();
    auto r = samengesteld::lees_stroom(*bestand, g.stroom);
    ASSERT_FALSE(r.has_value()) << g.wat;
    EXPECT_EQ(r.error(), g.fout) << g.wat;
  }
}

TEST(Samengesteld, Versie3NegeertHogeHelftVanDeGrootte) {
  Plan p;
  auto b = maak_cfb(voorbeeld(), &p);
  // The upper half of the 64-bit size field. If it counted, the size would be 0x1234567800001388
  // instead of 5000.
  zet32(b, p.item_plek(1) + 0x7C, 0x12345678);
  auto bestand = samengesteld::open_samengesteld(b);
  ASSERT_TRUE(bestand.has_value());
  EXPECT_EQ(samengesteld::lees_stroom(*bestand, "WordDocument").value_or("?"), patroon(5000, 'a'));
}

// A range of a stream read on its own is that range of the whole stream,
// across sectors that lie out of order, inside the mini stream, at and past
// the end; from disk as from memory, after what the buffer already held.
TEST(Samengesteld, StroomInDelen) {
  Plan p;
  std::string bytes = maak_cfb(voorbeeld(), &p);
  // The WordDocument stream's third and sixth sectors change places, and its
  // chain follows them: a, a+1, a+5, a+3, a+4, a+2, a+6, ...
  const std::uint32_t a = p.begin[1];
  std::string derde = bytes.substr(p.plek(a + 2), 512);
  bytes.replace(p.plek(a + 2), 512, bytes.substr(p.plek(a + 5), 512));
  bytes.replace(p.plek(a + 5), 512, derde);
  // Sector a + 3 still leads to a + 4, so four changed entries suffice.
  zet32(bytes, p.fat_plek(a + 1), a + 5);
  zet32(bytes, p.fat_plek(a + 5), a + 3);
  zet32(bytes, p.fat_plek(a + 4), a + 2);
  zet32(bytes, p.fat_plek(a + 2), a + 6);

  TijdelijkeGegevensmap t;
  const fs::path pad = t.map() / "x.doc";
  ASSERT_TRUE(schrijf_bestand(pad, bytes));
  auto bron = open_leesbestand(pad);
  ASSERT_TRUE(bron.has_value());
  auto uit_bestand = samengesteld::open_samengesteld(std::move(*bron));
  auto uit_geheugen = samengesteld::open_samengesteld(bytes);
  ASSERT_TRUE(uit_bestand.has_value()) << uit_bestand.error();
  ASSERT_TRUE(uit_geheugen.has_value()) << uit_geheugen.error();

  const std::pair<const char*, std::string> stromen[] = {
      {"WordDocument", patroon(5000, 'a')}, {"1Table", patroon(100, 'A')}, {"ObjectPool/Inhoud \xC3\xA9", patroon(300, '0')}};
  // 511+2 crosses a sector border and 63+2 a mini sector border; 1000+1600 runs through both moved
  // sectors. 4990+100 yields only the last 10 bytes of WordDocument. The positions also jump back,
  // so one opened stream must allow reads in any order.
  const std::pair<std::uint64_t, std::uint64_t> delen[] = {
      {0, 0},    {0, 1},     {0, 5000},   {511, 2},    {1000, 1600}, {1030, 3000}, {2600, 10},
      {63, 2},   {64, 64},   {250, 100},  {4990, 100}, {5000, 1},    {6000, 5},    {0, 100000}};
  for (const auto* bestand : {&*uit_bestand, &*uit_geheugen}) {
    for (const auto& [naam, inhoud] : stromen) {
      EXPECT_EQ(samengesteld::lees_stroom(*bestand, naam).value_or("?"), inhoud) << naam;
      const auto* item = samengesteld::zoek(*bestand, naam);
      ASSERT_NE(item, nullptr) << naam;
      auto stroom = samengesteld::open_stroom(*bestand, *item);
      ASSERT_TRUE(stroom.has_value()) << stroom.error();
      for (const auto& [pos, n] : delen) {
        std::string uit = "al";
        ASSERT_TRUE(samengesteld::lees_deel(*stroom, pos, n, uit).has_value()) << naam << " " << pos;
        // The "al" must survive, as lees_deel appends. The position is capped because substr
        // throws beyond the end, whereas lees_deel must succeed there and add nothing.
        EXPECT_EQ(uit, "al" + inhoud.substr(std::min<std::size_t>(pos, inhoud.size()), n)) << naam << " " << pos << "+" << n;
      }
    }
  }
}
