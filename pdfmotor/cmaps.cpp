// CMaps: embedded ones (and ToUnicode streams) read from their bytes, and
// the predefined CMaps of Chinese, Japanese and Korean PDFs with the
// CID-to-Unicode tables of their collections. The predefined data is
// generated at build time from poppler-data (maak_cmaps.py)
// as one array of separately deflated pieces: a CMap or a collection's table
// is unpacked only when a document asks for it, read once and shared.
#include "pdfmotor/cmaps.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "pdfmotor/filters.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

// ---- Embedded CMaps ----------------------------------------------------------

uint32_t bytes_naar_code(std::string_view s) {
  // Big-endian, so the bytes 81 40 give 0x8140. Bytes past the fourth are ignored, and the length
  // is lost: 00 and 00 00 both give 0, which is why the map entries store their byte count beside
  // the code.
  uint32_t v = 0;
  for (size_t i = 0; i < s.size() && i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[i]);
  return v;
}

namespace {

// At most max_unicode_per_code characters: a hostile map cannot make one
// code stand for a book.
std::u32string utf16be_naar_u32(std::string_view s) {
  std::u32string uit;
  for (size_t i = 0; i + 1 < s.size() && uit.size() < max_unicode_per_code; i += 2) {
    char32_t c = (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
    // A high surrogate joins with the low one after it: D840 DC00 gives 0x10000 + (0x40 << 10) + 0
    // = 0x20000. Without a partner it is added as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < s.size()) {
      char32_t d = (static_cast<unsigned char>(s[i + 2]) << 8) | static_cast<unsigned char>(s[i + 3]);
      if (d >= 0xDC00 && d < 0xE000) {
        uit += 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
        continue;
      }
    }
    uit += c;
  }
  // The loop needs pairs of bytes, so a target of a single byte would come out empty; it counts as
  // one character here. The odd last byte of a longer string is dropped.
  if (s.size() == 1) uit += static_cast<unsigned char>(s[0]);
  return uit;
}

}  // namespace

// Works as a small stack machine: strings, names, numbers and arrays pile up as operands, and the
// closing operator of a block (endbfchar, endcidrange and so on) takes them from the bottom in
// groups of two or three. Groups with unusable types or code lengths are skipped, and an
// incomplete last group is ignored. The step limit bounds the work on very long input.
CMap lees_cmap(std::string_view data) {
  CMap m;
  Lezer l{data, 0};
  std::vector<ObjPtr> stapel;
  size_t stappen = 0;
  while (!l.einde() && ++stappen < 4'000'000) {
    l.spaties();
    if (l.einde()) break;
    size_t voor = l.pos;
    char c = data[l.pos];
    if (c == '(' || c == '<' || c == '[' || c == '/' || c == '-' || (c >= '0' && c <= '9')) {
      // The opening of a dictionary is taken as a word instead of an object, so what stands inside
      // it passes through this loop as loose tokens.
      if (c == '<' && l.pos + 1 < data.size() && data[l.pos + 1] == '<') {
        l.woord();
        continue;
      }
      auto o = l.lees_object(0);
      if (o) stapel.push_back(o);
      if (stapel.size() > 100000) stapel.clear();
      // Reading may consume nothing on malformed input; stepping over one byte keeps the loop
      // moving.
      if (l.pos == voor) ++l.pos;
      continue;
    }
    std::string w = l.woord();
    if (w == "endcodespacerange") {
      for (size_t i = 0; i + 1 < stapel.size(); i += 2) {
        if (stapel[i]->soort != Soort::Tekst || stapel[i + 1]->soort != Soort::Tekst) continue;
        const auto& a = stapel[i]->tekst;
        if (a.empty() || a.size() > 4) continue;
        m.coderuimte.push_back({bytes_naar_code(a), bytes_naar_code(stapel[i + 1]->tekst), static_cast<uint8_t>(a.size())});
      }
    } else if (w == "endbfchar") {
      for (size_t i = 0; i + 1 < stapel.size(); i += 2) {
        if (stapel[i]->soort != Soort::Tekst || stapel[i]->tekst.empty() || stapel[i]->tekst.size() > 4) continue;
        uint32_t code = bytes_naar_code(stapel[i]->tekst);
        CMap::Uni u{code, code, static_cast<uint8_t>(stapel[i]->tekst.size()), {}, {}};
        // A target that is neither string nor name leaves begin empty. The entry is still stored,
        // so zoek_unicode then finds an empty string and not nullopt.
        if (stapel[i + 1]->soort == Soort::Tekst) u.begin = utf16be_naar_u32(stapel[i + 1]->tekst);
        else if (stapel[i + 1]->soort == Soort::Naam) u.begin = std::u32string(1, glyph_naar_unicode(stapel[i + 1]->tekst));
        m.unicode.push_back(std::move(u));
      }
    } else if (w == "endbfrange") {
      for (size_t i = 0; i + 2 < stapel.size(); i += 3) {
        if (stapel[i]->soort != Soort::Tekst || stapel[i + 1]->soort != Soort::Tekst) continue;
        if (stapel[i]->tekst.empty() || stapel[i]->tekst.size() > 4) continue;
        uint32_t lo = bytes_naar_code(stapel[i]->tekst), hi = bytes_naar_code(stapel[i + 1]->tekst);
        if (hi < lo) continue;
        CMap::Uni u{lo, hi, static_cast<uint8_t>(stapel[i]->tekst.size()), {}, {}};
        // A string target counts upwards through the range, an array names a target per code. With
        // lo 0x20 and the array [<0041> <0042> <0043>], code 0x21 gives "B".
        if (stapel[i + 2]->soort == Soort::Tekst) {
          u.begin = utf16be_naar_u32(stapel[i + 2]->tekst);
        } else if (stapel[i + 2]->soort == Soort::Rij) {
          // An element that is no string becomes an empty one, so that the later elements keep
          // their offset from lo.
          for (auto& e : stapel[i + 2]->rij)
            u.rij.push_back(e->soort == Soort::Tekst ? utf16be_naar_u32(e->tekst) : std::u32string());
        }
        m.unicode.push_back(std::move(u));
      }
    } else if (w == "endcidrange") {
      for (size_t i = 0; i + 2 < stapel.size(); i += 3) {
        if (stapel[i]->soort != Soort::Tekst || stapel[i + 1]->soort != Soort::Tekst) continue;
        if (stapel[i]->tekst.empty() || stapel[i]->tekst.size() > 4) continue;
        uint32_t lo = bytes_naar_code(stapel[i]->tekst), hi = bytes_naar_code(stapel[i + 1]->tekst);
        if (hi < lo) continue;
        // Clamped before narrowing: a larger number becomes UINT32_MAX and does not wrap to some
        // low CID.
        m.cids.push_back({lo, hi, static_cast<uint32_t>(std::min<uint64_t>(naar_index(getal_van(stapel[i + 2])), UINT32_MAX)),
                          static_cast<uint8_t>(stapel[i]->tekst.size())});
      }
    } else if (w == "endcidchar") {
      for (size_t i = 0; i + 1 < stapel.size(); i += 2) {
        if (stapel[i]->soort != Soort::Tekst || stapel[i]->tekst.empty() || stapel[i]->tekst.size() > 4) continue;
        uint32_t code = bytes_naar_code(stapel[i]->tekst);
        m.cids.push_back({code, code, static_cast<uint32_t>(std::min<uint64_t>(naar_index(getal_van(stapel[i + 1])), UINT32_MAX)),
                          static_cast<uint8_t>(stapel[i]->tekst.size())});
      }
    } else if (w == "usecmap") {
      // Records the name of the parent map; its entries are not merged in here, that is what
      // gebruik does.
      if (!stapel.empty() && stapel.back()->soort == Soort::Naam) m.gebruikt = stapel.back()->tekst;
    } else if (w == "def" && stapel.size() >= 2 && stapel[stapel.size() - 2]->is_naam("WMode")) {
      m.verticaal = getal_van(stapel.back()) == 1;
    }
    // Clearing at "begin" matters as much as at "end": in "2 beginbfchar" the count 2 is already
    // on the stack and would shift every pair after it by one.
    if (w.rfind("begin", 0) == 0 || w.rfind("end", 0) == 0 || w == "def") stapel.clear();
    if (l.pos == voor) ++l.pos;
  }
  m.orden();
  return m;
}

namespace {

// Sorts positions by low bound and leaves the entries in place, since their order in the map
// decides which one wins. max_hoog[i] is the highest upper bound among the first i + 1 sorted
// ranges, which tells zoek_bereik when it can stop.
template <class T>
CMap::Index maak_index(const std::vector<T>& v) {
  CMap::Index x;
  x.volgorde.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) x.volgorde[i] = static_cast<uint32_t>(i);
  std::stable_sort(x.volgorde.begin(), x.volgorde.end(), [&](uint32_t a, uint32_t b) { return v[a].laag < v[b].laag; });
  x.max_hoog.resize(v.size());
  uint32_t hoogste = 0;
  for (size_t i = 0; i < v.size(); ++i) x.max_hoog[i] = hoogste = std::max(hoogste, v[x.volgorde[i]].hoog);
  return x;
}

// The last entry (in the order of the map) whose range holds the code and
// whose code length fits: through the index where it is up to date, else
// from the back.
template <class T, class Past>
const T* zoek_bereik(const std::vector<T>& v, const CMap::Index& x, uint32_t code, Past past) {
  // Differing sizes mean that entries were added after the last orden. A change that keeps the
  // count goes unnoticed here, so it needs a call to orden.
  if (x.volgorde.size() != v.size()) {
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (code >= it->laag && code <= it->hoog && past(*it)) return &*it;
    return nullptr;
  }
  // k is the number of ranges that start at or before the code; the candidates lie below it.
  size_t k = static_cast<size_t>(std::upper_bound(x.volgorde.begin(), x.volgorde.end(), code,
                                                  [&](uint32_t c, uint32_t i) { return c < v[i].laag; }) -
                                 x.volgorde.begin());
  const T* beste = nullptr;
  uint32_t beste_index = 0;
  // A hit does not end the walk, because a range with a lower start may stand later in the map.
  // With 30-40 first and 10-50 second, code 35 meets 30-40, then 10-50, and the second wins by its
  // higher index. Once the running maximum is below the code, no earlier range can reach it.
  for (; k > 0 && x.max_hoog[k - 1] >= code; --k) {
    uint32_t i = x.volgorde[k - 1];
    if (code <= v[i].hoog && past(v[i]) && (!beste || i > beste_index)) {
      beste = &v[i];
      beste_index = i;
    }
  }
  return beste;
}

}  // namespace

// Has to run after cids or unicode change; until then lookups may fall back to a linear search.
void CMap::orden() {
  cid_index = maak_index(cids);
  unicode_index = maak_index(unicode);
}

// The parent's entries go in front, so that this map's own entries, being later, win where both
// cover a code. Inserting there shifts the positions, hence the new index. The writing direction
// is not taken over.
void CMap::gebruik(const CMap& ouder) {
  coderuimte.insert(coderuimte.begin(), ouder.coderuimte.begin(), ouder.coderuimte.end());
  cids.insert(cids.begin(), ouder.cids.begin(), ouder.cids.end());
  unicode.insert(unicode.begin(), ouder.unicode.begin(), ouder.unicode.end());
  if (verzameling == Verzameling::Onbekend) verzameling = ouder.verzameling;
  orden();
}

// With bytes 0 the code length is not compared. For a string target the offset is added to the
// last character: a range from 0x10 that begins at "A" gives "C" for 0x12.
std::optional<std::u32string> CMap::zoek_unicode(uint32_t code, uint8_t bytes) const {
  // An array range holds only as many codes as its array.
  const Uni* u = zoek_bereik(unicode, unicode_index, code, [&](const Uni& e) {
    // zoek_bereik tests the bounds before it calls this, so the subtraction cannot go below zero.
    return (!bytes || e.bytes == bytes) && (e.rij.empty() || code - e.laag < e.rij.size());
  });
  if (!u) return std::nullopt;
  uint32_t d = code - u->laag;
  if (!u->rij.empty()) return u->rij[d];
  std::u32string r = u->begin;
  if (!r.empty()) r.back() += d;
  return r;
}

// The CID rises along with the code: for a range from 0x20 that starts at CID 1, code 0x41 gives 1
// + 0x21 = 34.
std::optional<uint32_t> CMap::zoek_cid(uint32_t code, uint8_t bytes) const {
  const Cid* c = zoek_bereik(cids, cid_index, code, [&](const Cid& e) { return !bytes || e.bytes == bytes; });
  if (!c) return std::nullopt;
  return c->cid + (code - c->laag);
}

// ---- Predefined CMaps --------------------------------------------------------

namespace {

// A deflated piece of cmap_gegevens and its unpacked length.
struct Stuk {
  size_t begin, gepakt, lengte;
};

// gebruikt is an empty string when there is no parent. verzameling is cast straight to the enum,
// so its numbers must match the enum's values.
struct VoorgedefinieerdeCMap {
  const char* naam;
  int verzameling;
  const char* gebruikt;
  bool verticaal;
  Stuk stuk;
};

struct CidUnicodeTabel {
  size_t aantal;
  Stuk stuk;
};

#include "pdfmotor_cmap_tabellen.inc"

// The maps that use another go at most this deep (the data has two levels).
constexpr int max_gebruik_diepte = 8;

// slot guards the caches below, which are filled on demand. The unicode tables are indexed by the
// value of Verzameling.
struct Gegevens {
  std::mutex slot;
  std::map<std::string, std::shared_ptr<const CMap>, std::less<>> cmaps;
  std::vector<char32_t> unicode[std::size(cid_unicode_index)];
  bool unicode_gelezen[std::size(cid_unicode_index)] = {};
};

Gegevens& gegevens() {
  static Gegevens g;
  return g;
}

// One piece unpacked; empty if it does not unpack to its length.
std::string pak_uit(const Stuk& s) {
  if (s.begin + s.gepakt > sizeof cmap_gegevens) return {};
  auto uit = pas_filter_toe("FlateDecode", std::string_view(reinterpret_cast<const char*>(cmap_gegevens) + s.begin, s.gepakt),
                            nullptr, nullptr);
  if (!uit || uit->size() != s.lengte) return {};
  return std::move(*uit);
}

// Numbers come in groups of seven bits, lowest first, with the high bit set while more follow: AC
// 02 is 0x2C + (2 << 7) = 300. Running out of bytes, or a fifth byte that still asks for more,
// sets fout; it stays set, so a caller can read several numbers and test it afterwards.
struct Lezer7 {
  std::string_view s;
  size_t pos = 0;
  bool fout = false;
  uint32_t getal() {
    uint64_t v = 0;
    for (int schuif = 0; schuif < 35; schuif += 7) {
      if (pos >= s.size()) {
        fout = true;
        return 0;
      }
      auto b = static_cast<unsigned char>(s[pos++]);
      v |= static_cast<uint64_t>(b & 0x7F) << schuif;
      if (!(b & 0x80)) return static_cast<uint32_t>(v);
    }
    fout = true;
    return 0;
  }
  uint8_t byte() {
    if (pos >= s.size()) {
      fout = true;
      return 0;
    }
    return static_cast<uint8_t>(s[pos++]);
  }
};

// Binary search, so cmap_index must be sorted by name in byte order.
const VoorgedefinieerdeCMap* zoek_index(std::string_view naam) {
  auto it = std::lower_bound(std::begin(cmap_index), std::end(cmap_index), naam,
                             [](const VoorgedefinieerdeCMap& c, std::string_view n) { return std::string_view(c.naam) < n; });
  return it != std::end(cmap_index) && it->naam == naam ? it : nullptr;
}

// The caller must hold g.slot; the recursion for a parent relies on that and does not lock again.
// A map that fails to load is not cached, so a next request tries it again.
std::shared_ptr<const CMap> laad(Gegevens& g, std::string_view naam, int diepte) {
  if (auto it = g.cmaps.find(naam); it != g.cmaps.end()) return it->second;
  const VoorgedefinieerdeCMap* v = zoek_index(naam);
  if (!v || diepte > max_gebruik_diepte) return nullptr;
  const std::string bytes = pak_uit(v->stuk);
  if (bytes.empty()) return nullptr;
  auto m = std::make_shared<CMap>();
  Lezer7 l{bytes};
  for (uint32_t n = l.getal(); n > 0 && !l.fout; --n) {
    uint8_t bytes = l.byte();
    uint32_t laag = l.getal();
    // The upper bound is stored as a distance from the lower one.
    m->coderuimte.push_back({laag, laag + l.getal(), bytes});
  }
  uint32_t vorige = 0;
  for (uint32_t n = l.getal(); n > 0 && !l.fout; --n) {
    uint8_t bytes = l.byte();
    // The low bound is stored as an XOR with the previous one: after 0x8140, a stored 0x00C0 gives
    // 0x8180. Entries therefore have to be decoded in sequence.
    uint32_t laag = l.getal() ^ vorige;
    uint32_t hoog = laag + l.getal();
    m->cids.push_back({laag, hoog, l.getal(), bytes});
    vorige = laag;
  }
  if (l.fout) return nullptr;
  if (*v->gebruikt) {
    // If the parent cannot be loaded, the map goes on with its own entries alone.
    auto ouder = laad(g, v->gebruikt, diepte + 1);
    if (ouder) m->gebruik(*ouder);
  }
  m->verticaal = v->verticaal;
  m->voorgedefinieerd = true;
  // Set after the merge, so the table's value replaces whatever gebruik took from the parent.
  m->verzameling = static_cast<Verzameling>(v->verzameling);
  std::string_view n(v->naam);
  m->unicode_codes = n.find("UCS2") != std::string_view::npos || n.find("UTF16") != std::string_view::npos;
  // Needed for a map without a parent, for which gebruik has built no index.
  m->orden();
  g.cmaps.emplace(std::string(naam), m);
  return m;
}

}  // namespace

// Matches the bare ordering exactly, including case: "Japan1" is known, "Adobe-Japan1" gives
// Onbekend.
Verzameling verzameling_van(std::string_view ordering) {
  if (ordering == "GB1") return Verzameling::GB1;
  if (ordering == "CNS1") return Verzameling::CNS1;
  if (ordering == "Japan1") return Verzameling::Japan1;
  if (ordering == "Korea1") return Verzameling::Korea1;
  return Verzameling::Onbekend;
}

// Null for an unknown name or data that does not unpack. The lock covers the loading too, so
// simultaneous requests do not unpack the same map twice.
std::shared_ptr<const CMap> voorgedefinieerde_cmap(std::string_view naam) {
  Gegevens& g = gegevens();
  std::lock_guard<std::mutex> slot(g.slot);
  return laad(g, naam, 0);
}

char32_t cid_naar_unicode(Verzameling v, uint32_t cid) {
  auto i = static_cast<size_t>(v);
  if (i >= std::size(cid_unicode_index)) return 0;
  Gegevens& g = gegevens();
  std::lock_guard<std::mutex> slot(g.slot);
  if (!g.unicode_gelezen[i]) {
    // Marked before unpacking, so a table that fails is not tried again and its CIDs keep giving
    // 0.
    g.unicode_gelezen[i] = true;
    const CidUnicodeTabel& t = cid_unicode_index[i];
    if (const std::string bytes = pak_uit(t.stuk); !bytes.empty()) {
      Lezer7 l{bytes};
      g.unicode[i].reserve(t.aantal);
      for (size_t n = 0; n < t.aantal && !l.fout; ++n) g.unicode[i].push_back(l.getal());
    }
  }
  // A CID past the end of the table gives 0, as does a table that stayed empty.
  return cid < g.unicode[i].size() ? g.unicode[i][cid] : 0;
}

}  // namespace pdfmotor
