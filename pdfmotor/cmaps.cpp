// The predefined CMaps of Chinese, Japanese and Korean PDFs and the
// CID-to-Unicode tables of their collections. The data is generated at build
// time from poppler-data (scripts/pdfmotor_maak_cmaps.py) as one deflated
// array, unpacked on first use; each CMap is read from it once and shared.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "pdfmotor/motor.h"

namespace pdfmotor {

namespace {

struct VoorgedefinieerdeCMap {
  const char* naam;
  int verzameling;
  const char* gebruikt;
  bool verticaal;
  size_t begin, lengte;
};

struct CidUnicodeTabel {
  size_t aantal, begin, lengte;
};

#include "pdfmotor_cmap_tabellen.inc"

// The maps that use another go at most this deep (the data has two levels).
constexpr int max_gebruik_diepte = 8;

struct Gegevens {
  std::once_flag uitgepakt;
  std::string bytes;
  std::mutex slot;
  std::map<std::string, std::shared_ptr<const CMap>, std::less<>> cmaps;
  std::vector<char32_t> unicode[std::size(cid_unicode_index)];
  bool unicode_gelezen[std::size(cid_unicode_index)] = {};
};

Gegevens& gegevens() {
  static Gegevens g;
  std::call_once(g.uitgepakt, [] {
    auto uit = pas_filter_toe("FlateDecode", std::string_view(reinterpret_cast<const char*>(cmap_gegevens), sizeof cmap_gegevens),
                              nullptr, nullptr);
    if (uit && uit->size() == cmap_gegevens_lengte) g.bytes = std::move(*uit);
  });
  return g;
}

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

const VoorgedefinieerdeCMap* zoek_index(std::string_view naam) {
  auto it = std::lower_bound(std::begin(cmap_index), std::end(cmap_index), naam,
                             [](const VoorgedefinieerdeCMap& c, std::string_view n) { return std::string_view(c.naam) < n; });
  return it != std::end(cmap_index) && it->naam == naam ? it : nullptr;
}

std::shared_ptr<const CMap> laad(Gegevens& g, std::string_view naam, int diepte) {
  if (auto it = g.cmaps.find(naam); it != g.cmaps.end()) return it->second;
  const VoorgedefinieerdeCMap* v = zoek_index(naam);
  if (!v || g.bytes.size() < v->begin + v->lengte || diepte > max_gebruik_diepte) return nullptr;
  auto m = std::make_shared<CMap>();
  Lezer7 l{std::string_view(g.bytes).substr(v->begin, v->lengte)};
  for (uint32_t n = l.getal(); n > 0 && !l.fout; --n) {
    uint8_t bytes = l.byte();
    uint32_t laag = l.getal();
    m->coderuimte.push_back({laag, laag + l.getal(), bytes});
  }
  uint32_t vorige = 0;
  for (uint32_t n = l.getal(); n > 0 && !l.fout; --n) {
    uint8_t bytes = l.byte();
    uint32_t laag = l.getal() ^ vorige;
    uint32_t hoog = laag + l.getal();
    m->cids.push_back({laag, hoog, l.getal(), bytes});
    vorige = laag;
  }
  if (l.fout) return nullptr;
  if (*v->gebruikt) {
    auto ouder = laad(g, v->gebruikt, diepte + 1);
    if (ouder) m->gebruik(*ouder);
  }
  m->verticaal = v->verticaal;
  m->voorgedefinieerd = true;
  m->verzameling = static_cast<Verzameling>(v->verzameling);
  std::string_view n(v->naam);
  m->unicode_codes = n.find("UCS2") != std::string_view::npos || n.find("UTF16") != std::string_view::npos;
  m->orden();
  g.cmaps.emplace(std::string(naam), m);
  return m;
}

}  // namespace

Verzameling verzameling_van(std::string_view ordering) {
  if (ordering == "GB1") return Verzameling::GB1;
  if (ordering == "CNS1") return Verzameling::CNS1;
  if (ordering == "Japan1") return Verzameling::Japan1;
  if (ordering == "Korea1") return Verzameling::Korea1;
  return Verzameling::Onbekend;
}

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
    g.unicode_gelezen[i] = true;
    const CidUnicodeTabel& t = cid_unicode_index[i];
    if (g.bytes.size() >= t.begin + t.lengte) {
      Lezer7 l{std::string_view(g.bytes).substr(t.begin, t.lengte)};
      g.unicode[i].reserve(t.aantal);
      for (size_t n = 0; n < t.aantal && !l.fout; ++n) g.unicode[i].push_back(l.getal());
    }
  }
  return cid < g.unicode[i].size() ? g.unicode[i][cid] : 0;
}

}  // namespace pdfmotor
