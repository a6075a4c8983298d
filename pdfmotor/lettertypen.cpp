// Fonts: simple fonts with their encodings and widths, the fourteen standard
// fonts, composite (Type0) fonts with CMaps, and ToUnicode maps.
#include "pdfmotor/lettertypen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdfmotor/cmaps.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {
#include "pdfmotor/lettertabellen.inc"

// Gives a table of glyph names indexed by code 0..255, or null for an unknown name, so that
// callers can keep the encoding they already had.
const char* const* codering_van(std::string_view naam) {
  if (naam == "WinAnsiEncoding") return codering_WinAnsiEncoding;
  if (naam == "MacRomanEncoding") return codering_MacRomanEncoding;
  if (naam == "StandardEncoding") return codering_StandardEncoding;
  if (naam == "MacExpertEncoding") return codering_MacExpertEncoding;
  if (naam == "PDFDocEncoding") return codering_PDFDocEncoding;
  return nullptr;
}

// Strips a subset tag: "ABCDEF+Arial" becomes "Arial". Exactly six capitals, a plus sign and at
// least one character after it are required; otherwise the name stays whole.
std::string zonder_subset(std::string_view naam) {
  if (naam.size() > 7 && naam[6] == '+') {
    bool hoofd = true;
    for (int i = 0; i < 6; ++i)
      if (naam[i] < 'A' || naam[i] > 'Z') hoofd = false;
    if (hoofd) return std::string(naam.substr(7));
  }
  return std::string(naam);
}

}  // namespace

// Tries the glyph table first, then the uniXXXX and uXXXX spellings; 0 means unknown.
uint32_t glyph_naar_unicode(std::string_view naam) {
  if (naam.empty()) return 0;
  std::string n(naam);
  // Drops a variant suffix, so "a.sc" is looked up as "a". A dot in front is kept, which leaves
  // ".notdef" whole.
  if (auto p = n.find('.'); p != std::string::npos && p > 0) n.resize(p);
  // Binary search: glyph_unicode must stay sorted in strcmp order, or names are silently missed.
  size_t lo = 0, hi = std::size(glyph_unicode);
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = std::strcmp(glyph_unicode[mid].naam, n.c_str());
    if (c == 0) return glyph_unicode[mid].code;
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  // One character that is not a hex digit makes the whole result 0, so ordinary words starting
  // with "u" are not misread; six digits at most cannot overflow.
  auto hexgetal = [](std::string_view h) -> uint32_t {
    if (h.empty() || h.size() > 6) return 0;
    uint32_t v = 0;
    for (char c : h) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return 0;
      v = v * 16 + d;
    }
    return v;
  };
  // Takes the first four digits alone, so a ligature name like "uni00410042" gives 0x41.
  if (n.size() >= 7 && n.compare(0, 3, "uni") == 0) return hexgetal(std::string_view(n).substr(3, 4));
  // Four to six digits after the u: "u1F600" gives 0x1F600.
  if (n.size() >= 5 && n.size() <= 7 && n[0] == 'u') return hexgetal(std::string_view(n).substr(1));
  return 0;
}

// Returns a position in standaard_letters, or -1 when neither the exact name nor a keyword fits.
// Spaces and a subset tag are ignored in both attempts.
int standaard_letter_index(std::string_view basisnaam) {
  std::string n = zonder_subset(basisnaam);
  std::string kaal;
  for (char c : n)
    if (c != ' ') kaal += c;
  for (int i = 0; i < static_cast<int>(std::size(standaard_letters)); ++i)
    if (kaal == standaard_letters[i].naam) return i;
  std::string l;
  for (char c : kaal) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool vet = l.find("bold") != std::string::npos || l.find("black") != std::string::npos ||
             l.find("heavy") != std::string::npos;
  bool schuin = l.find("italic") != std::string::npos || l.find("oblique") != std::string::npos;
  int familie;  // 0 Courier, 4 Helvetica, 8 Times
  // The order of these tests matters. "mono" comes before "sans", so "DejaVu Sans Mono" is
  // fixed-width, and "serif" counts just at the start, so "MS Sans Serif" goes on to the sans
  // group.
  if (l.find("courier") != std::string::npos || l.find("mono") != std::string::npos) familie = 0;
  else if (l.find("times") != std::string::npos || l.find("serif") == 0 || l.find("georgia") != std::string::npos ||
           l.find("garamond") != std::string::npos || l.find("roman") != std::string::npos)
    familie = 8;
  else if (l.find("symbol") != std::string::npos) return 12;
  else if (l.find("dingbat") != std::string::npos) return 13;
  else if (l.find("arial") != std::string::npos || l.find("helvetica") != std::string::npos ||
           l.find("verdana") != std::string::npos || l.find("calibri") != std::string::npos ||
           l.find("sans") != std::string::npos || l.find("tahoma") != std::string::npos)
    familie = 4;
  else return -1;
  // Order in the table: Regular, Bold, Oblique/Italic, BoldOblique/BoldItalic.
  int stijl = vet && schuin ? 3 : vet ? 1 : schuin ? 2 : 0;
  // "Verdana Bold Italic" is family 4 plus style 3, so index 7. This holds as long as the table
  // keeps four styles per family in that order.
  return familie + stijl;
}

// An index out of range, such as the -1 of standaard_letter_index, gives Helvetica, so the caller
// has a usable name.
const char* standaard_letter_naam(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(standaard_letters))) return "Helvetica";
  return standaard_letters[index].naam;
}

// -1 means an unknown font or a glyph it lacks, which callers can tell from a real width of 0. The
// binary search needs the width list sorted in strcmp order, and the glyph is copied because
// strcmp needs a terminator that a string_view may lack.
double standaard_breedte_glyph(int index, std::string_view glyph) {
  if (index < 0 || index >= static_cast<int>(std::size(standaard_letters))) return -1;
  const auto& l = standaard_letters[index];
  std::string g(glyph);
  int lo = 0, hi = l.aantal;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = std::strcmp(l.breedtes[mid].glyph, g.c_str());
    if (c == 0) return l.breedtes[mid].breedte;
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  return -1;
}

const char* standaard_codering_glyph(int code) {
  return code >= 0 && code < 256 ? codering_StandardEncoding[code] : nullptr;
}

// ASCII maps to itself. Other characters are found by converting the encoding's glyph names to
// Unicode and comparing, and the lowest matching code wins.
std::optional<uint8_t> winansi_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  for (int i = 0; i < 256; ++i) {
    const char* g = codering_WinAnsiEncoding[i];
    if (g && glyph_naar_unicode(g) == c) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

// ---- Fonts -------------------------------------------------------------------

namespace {
// The vertical metrics of a CID font: DW2 [vy w1] and W2, whose entries are
// "c [w1 vx vy ...]" (one triple per CID from c on) or "c1 c2 w1 vx vy".
void lees_verticale_maten(Document& doc, Lettertype& l, const ObjPtr& cid) {
  // The two numbers are the vertical origin and the vertical advance; an entry that is not a
  // number falls back to 880 or -1000.
  if (auto dw2 = doc.in(cid, "DW2"); dw2 && dw2->soort == Soort::Rij && dw2->rij.size() >= 2) {
    l.standaard_vy = getal_van(doc.los(dw2->rij[0]), 880);
    l.standaard_w1 = getal_van(doc.los(dw2->rij[1]), -1000);
  }
  auto w2 = doc.in(cid, "W2");
  if (!w2 || w2->soort != Soort::Rij) return;
  constexpr size_t max_maten = 200000;
  // A number too large for 32 bits is pinned to the highest CID instead of wrapping round to a low
  // one.
  auto cid_van = [](double g) { return static_cast<uint32_t>(std::min<uint64_t>(naar_index(g), UINT32_MAX)); };
  size_t i = 0;
  while (i + 1 < w2->rij.size() && l.cid_verticaal.size() < max_maten) {
    auto a = doc.los(w2->rij[i]);
    auto b = doc.los(w2->rij[i + 1]);
    // An entry out of shape ends the reading, because it is then unknown where the next one
    // starts; what was read before it is kept.
    if (!a || a->soort != Soort::Getal || !b) break;
    if (b->soort == Soort::Rij) {
      // "120 [-1000 500 880 -900 450 880]" gives CID 120 the first triple and CID 121 the second;
      // an incomplete triple at the end is dropped.
      uint32_t c = cid_van(a->getal);
      for (size_t k = 0; k + 2 < b->rij.size() && l.cid_verticaal.size() < max_maten; k += 3, ++c)
        l.cid_verticaal.push_back({c, c, getal_van(doc.los(b->rij[k])), getal_van(doc.los(b->rij[k + 1])),
                                   getal_van(doc.los(b->rij[k + 2]))});
      i += 2;
    } else if (b->soort == Soort::Getal && i + 4 < w2->rij.size()) {
      // The five-number form is stored as one range, however many CIDs it spans.
      l.cid_verticaal.push_back({cid_van(a->getal), cid_van(b->getal), getal_van(doc.los(w2->rij[i + 2])),
                                 getal_van(doc.los(w2->rij[i + 3])), getal_van(doc.los(w2->rij[i + 4]))});
      i += 5;
    } else {
      break;
    }
  }
}
}  // namespace

// Splits a shown string into codes, with for each its byte count, width, text and, in vertical
// fonts, its vertical metrics. It changes nothing in the font and relies on laad_lettertype having
// settled codering, verticaal and the width tables.
std::vector<Lettertype::Code> Lettertype::ontleed(std::string_view s) const {
  std::vector<Code> uit;
  if (!samengesteld) {
    uit.reserve(s.size());
    for (unsigned char c : s) {
      Code k{c, 1, breedte[c], {}};
      if (naar_unicode) {
        auto u = naar_unicode->zoek_unicode(c, 1);
        if (!u) u = naar_unicode->zoek_unicode(c, 0);
        if (u) k.unicode = *u;
      }
      // The character from the encoding is used when ToUnicode has nothing for the code.
      if (k.unicode.empty()) k.unicode = uni[c];
      uit.push_back(std::move(k));
    }
    return uit;
  }
  size_t i = 0;
  while (i < s.size()) {
    uint32_t code = 0;
    uint8_t n = 0;
    if (!codering || codering->identiteit || codering->coderuimte.empty()) {
      // Without codespace ranges codes take two bytes; a single byte left at the end becomes a
      // code of its own.
      n = i + 1 < s.size() ? 2 : 1;
      code = bytes_naar_code(s.substr(i, n));
    } else {
      // Match against the codespace ranges, shortest first.
      for (uint8_t len = 1; len <= 4 && !n; ++len) {
        // Too few bytes are left for this length, and longer ones cannot fit either.
        if (i + len > s.size()) break;
        uint32_t c = bytes_naar_code(s.substr(i, len));
        for (const auto& r : codering->coderuimte) {
          if (r.bytes != len) continue;
          bool binnen = true;
          // Bytes are compared one by one, not as a whole number. In the range 8140 to 9FFC, the
          // code 81FD lies between the ends as a number but is outside, because FD is above FC.
          for (int b = 0; b < len; ++b) {
            uint8_t cb = (c >> (8 * (len - 1 - b))) & 0xFF;
            uint8_t lb = (r.laag >> (8 * (len - 1 - b))) & 0xFF;
            uint8_t hb = (r.hoog >> (8 * (len - 1 - b))) & 0xFF;
            if (cb < lb || cb > hb) binnen = false;
          }
          if (binnen) {
            n = len;
            code = c;
            break;
          }
        }
      }
      if (!n) {
        // When no range fits, one byte is consumed as it stands, so the loop still advances to the
        // end of the string.
        n = 1;
        code = static_cast<unsigned char>(s[i]);
      }
    }
    i += n;
    uint32_t cid = code;
    if (codering && !codering->identiteit) {
      auto c = codering->zoek_cid(code, n);
      // A code that the CMap does not map becomes CID 0, but in a CMap without CID entries the
      // code itself serves as the CID.
      cid = c.value_or(codering->cids.empty() ? code : 0);
    }
    double w = standaard_breedte;
    // A width given for the single CID goes before the ranges, and among overlapping ranges the
    // first one read wins; the default applies when neither has it.
    if (auto it = cid_breedte.find(cid); it != cid_breedte.end()) w = it->second;
    else
      for (const auto& [bereik, bw] : cid_bereiken)
        if (cid >= bereik.first && cid <= bereik.second) {
          w = bw;
          break;
        }
    Code k{code, n, w, {}};
    if (verticaal) {
      // Half the width as PDFium takes it: of whole thousandths.
      k.vx = std::isfinite(w) ? static_cast<double>(static_cast<int64_t>(std::clamp(w, -1e9, 1e9)) / 2) : 0;
      k.vy = standaard_vy;
      k.w1 = standaard_w1;
      // The defaults above hold unless an entry covers the CID; the first that does replaces all
      // three values.
      for (const auto& m : cid_verticaal)
        if (cid >= m.laag && cid <= m.hoog) {
          k.w1 = m.w1, k.vx = m.vx, k.vy = m.vy;
          break;
        }
    }
    if (naar_unicode) {
      auto u = naar_unicode->zoek_unicode(code, n);
      if (!u) u = naar_unicode->zoek_unicode(code, 0);
      if (u) k.unicode = *u;
    }
    // Without a ToUnicode entry: a Unicode-based CMap's code is the
    // character, otherwise the CID's character in the font's collection
    // (through Identity or a built-in CMap; PDFium does not for an embedded
    // one).
    if (k.unicode.empty()) {
      char32_t c = 0;
      if (codering && codering->unicode_codes) c = static_cast<char32_t>(code);
      else if (verzameling != Verzameling::Onbekend && (!codering || codering->voorgedefinieerd))
        c = cid_naar_unicode(verzameling, cid);
      if (c) k.unicode = std::u32string(1, c);
    }
    uit.push_back(std::move(k));
  }
  return uit;
}

// Both formulas meet at 140, where each gives 700. Below it, 80 gives 400 and 120 gives 600; above
// it, 190 gives 900.
int Lettertype::gewicht() const {
  // PDFium derives the weight from the stem width.
  double v = stamv;
  if (v < 140) v *= 5;
  else v = v * 4 + 140;
  // NaN, infinity or a value that an int cannot hold falls back to a normal weight, because
  // casting it would be undefined.
  if (!std::isfinite(v) || v > 2e9) return 400;
  return static_cast<int>(v);
}

namespace {

// An embedded CMap, with the one it uses (by name after "usecmap" or
// /UseCMap, or as a stream in /UseCMap) taken in; a chain of them ends
// after a few steps, so a loop does too.
std::shared_ptr<const CMap> ingebedde_cmap(Document& doc, const ObjPtr& stroom, int diepte) {
  auto data = pak_uit(doc, stroom);
  if (!data) return nullptr;
  auto cm = std::make_shared<CMap>(lees_cmap(*data));
  std::shared_ptr<const CMap> ouder;
  auto gebruikt = doc.in(stroom, "UseCMap");
  // A name in the stream's dictionary replaces the one found after "usecmap" in the data.
  if (gebruikt && gebruikt->soort == Soort::Naam) cm->gebruikt = gebruikt->tekst;
  if (gebruikt && gebruikt->soort == Soort::Stroom) {
    // A stream that is nested too deeply gives no parent, and the CMap goes on with its own
    // entries.
    if (diepte < 8) ouder = ingebedde_cmap(doc, gebruikt, diepte + 1);
  } else if (!cm->gebruikt.empty()) {
    ouder = voorgedefinieerde_cmap(cm->gebruikt);
  }
  if (ouder) cm->gebruik(*ouder);
  // Tested after the parent is taken in, since a CMap may get its CIDs from there. With none at
  // all, codes pass through as CIDs.
  if (cm->cids.empty()) cm->identiteit = true;
  return cm;
}

// A font program's bytes, or (where it inflates alone) only its first
// lengte1 of them, the clear text before the encrypted part, without
// unpacking the glyph programs after it.
std::optional<std::string> begin_van_programma(Document& doc, const ObjPtr& ff, size_t lengte1) {
  // With no clear-text length, or a stream that cannot be unpacked piece by piece, the whole
  // program is returned, so the caller still has to cut it to length.
  auto uitpakker = lengte1 > 0 ? Uitpakker::maak(doc, ff) : nullptr;
  if (!uitpakker) return pak_uit(doc, ff);
  std::string kop;
  while (kop.size() < lengte1) {
    // Grows by at most 64 KB at a time: lengte1 comes from the file, and a huge value must not
    // reserve memory that the data does not fill.
    const size_t oud = kop.size(), stuk = std::min<size_t>(lengte1 - oud, 65536);
    kop.resize(oud + stuk);
    const size_t n = uitpakker->lees(kop.data() + oud, stuk);
    // Cuts off the part of the piece that was not filled; a short read means the stream has ended.
    kop.resize(oud + n);
    if (n < stuk) break;
  }
  return kop;
}

// Copies the descriptor's metrics into the font, bringing ascent and descent from thousandths to
// fractions of the em. Entries that are absent or of the wrong kind leave the present values
// alone.
void lees_beschrijving(Document& doc, Lettertype& l, const ObjPtr& fd) {
  if (!fd || !fd->is_woordenboek()) return;
  auto stijg = doc.in(fd, "Ascent");
  auto daal = doc.in(fd, "Descent");
  // An ascent or descent of 0 counts as not given.
  if (stijg && stijg->soort == Soort::Getal && stijg->getal != 0) l.stijg = stijg->getal / 1000.0;
  if (daal && daal->soort == Soort::Getal && daal->getal != 0) l.daal = daal->getal / 1000.0;
  if (auto s = doc.in(fd, "StemV"); s && s->soort == Soort::Getal) l.stamv = s->getal;
  if (auto f = doc.in(fd, "Flags"); f && f->soort == Soort::Getal) l.vlaggen = naar_int(f->getal);
  // Comes after StemV on purpose: a weight within 100..900 replaces the stem width read from
  // there.
  if (auto w = doc.in(fd, "FontWeight"); w && w->soort == Soort::Getal && w->getal >= 100 && w->getal <= 900) {
    // Map the weight back to a stem width that gives the same weight.
    double fw = w->getal;
    // Inverse of gewicht: 400 is stored as 80, 700 as 140 and 900 as 190, and each comes back as
    // the same weight.
    l.stamv = fw < 700 ? fw / 5 : (fw - 140) / 4;
  }
  // Implausible values get defaults: an Ascent of 2500 becomes 2.5 and then 0.8, and a Descent
  // written as positive 200 becomes -0.2.
  if (l.stijg > 2 || l.stijg < 0.1) l.stijg = 0.8;
  if (l.daal < -1 || l.daal > 0) l.daal = -0.2;
}

// Fills in metrics from the standard font table; does nothing for a font without a standard
// counterpart.
void standaard_gegevens(Lettertype& l) {
  if (l.standaard_index < 0) return;
  const auto& s = standaard_letters[l.standaard_index];
  if (s.stijg != 0) {
    l.stijg = s.stijg / 1000.0;
    l.daal = s.daal / 1000.0;
  }
  std::string naam = s.naam;
  bool vet = naam.find("Bold") != std::string::npos;
  // A stem width from the descriptor is kept. The values here make gewicht give 600 for bold and
  // 400 otherwise.
  if (l.stamv == 0) l.stamv = vet ? 120 : 80;
}

}  // namespace

// Builds a font from a name alone, without a PDF dictionary. It is also what laad_lettertype
// returns when its dictionary is missing or of the wrong kind.
std::shared_ptr<Lettertype> standaard_lettertype(std::string_view naam) {
  auto l = std::make_shared<Lettertype>();
  l->basisnaam = std::string(naam);
  l->standaard_index = standaard_letter_index(naam);
  // Index 4 is the regular Helvetica, so standaard_index is valid for the lookups below.
  if (l->standaard_index < 0) l->standaard_index = 4;
  standaard_gegevens(*l);
  // The fonts at 12 and 13 do not use WinAnsi, so the loop gives them no characters or widths.
  const char* const* enc = l->standaard_index >= 12 ? nullptr : codering_WinAnsiEncoding;
  for (int c = 0; c < 256; ++c) {
    const char* g = enc ? enc[c] : nullptr;
    if (!g) continue;
    l->uni[c] = std::u32string(1, glyph_naar_unicode(g));
    // Remembers the lowest code that gives a space.
    if (l->uni[c] == U" " && l->spatie_code < 0) l->spatie_code = c;
    double w = standaard_breedte_glyph(l->standaard_index, g);
    l->breedte[c] = w < 0 ? 0 : w;
  }
  l->spatie_breedte = l->breedte[32] > 0 ? l->breedte[32] : 250;
  return l;
}

// Returns a font in every case, not null. ToUnicode is read first for both kinds; a composite font
// is then completed and returned early, and the rest handles simple and Type 3 fonts, where later
// steps override the encoding set by earlier ones.
std::shared_ptr<Lettertype> laad_lettertype(Document& doc, const ObjPtr& dict) {
  auto l = std::make_shared<Lettertype>();
  if (!dict || !dict->is_woordenboek()) {
    auto s = standaard_lettertype("Helvetica");
    return s;
  }
  l->dict = dict;
  auto subtype = doc.in(dict, "Subtype");
  auto basis = doc.in(dict, "BaseFont");
  if (basis && basis->soort == Soort::Naam) l->basisnaam = basis->tekst;
  if (auto tu = doc.in(dict, "ToUnicode"); tu && tu->soort == Soort::Stroom) {
    auto data = pak_uit(doc, tu);
    if (data) {
      auto cm = std::make_shared<CMap>(lees_cmap(*data));
      // A map without entries is dropped, so the test further down can still install one for the
      // Unicode-based CMaps.
      if (!cm->unicode.empty()) l->naar_unicode = cm;
    }
  }
  if (subtype && subtype->is_naam("Type0")) {
    l->samengesteld = true;
    auto enc = doc.in(dict, "Encoding");
    if (enc && enc->soort == Soort::Naam) {
      if (enc->tekst == "Identity-H" || enc->tekst == "Identity-V") {
        // Without a CMap, ontleed reads two-byte codes and uses them as CIDs, which is what
        // Identity means.
        l->codering = nullptr;
        l->verticaal = enc->tekst == "Identity-V";
      } else if (auto voor = voorgedefinieerde_cmap(enc->tekst)) {
        l->codering = voor;
        l->verticaal = voor->verticaal;
      } else {
        // A predefined CMap we do not carry: Unicode-based ones map codes to
        // Unicode directly; others fall back to two-byte codes.
        auto cm = std::make_shared<CMap>();
        cm->identiteit = true;
        // The writing direction is taken from the name's ending, as there is no CMap to ask.
        cm->verticaal = enc->tekst.size() > 2 && enc->tekst.compare(enc->tekst.size() - 2, 2, "-V") == 0;
        l->verticaal = cm->verticaal;
        if (enc->tekst.find("UCS2") != std::string::npos || enc->tekst.find("UTF16") != std::string::npos) {
          if (!l->naar_unicode) {
            auto tu = std::make_shared<CMap>();
            // One range over the two-byte codes starting at character 0, so code 0x4E2D gives
            // U+4E2D. A ToUnicode map from the document itself goes first.
            tu->unicode.push_back({0, 0xFFFF, 2, std::u32string(1, 0), {}});
            l->naar_unicode = tu;
          }
        }
        l->codering = cm;
      }
    } else if (enc && enc->soort == Soort::Stroom) {
      // If the stream cannot be unpacked this is null, and the font reads its codes as Identity,
      // horizontally.
      l->codering = ingebedde_cmap(doc, enc, 0);
      l->verticaal = l->codering && l->codering->verticaal;
    }    auto afstammelingen = doc.in(dict, "DescendantFonts");
    ObjPtr cid;
    // The first descendant alone is used; it carries the widths, the descriptor and the character
    // collection.
    if (afstammelingen && afstammelingen->soort == Soort::Rij && !afstammelingen->rij.empty())
      cid = doc.los(afstammelingen->rij[0]);
    if (cid && cid->is_woordenboek()) {
      // Widths count in whole thousandths, the fraction dropped, as the
      // reference reader places glyphs.
      if (auto dw = doc.in(cid, "DW"); dw && dw->soort == Soort::Getal) l->standaard_breedte = std::trunc(dw->getal);
      auto w = doc.in(cid, "W");
      if (w && w->soort == Soort::Rij) {
        size_t i = 0;
        // Two forms alternate freely: "10 [500 600]" gives CID 10 width 500 and CID 11 width 600,
        // and "20 30 700" gives one width to the whole range. The size limit is tested between
        // entries and bounds what a damaged file can make the map hold.
        while (i < w->rij.size() && l->cid_breedte.size() < 200000) {
          auto a = doc.los(w->rij[i]);
          if (!a || a->soort != Soort::Getal || i + 1 >= w->rij.size()) break;
          auto b = doc.los(w->rij[i + 1]);
          if (b && b->soort == Soort::Rij) {
            uint32_t start = static_cast<uint32_t>(std::min<uint64_t>(naar_index(a->getal), UINT32_MAX));
            for (size_t k = 0; k < b->rij.size(); ++k) l->cid_breedte[start + static_cast<uint32_t>(k)] = std::trunc(getal_van(doc.los(b->rij[k])));
            i += 2;
          } else if (b && b->soort == Soort::Getal && i + 2 < w->rij.size()) {
            auto c = doc.los(w->rij[i + 2]);
            uint32_t lo = static_cast<uint32_t>(std::min<uint64_t>(naar_index(a->getal), UINT32_MAX));
            uint32_t hi = static_cast<uint32_t>(std::min<uint64_t>(naar_index(b->getal), UINT32_MAX));
            // Kept as a range and not spread over the map, so an entry spanning millions of CIDs
            // costs as much as a small one.
            l->cid_bereiken.push_back({{lo, hi}, std::trunc(getal_van(c))});
            i += 3;
          } else {
            break;
          }
        }
      }
      // Depends on the writing direction settled from the Encoding above; horizontal fonts skip
      // the work.
      if (l->verticaal) lees_verticale_maten(doc, *l, cid);
      lees_beschrijving(doc, *l, doc.in(cid, "FontDescriptor"));
      if (auto info = doc.in(cid, "CIDSystemInfo"); info && info->is_woordenboek())
        if (auto o = doc.in(info, "Ordering"); o && o->soort == Soort::Tekst) l->verzameling = verzameling_van(o->tekst);
      if (l->basisnaam.empty())
        if (auto b2 = doc.in(cid, "BaseFont"); b2 && b2->soort == Soort::Naam) l->basisnaam = b2->tekst;
    }
    // The collection the CMap names comes before the font's own.
    if (l->codering && l->codering->verzameling != Verzameling::Onbekend) l->verzameling = l->codering->verzameling;
    // A quarter of the default width stands for the space, so 1000 gives 250, because a composite
    // font has no fixed code for it.
    l->spatie_breedte = l->standaard_breedte > 0 ? l->standaard_breedte / 4 : 250;
    return l;
  }
  // Simple fonts.
  l->type3 = subtype && subtype->is_naam("Type3");
  if (l->type3) {
    // Read now because the Type 3 widths are scaled with it at the end.
    l->lettermatrix = matrix_van(doc, dict->veld("FontMatrix"));
    if (l->basisnaam.empty()) l->basisnaam = "Type3";
  }
  l->standaard_index = standaard_letter_index(l->basisnaam);
  auto fd = doc.in(dict, "FontDescriptor");
  lees_beschrijving(doc, *l, fd);
  bool heeft_beschrijving = fd && fd->is_woordenboek();
  // Has to follow lees_beschrijving: the standard table steps in when there is no descriptor, or
  // when it left the stem width at 0.
  if (!heeft_beschrijving) standaard_gegevens(*l);
  else if (l->stamv == 0 && l->standaard_index >= 0) standaard_gegevens(*l);
  // Flag 4 marks a symbolic font and 32 a nonsymbolic one; a font with both set is treated as
  // nonsymbolic.
  bool symbolisch = heeft_beschrijving && (l->vlaggen & 4) && !(l->vlaggen & 32);
  // Stays null for a symbolic font without a standard encoding of its own, so that its codes get
  // no borrowed glyph names.
  const char* const* basis_enc = nullptr;
  if (l->standaard_index == 12 || l->standaard_index == 13) {
    basis_enc = l->standaard_index == 12 ? codering_SymbolEncoding : codering_ZapfDingbatsEncoding;
  } else if (!symbolisch || !heeft_beschrijving) {
    basis_enc = codering_StandardEncoding;
    if (subtype && subtype->is_naam("TrueType")) basis_enc = codering_WinAnsiEncoding;
  }
  std::array<std::string, 256> glyphs;
  auto enc = doc.in(dict, "Encoding");
  if (enc && enc->soort == Soort::Naam) {
    // An encoding name that is not known leaves the base chosen above in place.
    if (auto e = codering_van(enc->tekst)) basis_enc = e;
  } else if (enc && enc->is_woordenboek()) {
    if (auto be = doc.in(enc, "BaseEncoding"); be && be->soort == Soort::Naam)
      if (auto e = codering_van(be->tekst)) basis_enc = e;
  }
  // The first of three layers: the base encoding fills the names, an embedded program's own
  // encoding may replace them, and Differences change single codes last.
  for (int c = 0; c < 256; ++c)
    if (basis_enc && basis_enc[c]) glyphs[c] = basis_enc[c];
  // An embedded Type 1 program names its own encoding ("dup 65 /A put").
  bool eigen_codering = !(enc && enc->soort == Soort::Naam) && !(enc && enc->is_woordenboek() && doc.in(enc, "BaseEncoding"));
  // Runs when the PDF names no base encoding. An Encoding dictionary holding just Differences
  // still comes here, because those differences apply to the program's own encoding.
  if (heeft_beschrijving && eigen_codering && !l->type3) {
    auto ff = doc.in(fd, "FontFile");
    if (ff && ff->soort == Soort::Stroom) {
      const size_t lengte1 = naar_index(getal_van(doc.in(ff, "Length1"), 0));
      auto data = begin_van_programma(doc, ff, lengte1);
      if (data) {
        std::string_view kop(*data);
        // Needed when the whole program was returned: what follows the clear text is encrypted and
        // must not be searched for names.
        if (lengte1 > 0 && lengte1 < kop.size()) kop = kop.substr(0, lengte1);
        size_t begin = kop.find("/Encoding");
        // "/Encoding" and one space take 10 characters, so a match at begin + 10 is the line
        // "/Encoding StandardEncoding def", which has no entries to read.
        if (begin != std::string_view::npos && kop.find("StandardEncoding", begin) != begin + 10) {
          std::array<std::string, 256> eigen;
          bool gevonden = false;
          Lezer lz{kop, begin};
          std::string vorige, naam;
          // The limit leaves room for 256 entries and the words between them, and ends the search
          // in a program whose array has no closing word.
          for (int stap = 0; stap < 4000 && !lz.einde(); ++stap) {
            std::string w = lz.woord();
            if (w == "readonly" || w == "def") break;
            if (w == "dup") {
              std::string code = lz.woord();
              std::string g = lz.woord();
              // Both parts are checked before use: the code must begin with a digit and the name
              // with a slash, which is cut off when stored.
              if (!code.empty() && code[0] >= '0' && code[0] <= '9' && g.size() > 1 && g[0] == '/') {
                int c = std::atoi(code.c_str());
                if (c >= 0 && c < 256) {
                  eigen[c] = g.substr(1);
                  gevonden = true;
                }
              }
            }
          }
          // Replaces the whole table, so codes that the program does not name become empty instead
          // of keeping the base encoding's glyph. If no entry was read, the base stays.
          if (gevonden) glyphs = eigen;
        }
      }
    }
  }
  if (enc && enc->is_woordenboek()) {
    auto diff = doc.in(enc, "Differences");
    if (diff && diff->soort == Soort::Rij) {
      // A number sets the code and each name after it takes the next one: "65 /A /B 97 /a" fills
      // 65, 66 and 97.
      int code = 0;
      for (auto& e0 : diff->rij) {
        auto e = doc.los(e0);
        if (!e) continue;
        if (e->soort == Soort::Getal) code = naar_int(e->getal);
        else if (e->soort == Soort::Naam) {
          if (code >= 0 && code < 256) glyphs[code] = e->tekst;
          // Past the last code the names that follow change nothing (and the
          // count stops before it could run over).
          if (code < 256) ++code;
        }
      }
    }
  }
  // The dingbats font's glyphs are named a1, a2 ...: their characters come
  // from the font's own list.
  const bool dingbats = l->standaard_index == 13 || basis_enc == codering_ZapfDingbatsEncoding;
  for (int c = 0; c < 256; ++c) {
    uint32_t u = glyph_naar_unicode(glyphs[c]);
    // The dingbats list is asked after the general lookup has failed, so names known to both keep
    // their usual character.
    if (!u && dingbats) u = dingbat_unicode(glyphs[c]);
    if (u) l->uni[c] = std::u32string(1, u);
    // In a symbolic font a code from 32 on without a glyph name stands for itself as a character,
    // so its text is not lost.
    if (u == ' ' && l->spatie_code < 0) l->spatie_code = c;
    else if (symbolisch && glyphs[c].empty() && c >= 32) l->uni[c] = std::u32string(1, static_cast<char32_t>(c));
  }
  // WinAnsi's code 0xAD is the soft hyphen, not the glyph name's hyphen.
  if (basis_enc == codering_WinAnsiEncoding && glyphs[0xAD] == "hyphen") l->uni[0xAD] = std::u32string(1, 0xAD);
  // Widths. Those of fonts with outlines count in whole thousandths, the
  // fraction dropped (500.9 is 500), as the reference reader places glyphs;
  // Type 3 widths are in the font's own glyph space and stay as written.
  auto widths = doc.in(dict, "Widths");
  auto heel = [&](double w) { return l->type3 ? w : std::trunc(w); };
  double ontbrekend = 0;
  // The width for codes that Widths does not cover; without a descriptor it is 0.
  if (heeft_beschrijving) ontbrekend = heel(getal_van(doc.in(fd, "MissingWidth"), 0));
  bool heeft_breedtes = false;
  if (widths && widths->soort == Soort::Rij) {
    int eerste = naar_int(getal_van(doc.in(dict, "FirstChar"), 0));
    for (int c = 0; c < 256; ++c) l->breedte[c] = ontbrekend;
    for (size_t i = 0; i < widths->rij.size(); ++i) {
      // Added as long long because FirstChar comes from the file and could overflow an int. With
      // FirstChar 32, the third width belongs to code 34; codes outside 0..255 are skipped.
      long long c = static_cast<long long>(eerste) + static_cast<long long>(i);
      if (c < 0 || c > 255) continue;
      l->breedte[c] = heel(getal_van(doc.los(widths->rij[i]), ontbrekend));
    }
    heeft_breedtes = true;
  }
  l->eigen_breedtes = heeft_breedtes;
  if (!heeft_breedtes) {
    // Without Widths the metrics of the matching standard font serve, or Helvetica's when none
    // matches.
    int index = l->standaard_index >= 0 ? l->standaard_index : 4;
    for (int c = 0; c < 256; ++c) {
      double w = glyphs[c].empty() ? -1 : standaard_breedte_glyph(index, glyphs[c]);
      // Falls back in steps: the glyph's standard width, then MissingWidth if positive, then 500
      // for a named glyph and 0 for a code without a name.
      l->breedte[c] = w >= 0 ? w : (ontbrekend > 0 ? ontbrekend : (glyphs[c].empty() ? 0 : 500));
    }
  }
  // The scaling has to come after the widths are filled in: with a matrix whose a is 0.001 a width
  // of 500 stays 500, and with 0.01 a width of 50 becomes 500.
  if (l->type3) {
    l->type3_procs = doc.in(dict, "CharProcs");
    l->type3_hulpbronnen = doc.in(dict, "Resources");
    // Type 3 widths are in glyph space; bring them to thousandths.
    for (auto& w : l->breedte) w = w * l->lettermatrix.a * 1000;
  }
  l->glyphnamen = glyphs;
  // Taken after the Type 3 scaling, so it is in thousandths for simple fonts of either kind; 250
  // serves when code 32 has no positive width.
  l->spatie_breedte = l->breedte[32] > 0 ? l->breedte[32] : 250;
  return l;
}

}  // namespace pdfmotor
