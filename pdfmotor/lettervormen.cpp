// Choosing the glyph program of a font and the glyph of each character.
#include "pdfmotor/lettervormen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

#include "pdfmotor/dingbats.inc"

// Symbol's letters come from a serif substitute; its mathematical signs,
// and the dingbats, from DejaVu Sans, which has them.
constexpr const char* tekens_vervanger = "DejaVuSans.ttf";
// Chinese and Japanese characters of composite fonts that are not
// embedded, which the Latin substitutes lack.
constexpr const char* cjk_vervanger = "DroidSansFallbackFull.ttf";

std::mutex map_slot;
std::string& gekozen_map() {
  static std::string m;
  return m;
}

// Substitute programs are read once per process and shared, by their full
// path: a folder chosen later is looked in afresh.
std::shared_ptr<const TrueType> vervanger_programma(const std::string& bestand) {
  static std::mutex slot;
  static std::map<std::string, std::shared_ptr<const TrueType>> geladen;
  std::string pad = lettertypen_map() + "/" + bestand;
  std::lock_guard<std::mutex> grendel(slot);
  auto it = geladen.find(pad);
  if (it != geladen.end()) return it->second;
  std::shared_ptr<const TrueType> uit;
  std::ifstream in(std::filesystem::path(std::u8string(pad.begin(), pad.end())), std::ios::binary);
  if (in) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto t = TrueType::lees(std::move(bytes))) uit = std::make_shared<const TrueType>(std::move(*t));
  }
  geladen[pad] = uit;
  return uit;
}

// The standard fonts' substitutes of compact outlines in OpenType (TeX
// Gyre): the program, and the font's character maps for glyphs whose names
// the program lacks. Read once per process, like the TrueType ones.
struct CompacteVervanger {
  std::shared_ptr<const Cff> cff;
  std::shared_ptr<const TrueType> kaarten;
};
CompacteVervanger compacte_vervanger(const std::string& bestand) {
  static std::mutex slot;
  static std::map<std::string, CompacteVervanger> geladen;
  std::string pad = lettertypen_map() + "/" + bestand;
  std::lock_guard<std::mutex> grendel(slot);
  auto it = geladen.find(pad);
  if (it != geladen.end()) return it->second;
  CompacteVervanger uit;
  std::ifstream in(std::filesystem::path(std::u8string(pad.begin(), pad.end())), std::ios::binary);
  if (in) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto inhoud = opentype_cff(bytes))
      if (auto c = Cff::lees(std::move(*inhoud))) {
        uit.cff = std::make_shared<const Cff>(std::move(*c));
        if (auto t = TrueType::lees(std::move(bytes), true)) uit.kaarten = std::make_shared<const TrueType>(std::move(*t));
      }
  }
  geladen[pad] = uit;
  return uit;
}

std::string klein(std::string_view s) {
  std::string l;
  for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l;
}

// A simple TrueType font's glyph for each code: by glyph name and Unicode
// through the (3,1) map for fonts with a standard character set; symbolic
// fonts through the (3,0) map (codes as such or moved to 0xF000, 0xF100,
// 0xF200) and the (1,0) map; glyph names through the post table last.
void kies_truetype_glyphs(Lettervormen& v, const Lettertype& l) {
  const TrueType& t = *v.programma;
  bool symbolisch = (l.vlaggen & 4) && !(l.vlaggen & 32);
  bool unicode_map = t.heeft_cmap(3, 1);
  for (uint32_t c = 0; c < 256; ++c) {
    const std::string& naam = l.glyphnamen[c];
    uint32_t g = 0;
    if (!symbolisch && unicode_map) {
      uint32_t u = glyph_naar_unicode(naam);
      if (!u && naam.empty() && !l.uni[c].empty()) u = l.uni[c][0];
      if (u) g = t.glyph_voor(3, 1, u);
    }
    if (!g && t.heeft_cmap(3, 0))
      for (uint32_t basis : {0u, 0xF000u, 0xF100u, 0xF200u})
        if ((g = t.glyph_voor(3, 0, basis + c))) break;
    if (!g && !naam.empty()) g = t.glyph_voor_naam(naam);
    if (!g) g = t.glyph_voor(1, 0, c);
    if (!g && unicode_map && symbolisch) {
      for (uint32_t basis : {0xF000u, 0u})
        if ((g = t.glyph_voor(3, 1, basis + c))) break;
    }
    // A font without any character map counts its glyphs by code.
    if (!g && !t.heeft_cmap(3, 1) && !t.heeft_cmap(3, 0) && !t.heeft_cmap(1, 0) && c < t.aantal_glyphs()) g = c;
    v.glyph_van_code[c] = g;
  }
}

// FontFile3: a bare compact program, or an OpenType font with either
// compact or TrueType outlines, known by its first bytes rather than the
// stream's Subtype, which producers do not always get right.
bool lees_compact(Lettervormen& v, std::string data) {
  bool sfnt = data.size() >= 4 && (data.compare(0, 4, "OTTO") == 0 || data.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 ||
                                   data.compare(0, 4, "true") == 0);
  if (!sfnt) {
    auto c = Cff::lees(std::move(data));
    if (!c) return false;
    v.cff = std::make_shared<const Cff>(std::move(*c));
    v.ingebed = true;
    return true;
  }
  if (auto inhoud = opentype_cff(data))
    if (auto c = Cff::lees(std::move(*inhoud))) {
      v.cff = std::make_shared<const Cff>(std::move(*c));
      if (auto t = TrueType::lees(std::move(data), true)) v.programma = std::make_shared<const TrueType>(std::move(*t));
      v.ingebed = true;
      return true;
    }
  auto t = TrueType::lees(std::move(data));
  if (!t) return false;
  v.programma = std::make_shared<const TrueType>(std::move(*t));
  v.ingebed = true;
  return true;
}

// A simple font's glyph for each code in a compact program: by the glyph
// name the PDF's encoding gives, else through the program's own encoding
// (first, for a font whose dictionary names no encoding), else through an
// OpenType font's Unicode map.
void kies_compacte_glyphs(Lettervormen& v, Document& doc, const Lettertype& l) {
  if (!v.cff) {
    kies_truetype_glyphs(v, l);
    return;
  }
  const Cff& c = *v.cff;
  bool eigen_eerst = !doc.in(l.dict, "Encoding") || ((l.vlaggen & 4) && !(l.vlaggen & 32));
  for (uint32_t code = 0; code < 256; ++code) {
    const std::string& naam = l.glyphnamen[code];
    uint32_t g = eigen_eerst ? c.glyph_voor_code(code) : 0;
    if (!g && !naam.empty()) g = c.glyph_voor_naam(naam);
    if (!g && v.programma) {
      uint32_t u = glyph_naar_unicode(naam);
      if (u) g = v.programma->glyph_voor(3, 1, u);
      if (!g) g = v.programma->glyph_voor(3, 0, 0xF000 + code);
    }
    if (!g && !eigen_eerst) g = c.glyph_voor_code(code);
    v.glyph_van_code[code] = g < c.aantal_glyphs() ? g : 0;
  }
}

// Whether a font's name is one of the fourteen standard fonts, or one of
// the Windows names readers take for them (Arial, Times New Roman and
// Courier New, with a style after a comma or a hyphen). Other names, even
// near ones such as Times or ArialNarrow, are not.
bool is_standaard_naam(std::string_view basisnaam) {
  if (basisnaam.size() > 7 && basisnaam[6] == '+' &&
      std::all_of(basisnaam.begin(), basisnaam.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
    basisnaam.remove_prefix(7);
  std::string n;
  for (char c : basisnaam)
    if (c != ' ') n += c;
  for (int i = 0; i < 14; ++i)
    if (n == standaard_letter_naam(i)) return true;
  const size_t stijl = n.find_first_of(",-");
  const std::string stam = n.substr(0, stijl), rest = stijl == std::string::npos ? "" : n.substr(stijl + 1);
  static const char* const stammen[] = {"Arial", "ArialMT", "TimesNewRoman", "TimesNewRomanPS", "TimesNewRomanPSMT",
                                        "CourierNew", "CourierNewPS", "CourierNewPSMT"};
  static const char* const stijlen[] = {"", "Bold", "Italic", "BoldItalic", "BoldMT", "ItalicMT", "BoldItalicMT"};
  return std::find(std::begin(stammen), std::end(stammen), stam) != std::end(stammen) &&
         std::find(std::begin(stijlen), std::end(stijlen), rest) != std::end(stijlen);
}

}  // namespace

std::string lettertypen_map() {
  std::lock_guard<std::mutex> grendel(map_slot);
  if (gekozen_map().empty()) gekozen_map() = standaard_lettertypen_map();
  return gekozen_map();
}

void zet_lettertypen_map(std::string map) {
  std::lock_guard<std::mutex> grendel(map_slot);
  gekozen_map() = std::move(map);
}

char32_t dingbat_unicode(std::string_view naam) {
  if (naam.size() < 2 || naam.size() > 4 || naam[0] != 'a') return 0;
  size_t n = 0;
  for (char c : naam.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n < std::size(dingbat_unicode_tabel) ? dingbat_unicode_tabel[n] : 0;
}

std::string vervanger_voor(const Lettertype& l) {
  int index = l.standaard_index >= 0 ? l.standaard_index : standaard_letter_index(l.basisnaam);
  if (index == 12) return "LiberationSerif-Regular.ttf";
  if (index == 13) return tekens_vervanger;
  std::string naam = klein(l.basisnaam);
  auto bevat = [&](const char* s) { return naam.find(s) != std::string::npos; };
  std::string familie;
  bool vet, schuin;
  if (index >= 0 && index < 12) {
    familie = index < 4 ? "Mono" : index < 8 ? "Sans" : "Serif";
    vet = index % 4 == 1 || index % 4 == 3;
    schuin = index % 4 >= 2;
  } else {
    // By the descriptor's flags: fixed pitch, serif.
    familie = (l.vlaggen & 1) ? "Mono" : (l.vlaggen & 2) ? "Serif" : "Sans";
    vet = bevat("bold") || bevat("black") || bevat("heavy") || bevat("semibold") || (l.vlaggen & (1 << 18)) ||
          l.gewicht() >= 600;
    schuin = bevat("italic") || bevat("oblique") || (l.vlaggen & 64);
  }
  std::string stijl = vet && schuin ? "BoldItalic" : vet ? "Bold" : schuin ? "Italic" : "Regular";
  return "Liberation" + familie + "-" + stijl + ".ttf";
}

std::string tekenvervanger_voor(const Lettertype& l) {
  int index = l.standaard_index >= 0 ? l.standaard_index : standaard_letter_index(l.basisnaam);
  // Helvetica-Oblique stays in Liberation Sans Italic, which lies closer to
  // what PDFium draws on real pages than Heros' italic.
  if (index < 0 || index >= 12 || index == 6 || !is_standaard_naam(l.basisnaam)) return vervanger_voor(l);
  static const char* const families[] = {"texgyrecursor", "texgyreheros", "texgyretermes"};
  static const char* const stijlen[] = {"regular", "bold", "italic", "bolditalic"};
  return std::string(families[index / 4]) + "-" + stijlen[index % 4] + ".otf";
}

std::shared_ptr<Lettervormen> laad_lettervormen(Document& doc, const Lettertype& l) {
  if (l.type3) return nullptr;
  auto v = std::make_shared<Lettervormen>();
  ObjPtr dict = l.dict, beschrijver;
  if (l.samengesteld && dict) {
    auto rij = doc.in(dict, "DescendantFonts");
    dict = rij && rij->soort == Soort::Rij && !rij->rij.empty() ? doc.los(rij->rij[0]) : nullptr;
  }
  if (dict && dict->is_woordenboek()) beschrijver = doc.in(dict, "FontDescriptor");
  if (beschrijver && beschrijver->is_woordenboek()) {
    auto ff = doc.in(beschrijver, "FontFile2");
    if (ff && ff->soort == Soort::Stroom) {
      auto data = pak_uit(doc, ff);
      if (data)
        if (auto t = TrueType::lees(std::move(*data))) {
          v->programma = std::make_shared<const TrueType>(std::move(*t));
          v->ingebed = true;
        }
    }
  }
  if (!v->ingebed && beschrijver && beschrijver->is_woordenboek()) {
    auto ff = doc.in(beschrijver, "FontFile3");
    if (ff && ff->soort == Soort::Stroom)
      if (auto data = pak_uit(doc, ff)) {
        if (lees_compact(*v, std::move(*data))) {
          if (!l.samengesteld) kies_compacte_glyphs(*v, doc, l);
          return v;
        }
      }
  }
  if (!v->ingebed && !l.samengesteld && beschrijver && beschrijver->is_woordenboek()) {
    auto ff = doc.in(beschrijver, "FontFile");
    if (ff && ff->soort == Soort::Stroom)
      if (auto data = pak_uit(doc, ff))
        if (auto t = Type1::lees(*data, naar_index(getal_van(doc.in(ff, "Length1"), 0)))) {
          v->type1 = std::make_shared<const Type1>(std::move(*t));
          return v;
        }
  }
  if (v->ingebed) {
    if (l.samengesteld) {
      auto kaart = doc.in(dict, "CIDToGIDMap");
      if (kaart && kaart->soort == Soort::Stroom)
        if (auto d = pak_uit(doc, kaart)) {
          v->cid_naar_glyph.resize(std::min<size_t>(d->size() / 2, 65536));
          for (size_t i = 0; i < v->cid_naar_glyph.size(); ++i)
            v->cid_naar_glyph[i] = static_cast<uint16_t>((static_cast<unsigned char>((*d)[2 * i]) << 8) |
                                                         static_cast<unsigned char>((*d)[2 * i + 1]));
        }
    } else {
      kies_truetype_glyphs(*v, l);
    }
    return v;
  }
  // Not embedded, or a program we do not read: a standard font's compact
  // substitute, glyphs by the encoding's names (else by Unicode) ...
  if (!l.samengesteld) {
    std::string bestand = tekenvervanger_voor(l);
    if (bestand.ends_with(".otf"))
      if (auto c = compacte_vervanger(bestand); c.cff) {
        v->cff = c.cff;
        v->programma = c.kaarten;
        for (uint32_t code = 0; code < 256; ++code) {
          const std::string& naam = l.glyphnamen[code];
          uint32_t g = naam.empty() ? 0 : c.cff->glyph_voor_naam(naam);
          if (!g && c.kaarten) {
            uint32_t u = glyph_naar_unicode(naam);
            if (!u && !l.uni[code].empty()) u = l.uni[code][0];
            if (u) g = c.kaarten->glyph_voor(3, 1, u);
          }
          v->glyph_van_code[code] = g < c.cff->aantal_glyphs() ? g : 0;
        }
        return v;
      }
  }
  // ... else a substitute by Unicode.
  v->programma = vervanger_programma(vervanger_voor(l));
  int index = l.standaard_index >= 0 ? l.standaard_index : standaard_letter_index(l.basisnaam);
  if (index == 12) v->reserve = vervanger_programma(tekens_vervanger);
  if (l.samengesteld) v->reserve = vervanger_programma(cjk_vervanger);
  if (!v->programma) v->programma = std::move(v->reserve);
  if (!v->programma) return nullptr;
  v->via_unicode = true;
  return v;
}

std::shared_ptr<Lettervormen> lettervormen_van(Document& doc, const Lettertype& l) {
  if (!l.dict) return laad_lettervormen(doc, l);
  auto it = doc.lettervormen.find(l.dict.get());
  if (it != doc.lettervormen.end()) return it->second.second;
  auto v = laad_lettervormen(doc, l);
  if (doc.lettervormen.size() < 4096) doc.lettervormen.emplace(l.dict.get(), std::pair{l.dict, v});
  return v;
}

namespace {

uint32_t cid_van(const Lettertype& l, uint32_t code) {
  if (l.codering && !l.codering->identiteit) return l.codering->zoek_cid(code, 0).value_or(0);
  return code;
}

// Outlines are kept per glyph in text space for a font size of 1.
const std::vector<PadDeel>* bewaard(Lettervormen& v, uint64_t sleutel) {
  auto it = v.cache.find(sleutel);
  return it == v.cache.end() ? nullptr : &it->second;
}

const std::vector<PadDeel>* bewaar(Lettervormen& v, uint64_t sleutel, std::vector<PadDeel> pad, const Matrix& m) {
  for (auto& d : pad)
    for (int i = 0; i < 3; ++i) m.pas_toe(d.x[i], d.y[i], d.x[i], d.y[i]);
  if (v.cache.size() > 20000) v.cache.clear();
  return &v.cache.emplace(sleutel, std::move(pad)).first->second;
}

const std::vector<PadDeel>* cff_omtrek(Lettervormen& v, const Lettertype& l, uint32_t code) {
  const Cff& c = *v.cff;
  uint32_t g = 0;
  if (l.samengesteld) {
    uint32_t cid = cid_van(l, code);
    g = c.cid_sleutel() ? c.glyph_voor_cid(cid) : cid;
  } else if (code < 256) {
    g = v.glyph_van_code[code];
  }
  if (!g || g >= c.aantal_glyphs()) return nullptr;
  const std::vector<PadDeel>* pad = bewaard(v, g);
  if (!pad) {
    std::vector<PadDeel> nieuw;
    if (!c.omtrek(g, nieuw)) nieuw.clear();
    pad = bewaar(v, g, std::move(nieuw), c.lettermatrix());
  }
  return pad->empty() ? nullptr : pad;
}

const std::vector<PadDeel>* type1_omtrek(Lettervormen& v, const Lettertype& l, uint32_t code) {
  if (code > 255) return nullptr;
  const std::string& naam = l.glyphnamen[code];
  uint64_t sleutel = (uint64_t{1} << 32) | code;
  const std::vector<PadDeel>* pad = bewaard(v, sleutel);
  if (!pad) {
    std::vector<PadDeel> nieuw;
    if (naam.empty() || !v.type1->omtrek(naam, nieuw)) nieuw.clear();
    pad = bewaar(v, sleutel, std::move(nieuw), v.type1->lettermatrix());
  }
  return pad->empty() ? nullptr : pad;
}

}  // namespace

const std::vector<PadDeel>* glyph_omtrek(Lettervormen& v, const Lettertype& l, uint32_t code,
                                         const std::u32string& unicode) {
  if (v.type1) return type1_omtrek(v, l, code);
  if (v.cff) return cff_omtrek(v, l, code);
  const TrueType* t = v.programma.get();
  uint32_t g = 0;
  uint64_t reserve_sleutel = 0;
  if (v.via_unicode) {
    uint32_t u = 0;
    if (!l.samengesteld && code < 256) {
      u = glyph_naar_unicode(l.glyphnamen[code]);
      if (!u) u = dingbat_unicode(l.glyphnamen[code]);
      if (!u && !l.uni[code].empty()) u = l.uni[code][0];
    }
    if (!u && !unicode.empty()) u = unicode[0];
    if (u) g = t->glyph_voor(3, 1, u);
    if (!g && u) g = t->glyph_voor(3, 10, u);
    if (!g && u && v.reserve) {
      t = v.reserve.get();
      g = t->glyph_voor(3, 1, u);
      reserve_sleutel = uint64_t{2} << 32;
    }
  } else if (l.samengesteld) {
    uint32_t cid = cid_van(l, code);
    g = cid;
    if (!v.cid_naar_glyph.empty()) g = cid < v.cid_naar_glyph.size() ? v.cid_naar_glyph[cid] : 0;
  } else if (code < 256) {
    g = v.glyph_van_code[code];
  }
  if (!g) return nullptr;
  // A sans-serif substitute for a font that is none of the standard ones has
  // its glyphs stretched or narrowed across to the widths the font gives, as
  // PDFium draws them (the standard fonts' substitutes, and serif and
  // fixed-pitch ones, keep their shapes).
  const double s = 1.0 / t->eenheden();
  double breed = 1;
  uint64_t sleutel = reserve_sleutel | g;
  if (v.via_unicode && !l.samengesteld && code < 256 && l.eigen_breedtes && l.breedte[code] > 0 && !reserve_sleutel &&
      !(l.vlaggen & 3) && !is_standaard_naam(l.basisnaam)) {
    const double eigen = t->voortgang(g) * 1000.0 * s;
    if (eigen > 0 && std::fabs(l.breedte[code] / eigen - 1) > 1e-3) {
      breed = std::min(l.breedte[code] / eigen, 100.0);
      sleutel = (uint64_t{3} << 32) | code;
    }
  }
  const std::vector<PadDeel>* pad = bewaard(v, sleutel);
  if (!pad) {
    std::vector<PadDeel> nieuw;
    if (!t->omtrek(g, nieuw)) nieuw.clear();
    pad = bewaar(v, sleutel, std::move(nieuw), Matrix{s * breed, 0, 0, s, 0, 0});
  }
  return pad->empty() ? nullptr : pad;
}

}  // namespace pdfmotor
