// Subsets of TrueType fonts and the composite fonts that embed them.
#include "pdfmotor/deelletter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

namespace pdfmotor {

namespace {

// Reads a big-endian 16-bit value. A position whose two bytes don't both fit yields 0, so callers
// can read optional or truncated table data without a length check of their own, but cannot tell
// such a read from a stored 0.
uint32_t lees16(std::string_view s, size_t p) {
  return p + 1 < s.size() ? (static_cast<uint32_t>(static_cast<unsigned char>(s[p])) << 8) |
                                static_cast<unsigned char>(s[p + 1])
                          : 0;
}

// Overwrites two bytes in place, big-endian, and leaves the string as it is when they would not
// fit; it never lengthens the string, unlike voeg16 and voeg32.
void zet16(std::string& s, size_t p, uint32_t v) {
  if (p + 1 >= s.size()) return;
  s[p] = static_cast<char>((v >> 8) & 0xFF);
  s[p + 1] = static_cast<char>(v & 0xFF);
}

void voeg16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

void voeg32(std::string& s, uint32_t v) {
  voeg16(s, v >> 16);
  voeg16(s, v & 0xFFFF);
}

// The sfnt table checksum: the sum modulo 2^32 of the data as big-endian 32-bit words, with a
// short last word filled up with zero bytes. Five bytes 00 00 00 01 02 thus give 1 + 0x02000000.
uint32_t controlesom(std::string_view s) {
  uint32_t som = 0;
  for (size_t i = 0; i < s.size(); i += 4) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4; ++k)
      w = (w << 8) | (i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u);
    som += w;
  }
  return som;
}

// The components of a composite glyph: where each glyph number stands in
// its bytes. Empty for a simple glyph; nullopt for a damaged composite.
std::optional<std::vector<size_t>> onderdelen(std::string_view g) {
  std::vector<size_t> plekken;
  // The first 16 bits are the contour count; the sign bit marks a composite. The ten bytes are
  // that count and the bounding box, after which the component records start.
  if (g.size() < 10 || !(lees16(g, 0) & 0x8000)) return plekken;
  size_t q = 10;
  // The bound keeps a glyph with an endless chain of "more components" flags from growing the
  // list; reaching it counts as damaged.
  for (int n = 0; n < 1024; ++n) {
    if (q + 4 > g.size()) return std::nullopt;
    uint32_t vlag = lees16(g, q);
    plekken.push_back(q + 2);
    // A record is flags and glyph number (4 bytes), then two offsets as words (flag 1) or bytes,
    // then one, two or four 2-byte scale values by flags 8, 0x40 and 0x80. Flags 0x0021 make a
    // record of 8 bytes with another one after it.
    q += 4 + ((vlag & 1) ? 4 : 2);
    if (vlag & 8) q += 2;
    else if (vlag & 0x40) q += 4;
    else if (vlag & 0x80) q += 8;
    if (q > g.size()) return std::nullopt;
    // Flag 0x20 announces another component. Instructions may follow the last record; they hold no
    // glyph numbers and are not looked at.
    if (!(vlag & 0x20)) return plekken;
  }
  return std::nullopt;
}

std::string hex4(uint32_t v) {
  char buf[8];
  // The mask keeps the output at four digits, which with the terminator fits buf; larger values
  // lose their high bits, so utf16_hex splits them first.
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

// Characters above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// D83D and DE00, written "D83DDE00".
std::string utf16_hex(char32_t c) {
  if (c < 0x10000) return hex4(c);
  c -= 0x10000;
  return hex4(0xD800 + (c >> 10)) + hex4(0xDC00 + (c & 0x3FF));
}

// Maps the C0 and C1 control characters and DEL to a space. bed_letter_in and cid_codes must both
// use this mapping, or the codes written would miss the characters embedded. The no-break space
// U+00A0 lies outside it and is looked up as itself.
char32_t als_geschreven(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) ? U' ' : c; }

// Arabic letters and their presentation forms, which follow the isolated
// form in the order isolated, final, initial, medial: one form for hamza,
// two for the letters that join only to the letter before them, four for
// those that join on both sides.
struct ArabischeLetter {
  char32_t letter, isolated;
  uint8_t vormen;
};

// Built once on first use and constant from then on, so the pointers arabische_letter hands out
// stay valid.
const std::vector<ArabischeLetter>& arabische_letters() {
  static const std::vector<ArabischeLetter> lijst = [] {
    std::vector<ArabischeLetter> l;
    const std::u32string alleen_rechts = U"\u0622\u0623\u0624\u0625\u0627\u0629\u062F\u0630\u0631\u0632\u0648\u0649";
    char32_t vorm = 0xFE80;
    // The presentation forms from U+FE80 stand in the order of the letters, so adding each
    // letter's number of forms finds the next isolated form: hamza takes FE80, U+0622 takes FE81
    // and FE82, U+0623 starts at FE83. A wrong count for one letter would shift all letters after
    // it in this loop.
    for (char32_t c = 0x0621; c <= 0x064A; ++c) {
      // Code points between the two blocks of basic letters, the tatweel among them, have no forms
      // in this sequence and must not move vorm on.
      if (c >= 0x063B && c <= 0x0640) continue;
      const uint8_t n = c == 0x0621 ? 1 : alleen_rechts.find(c) != std::u32string::npos ? 2 : 4;
      l.push_back({c, vorm, n});
      vorm += n;
    }
    // Persian and Urdu letters.
    l.push_back({0x067E, 0xFB56, 4});  // peh
    l.push_back({0x0686, 0xFB7A, 4});  // tcheh
    l.push_back({0x0698, 0xFB8A, 2});  // jeh
    l.push_back({0x06A9, 0xFB8E, 4});  // keheh
    l.push_back({0x06AF, 0xFB92, 4});  // gaf
    l.push_back({0x06CC, 0xFBFC, 4});  // farsi yeh
    return l;
  }();
  return lijst;
}

const ArabischeLetter* arabische_letter(char32_t c) {
  for (const auto& a : arabische_letters())
    if (a.letter == c) return &a;
  return nullptr;
}

// Lam followed by these alefs is written as one ligature (isolated form,
// final form one further).
char32_t lam_alef(char32_t alef) {
  switch (alef) {
    case 0x0622: return 0xFEF5;
    case 0x0623: return 0xFEF7;
    case 0x0625: return 0xFEF9;
    case 0x0627: return 0xFEFB;
  }
  return 0;
}

// Marks that sit on a letter and leave the joining alone.
bool transparant(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
         (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

// Whether the character joins to the letter that follows it: letters with
// four forms, the tatweel and the zero-width joiner.
bool verbindt_vooruit(char32_t c) {
  // The tatweel and the joiner have no forms and so are not in the letter table, yet they make
  // their neighbours join.
  if (c == 0x0640 || c == 0x200D) return true;
  const ArabischeLetter* a = arabische_letter(c);
  return a && a->vormen == 4;
}

// Whether the character joins to the letter before it.
bool verbindt_terug(char32_t c) {
  if (c == 0x0640 || c == 0x200D) return true;
  const ArabischeLetter* a = arabische_letter(c);
  return a && a->vormen >= 2;
}

// The letters a presentation form stands for, as they stand on the page
// from left to right (the text is written in visual order, so a ligature's
// alef comes before its lam); empty for any other character.
std::u32string letters_van_vorm(char32_t vorm) {
  if (vorm >= 0xFEF5 && vorm <= 0xFEFC) {
    static const char32_t alefs[] = {0x0622, 0x0623, 0x0625, 0x0627};
    // Each alef has two adjacent ligature forms, isolated and final, so halving the offset picks
    // the alef: 0xFEFC is offset 7, index 3, U+0627.
    return {alefs[(vorm - 0xFEF5) / 2], 0x0644};
  }
  for (const auto& a : arabische_letters())
    if (vorm >= a.isolated && vorm < a.isolated + a.vormen) return {a.letter};
  return {};
}

}  // namespace

// Works in reading order and looks at the neighbours in the input, never at forms already chosen.
// The result can be shorter than the input, as a ligature takes the place of two characters.
std::u32string verbonden(std::u32string_view tekst, const std::function<bool(char32_t)>& heeft) {
  const size_t n = tekst.size();
  // The letters around position i, marks skipped.
  auto vorige = [&](size_t i) -> char32_t {
    while (i > 0)
      if (!transparant(tekst[--i])) return tekst[i];
    return 0;
  };
  auto volgende = [&](size_t i) -> char32_t {
    while (++i < n)
      if (!transparant(tekst[i])) return tekst[i];
    return 0;
  };
  std::u32string uit;
  uit.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = tekst[i];
    const ArabischeLetter* a = arabische_letter(c);
    if (!a) {
      uit += c;
      continue;
    }
    // A join needs both sides to agree: this letter must have a final form and the letter before
    // it must reach forward. After an alef, which has two forms, the next letter therefore starts
    // afresh.
    const bool terug = a->vormen >= 2 && verbindt_vooruit(vorige(i));
    // The ligature is tried before the lam's own form, and only with an alef directly behind it; a
    // mark in between leaves two separately shaped letters. When the font lacks the ligature form
    // needed, the lam is shaped like any other letter.
    if (c == 0x0644 && i + 1 < n) {
      if (char32_t lig = lam_alef(tekst[i + 1]); lig && heeft(lig + (terug ? 1 : 0))) {
        uit += lig + (terug ? 1 : 0);
        // Skips the alef, which the ligature already holds. Looking back from the next letter
        // still finds that alef, which does not join forward, just as the ligature doesn't.
        ++i;
        continue;
      }
    }
    const bool vooruit = a->vormen == 4 && verbindt_terug(volgende(i));
    // The number is the offset from the isolated form: 1 final, 2 initial, 3 medial. A beh
    // (isolated 0xFE8F) between two joining letters becomes 0xFE92.
    const int vorm = terug && vooruit ? 3 : vooruit ? 2 : terug ? 1 : 0;
    const char32_t gekozen = a->isolated + static_cast<char32_t>(vorm);
    uit += heeft(gekozen) ? gekozen : c;
  }
  return uit;
}

std::u32string op_de_pagina(const IngebedLetter& letter, std::u32string_view tekst) {
  // Joining has to come first, since it finds neighbours in reading order and the reversal would
  // swap them. A form counts as present when bed_letter_in gave it a CID, so the result can go
  // straight to cid_codes.
  return visuele_volgorde(verbonden(tekst, [&](char32_t c) { return letter.cid.count(c) > 0; }));
}

std::optional<Deelprogramma> maak_deelprogramma(const TrueType& font, const std::vector<uint32_t>& gevraagd,
                                                uint32_t lege_breedte) {
  std::string_view head = font.tabel("head"), hhea = font.tabel("hhea"), maxp = font.tabel("maxp"),
                   hmtx = font.tabel("hmtx");
  // The sizes are those of the fixed parts read and rewritten below. bed_letter_in also relies on
  // this check when it reads head and hhea after a successful call. A missing hmtx is accepted and
  // gives zero side bearings.
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || gevraagd.size() > max_deelglyphs) return std::nullopt;
  // The glyphs asked, then the components they need, each once.
  std::vector<uint32_t> glyphs = gevraagd;
  std::map<uint32_t, uint32_t> nieuw_nummer;
  // emplace keeps the first place of a glyph asked more than once, so components point at that
  // copy; every requested place still gets its own glyph, as callers use places as CIDs.
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i] != lege_glyph) nieuw_nummer.emplace(glyphs[i], static_cast<uint32_t>(i));
  // The list grows while it is walked, so components that are composites themselves get their own
  // components too. The map stops a glyph from being added twice, which also ends the walk when
  // glyphs refer to each other.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i] == lege_glyph) continue;
    std::string_view g = font.glyph_bytes(glyphs[i]);
    auto plekken = onderdelen(g);
    if (!plekken) continue;
    for (size_t p : *plekken) {
      uint32_t deel = lees16(g, p);
      // A component number outside the font gets no place here; the copying step below then points
      // it at glyph 0.
      if (deel >= font.aantal_glyphs() || nieuw_nummer.count(deel)) continue;
      if (glyphs.size() >= max_deelglyphs) return std::nullopt;
      nieuw_nummer.emplace(deel, static_cast<uint32_t>(glyphs.size()));
      glyphs.push_back(deel);
    }
  }
  const uint32_t n = static_cast<uint32_t>(glyphs.size());
  // Field 34 of hhea counts the full advance and bearing pairs of hmtx; the table's real size caps
  // it so that a wrong count does not put the bearings beyond the data.
  const size_t metrieken = std::min<size_t>(lees16(hhea, 34), hmtx.size() / 4);

  Deelprogramma uit;
  std::string glyf, loca, nieuwe_hmtx;
  for (uint32_t i = 0; i < n; ++i) {
    voeg32(loca, static_cast<uint32_t>(glyf.size()));
  // A subset of glyphs without outline still has a glyf table that readers
  // find (the bytes after loca's last offset belong to no glyph).
  if (glyf.empty()) glyf.assign(4, '\0');
    uint32_t bron = glyphs[i];
    uint32_t breedte = lege_breedte;
    int32_t links = 0;
    if (bron != lege_glyph) {
      breedte = font.voortgang(bron);
      if (metrieken > 0) {
        // Glyphs with a full pair have their bearing 2 bytes into a 4-byte entry; the rest have
        // only a 2-byte bearing after the pairs. With 3 pairs, glyph 1 reads at 6 and glyph 5 at
        // 12 + 4 = 16.
        size_t p = bron < metrieken ? 4 * static_cast<size_t>(bron) + 2 : 4 * metrieken + 2 * (bron - metrieken);
        links = static_cast<int16_t>(static_cast<uint16_t>(lees16(hmtx, p)));
      }
      std::string g(font.glyph_bytes(bron));
      auto plekken = onderdelen(g);
      if (!plekken) {
        g.clear();  // a damaged composite is left without outline
      } else {
        // Font glyph numbers are replaced by subset numbers in the copy. Both take two bytes, so
        // the outline keeps its length and the remaining positions stay right.
        for (size_t p : *plekken) {
          auto it = nieuw_nummer.find(lees16(g, p));
          zet16(g, p, it == nieuw_nummer.end() ? 0 : it->second);
        }
      }
      glyf += g;
      while (glyf.size() % 4) glyf += '\0';
    }
    uit.breedtes.push_back(breedte);
    voeg16(nieuwe_hmtx, breedte);
    voeg16(nieuwe_hmtx, static_cast<uint16_t>(static_cast<int16_t>(links)));
  }
  voeg32(loca, static_cast<uint32_t>(glyf.size()));
  // A subset of glyphs without outline still has a glyf table that readers
  // find (the bytes after loca's last offset belong to no glyph).
  if (glyf.empty()) glyf.assign(4, '\0');

  std::string nieuwe_head(head.substr(0, 54));
  // The adjustment must be zero while the checksums of head and of the whole file are taken, as it
  // is itself derived from the latter.
  zet16(nieuwe_head, 8, 0);
  zet16(nieuwe_head, 10, 0);  // checkSumAdjustment, set below
  zet16(nieuwe_head, 50, 1);  // long loca
  std::string nieuwe_hhea(hhea.substr(0, 36));
  // Every subset glyph is written with a full advance and bearing pair, so the count of pairs
  // equals the glyph count.
  zet16(nieuwe_hhea, 34, n);
  std::string nieuwe_maxp(maxp);
  // Only the glyph count changes. The other limits in maxp were set for the whole font and so
  // still cover a selection of its glyphs.
  zet16(nieuwe_maxp, 4, n);
  std::string post;
  if (std::string_view oud = font.tabel("post"); oud.size() >= 32) {
    post = std::string(oud.substr(0, 32));
    post[0] = 0, post[1] = 3, post[2] = 0, post[3] = 0;  // version 3: no glyph names
  }

  std::vector<std::pair<std::string, std::string>> tabellen;
  // The hinting tables go along unchanged because the copied outlines may carry instructions that
  // call on them.
  for (const char* tag : {"cvt ", "fpgm", "prep"})
    if (std::string_view t = font.tabel(tag); !t.empty()) tabellen.emplace_back(tag, std::string(t));
  tabellen.emplace_back("glyf", std::move(glyf));
  tabellen.emplace_back("head", std::move(nieuwe_head));
  tabellen.emplace_back("hhea", std::move(nieuwe_hhea));
  tabellen.emplace_back("hmtx", std::move(nieuwe_hmtx));
  tabellen.emplace_back("loca", std::move(loca));
  tabellen.emplace_back("maxp", std::move(nieuwe_maxp));
  if (!post.empty()) tabellen.emplace_back("post", std::move(post));
  // The table directory has to be in tag order, since readers may search it by halving.
  std::sort(tabellen.begin(), tabellen.end());

  const uint32_t aantal = static_cast<uint32_t>(tabellen.size());
  // The header's search fields use the largest power of two not above the table count. Ten tables
  // give macht 8 and log2 3, so the fields are 128, 3 and 160 - 128 = 32.
  uint32_t macht = 1, log2 = 0;
  while (macht * 2 <= aantal) macht *= 2, ++log2;
  std::string& b = uit.bytes;
  voeg32(b, 0x00010000);
  voeg16(b, aantal);
  voeg16(b, macht * 16);
  voeg16(b, log2);
  voeg16(b, aantal * 16 - macht * 16);
  // Data starts after the 12-byte header and 16 bytes per table, at 172 for ten tables. This is a
  // multiple of 4, so the padding below, counted from the file's start, lands on the offsets
  // computed here.
  size_t plek = 12 + 16 * static_cast<size_t>(aantal);
  size_t head_plek = 0;
  for (const auto& [tag, data] : tabellen) {
    b += tag;
    voeg32(b, controlesom(data));
    voeg32(b, static_cast<uint32_t>(plek));
    voeg32(b, static_cast<uint32_t>(data.size()));
    if (tag == "head") head_plek = plek;
    // Offsets move on by the padded size while the directory holds the real one; the data loop
    // must pad in the same way and keep the same order.
    plek += (data.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, data] : tabellen) {
    b += data;
    while (b.size() % 4) b += '\0';
  }
  // Chosen so that the checksum of the finished file comes to 0xB1B0AFBA; the subtraction may
  // wrap. It is stored in head only now, after the directory has its checksum of head with the
  // field at zero.
  uint32_t aanpassing = 0xB1B0AFBAu - controlesom(b);
  zet16(b, head_plek + 8, aanpassing >> 16);
  zet16(b, head_plek + 10, aanpassing & 0xFFFF);
  return uit;
}

uint32_t glyph_van(const TrueType& font, char32_t c) {
  // Tries the Windows BMP cmap, which holds 16-bit codes only, then the full Unicode one, then two
  // Unicode platform tables. Glyph 0 means "not found" at each step.
  uint32_t g = c <= 0xFFFF ? font.glyph_voor(3, 1, c) : 0;
  if (!g) g = font.glyph_voor(3, 10, c);
  if (!g) g = font.glyph_voor(0, 3, c);
  if (!g) g = font.glyph_voor(0, 4, c);
  return g;
}

bool vraagt_geen_glyph(char32_t c) { return als_geschreven(c) == U' '; }

int bron_voor(const std::vector<Letterbron>& bronnen, std::u32string_view tekst) {
  for (size_t i = 0; i < bronnen.size(); ++i) {
    // An empty text, or one of spaces and control characters alone, passes with the first source.
    // The sources must hold a loaded font, as programma is used without a check here and in the
    // functions below.
    bool alle = std::all_of(tekst.begin(), tekst.end(), [&](char32_t c) {
      return vraagt_geen_glyph(c) || glyph_van(*bronnen[i].programma, c) != 0;
    });
    if (alle) return static_cast<int>(i);
  }
  return -1;
}

char32_t eerste_zonder_glyph(const std::vector<Letterbron>& bronnen, std::u32string_view tekst) {
  for (char32_t c : tekst) {
    if (vraagt_geen_glyph(c)) continue;
    bool gevonden = std::any_of(bronnen.begin(), bronnen.end(),
                                [&](const Letterbron& b) { return glyph_van(*b.programma, c) != 0; });
    if (!gevonden) return c;
  }
  return 0;
}

std::vector<Letterloop> letterlopen(const std::vector<Letterbron>& bronnen, std::u32string_view tekst) {
  if (bronnen.empty() || tekst.empty()) return {};
  // One source for the whole text wins over better placed sources for parts of it, so a text is
  // split only when it must be.
  if (int heel = bron_voor(bronnen, tekst); heel >= 0) return {{heel, std::u32string(tekst)}};
  std::vector<Letterloop> lopen;
  std::u32string wacht;  // characters without glyph before the first run
  for (char32_t c : tekst) {
    if (vraagt_geen_glyph(c)) {
      if (lopen.empty()) wacht += c;
      else lopen.back().tekst += c;
      continue;
    }
    // Stays 0 when no source has the character, which sends it to the first source.
    int bron = 0;
    for (size_t i = 0; i < bronnen.size(); ++i)
      if (glyph_van(*bronnen[i].programma, c)) {
        bron = static_cast<int>(i);
        break;
      }
    // The waiting spaces open the first run; after that wacht is empty. If source 0 has only a and
    // b and source 1 only x, "a xb" becomes "a " with 0, "x" with 1 and "b" with 0. There is
    // always a first run to take wacht, as a text of spaces alone was returned above.
    if (lopen.empty() || lopen.back().bron != bron) lopen.push_back({bron, std::exchange(wacht, {})});
    lopen.back().tekst += c;
  }
  return lopen;
}

std::vector<Letterbron> tekst_letterbronnen(const std::string& map, const std::string& eerste_bestand) {
  // Guards geladen, which all calls share. The lock is held while files are read, so two threads
  // never load the same font twice.
  static std::mutex slot;
  static std::map<std::string, std::shared_ptr<const TrueType>> geladen;
  struct Bestand {
    std::string naam, bestand;
  };
  std::vector<Bestand> bestanden;
  // The name comes from the file name without its extension and "-Regular":
  // "LiberationSerif-Regular.ttf" gives "LiberationSerif". It ends up in the PDF as the font name
  // after the subset tag.
  std::string eerste_naam = eerste_bestand.substr(0, eerste_bestand.rfind('.'));
  if (auto streep = eerste_naam.find("-Regular"); streep != std::string::npos) eerste_naam.erase(streep);
  bestanden.push_back({eerste_naam, eerste_bestand});
  if (eerste_bestand != "LiberationSans-Regular.ttf") bestanden.push_back({"LiberationSans", "LiberationSans-Regular.ttf"});
  bestanden.push_back({"DejaVuSans", "DejaVuSans.ttf"});
  bestanden.push_back({"DroidSansFallback", "DroidSansFallbackFull.ttf"});
  std::vector<Letterbron> uit;
  std::lock_guard<std::mutex> grendel(slot);
  for (const auto& b : bestanden) {
    std::string pad = map + "/" + b.bestand;
    auto it = geladen.find(pad);
    if (it == geladen.end()) {
      std::shared_ptr<const TrueType> t;
      // Going through u8string makes the path count as UTF-8 on every platform, also where narrow
      // strings use another encoding.
      std::ifstream in(std::filesystem::path(std::u8string(pad.begin(), pad.end())), std::ios::binary);
      if (in) {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (auto gelezen = TrueType::lees(std::move(bytes))) t = std::make_shared<const TrueType>(std::move(*gelezen));
      }
      // A font that failed to load is stored as a null pointer, so it is not tried again while the
      // program runs, even if the file appears later.
      it = geladen.emplace(pad, t).first;
    }
    if (it->second) uit.push_back({b.naam, it->second});
  }
  return uit;
}

std::vector<Letterbron> tekst_letterbronnen(const std::string& map) {
  return tekst_letterbronnen(map, "LiberationSans-Regular.ttf");
}

std::optional<IngebedLetter> bed_letter_in(const Letterbron& bron, std::u32string_view tekens) {
  if (!bron.programma) return std::nullopt;
  const TrueType& t = *bron.programma;
  IngebedLetter l;
  // Glyph 0 takes the first place, so real characters start at CID 1 and CID 0 stays free for
  // characters that were not embedded. From here on the character at volgorde[i] has CID i + 1;
  // the widths and the ToUnicode map depend on that.
  std::vector<uint32_t> gevraagd{0};
  std::u32string volgorde;
  for (char32_t c : tekens) {
    c = als_geschreven(c);
    if (l.cid.count(c)) continue;
    // Checked before each addition, so the CID, which is the present size, fits in 16 bits.
    if (gevraagd.size() >= max_deelglyphs) return std::nullopt;
    uint32_t g = glyph_van(t, c);
    l.cid.emplace(c, static_cast<uint16_t>(gevraagd.size()));
    gevraagd.push_back(g ? g : lege_glyph);
    volgorde += c;
  }
  // The joined forms of Arabic letters that the font has, with the lam-alef
  // ligatures, so that the text can be written as it is read.
  std::u32string vormen;
  // The forms are gathered apart because adding to volgorde would disturb this walk over it.
  // Either a lam or one of its alefs brings in all eight ligatures; those the font lacks drop out
  // below.
  for (char32_t c : volgorde)
    if (const ArabischeLetter* a = arabische_letter(c)) {
      for (uint8_t v = 0; v < a->vormen; ++v) vormen += a->isolated + v;
      if (c == 0x0644 || lam_alef(c))
        for (char32_t lig = 0xFEF5; lig <= 0xFEFC; ++lig) vormen += lig;
    }
  for (char32_t c : vormen) {
    if (l.cid.count(c)) continue;
    if (gevraagd.size() >= max_deelglyphs) return std::nullopt;
    const uint32_t g = glyph_van(t, c);
    // Unlike a character that was asked for, a missing form gets no empty glyph. It must stay out
    // of cid, as verbonden then falls back on the plain letter.
    if (!g) continue;
    l.cid.emplace(c, static_cast<uint16_t>(gevraagd.size()));
    gevraagd.push_back(g);
    volgorde += c;
  }
  const double eenheden = t.eenheden();
  // Characters without a glyph get half an em as their width.
  auto deel = maak_deelprogramma(t, gevraagd, static_cast<uint32_t>(eenheden / 2));
  if (!deel) return std::nullopt;
  l.programma = std::move(deel->bytes);
  // Font units to the thousandths of an em that PDF uses: with 2048 units per em, 1139 becomes
  // 556.
  auto schaal = [&](double v) { return static_cast<int>(std::lround(v * 1000.0 / eenheden)); };
  l.breedtes = "[1 [";
  // The array starts at CID 1, so the width of glyph 0 is left out, and so are those of added
  // components, which no code addresses.
  for (size_t i = 1; i < volgorde.size() + 1; ++i) {
    if (i > 1) l.breedtes += ' ';
    l.breedtes += std::to_string(schaal(deel->breedtes[i]));
  }
  l.breedtes += "]]";
  std::string_view head = t.tabel("head"), hhea = t.tabel("hhea");
  auto s16 = [](std::string_view s, size_t p) { return static_cast<int16_t>(static_cast<uint16_t>(lees16(s, p))); };
  l.bbox[0] = schaal(s16(head, 36));
  l.bbox[1] = schaal(s16(head, 38));
  l.bbox[2] = schaal(s16(head, 40));
  l.bbox[3] = schaal(s16(head, 42));
  l.ascent = schaal(s16(hhea, 4));
  l.descent = schaal(s16(hhea, 6));
  std::string_view os2 = t.tabel("OS/2");
  // The cap height stands at offset 88 only in longer OS/2 tables; with a shorter or missing one
  // the ascent takes its place.
  l.cap_hoogte = os2.size() >= 90 ? schaal(s16(os2, 88)) : l.ascent;

  // The tag names this subset by its characters, as subsets of one font differ.
  uint32_t h = 2166136261u;
  for (char32_t c : volgorde) h = (h ^ static_cast<uint32_t>(c)) * 16777619u;
  std::string tag;
  // Six base-26 digits, lowest first, as the capital letters a PDF subset tag needs: 27 would give
  // "BBAAAA".
  for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
  l.basisnaam = tag + "+" + bron.naam;

  std::string regels;
  size_t in_blok = 0;
  std::string blokken;
  auto sluit = [&] {
    // Returns on an empty block, so that a multiple of 100 characters does not end in a block of
    // zero entries.
    if (!in_blok) return;
    blokken += std::to_string(in_blok) + " beginbfchar\n" + regels + "endbfchar\n";
    regels.clear();
    in_blok = 0;
  };
  for (size_t i = 0; i < volgorde.size(); ++i) {
    // A joined form reads back as the letters it stands for.
    std::u32string letters = letters_van_vorm(volgorde[i]);
    if (letters.empty()) letters = volgorde[i];
    std::string hex;
    // A ligature maps to two letters in one entry, so the form 0xFEFB reads back as <06270644>,
    // alef before lam, in line with the visual order of the text.
    for (char32_t c : letters) hex += utf16_hex(c);
    regels += "<" + hex4(static_cast<uint32_t>(i + 1)) + "> <" + hex + ">\n";
    // A CMap allows at most 100 entries in one bfchar block.
    if (++in_blok == 100) sluit();
  }
  sluit();
  l.naar_unicode =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
      blokken + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return l;
}

namespace {

bool rechts_naar_links(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// Digits count as left to right here. What is left undecided is below U+00C0, such as spaces and
// ASCII punctuation, and takes its direction from its surroundings in visuele_volgorde.
bool sterk_links(char32_t c) {
  if (rechts_naar_links(c)) return false;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
}

}  // namespace

std::u32string visuele_volgorde(std::u32string_view tekst) {
  const size_t n = tekst.size();
  // Per character: 1 right to left, 0 left to right, -1 not yet known.
  std::vector<int> richting(n, -1);
  int alinea = -1;
  for (size_t i = 0; i < n; ++i) {
    if (rechts_naar_links(tekst[i])) richting[i] = 1;
    else if (sterk_links(tekst[i])) richting[i] = 0;
    // The first character with a known direction sets that of the whole text; signs before it have
    // no say.
    if (alinea < 0 && richting[i] >= 0) alinea = richting[i];
  }
  if (alinea < 0) return std::u32string(tekst);
  // Signs and spaces go with the letters on both sides when those agree,
  // else with the text as a whole.
  for (size_t i = 0; i < n;) {
    if (richting[i] >= 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && richting[j] < 0) ++j;
    // At either end of the text its own direction stands in for the missing neighbour. The
    // character before i is always settled, as this loop works from front to back.
    int voor = i > 0 ? richting[i - 1] : alinea, na = j < n ? richting[j] : alinea;
    for (size_t k = i; k < j; ++k) richting[k] = voor == na ? voor : alinea;
    i = j;
  }
  std::u32string uit(tekst);
  std::vector<int> r = richting;
  // For a right-to-left text everything is turned round first and the left-to-right runs are then
  // turned back. Alef, bet, space, 1, 2 becomes 2, 1, space, bet, alef and then 1, 2, space, bet,
  // alef. The directions are reversed along with the text so that they still match.
  if (alinea == 1) {
    std::reverse(uit.begin(), uit.end());
    std::reverse(r.begin(), r.end());
  }
  const int omkeren = alinea == 1 ? 0 : 1;  // the runs against the text's own direction
  for (size_t i = 0; i < n;) {
    if (r[i] != omkeren) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && r[j] == omkeren) ++j;
    std::reverse(uit.begin() + static_cast<std::ptrdiff_t>(i), uit.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return uit;
}

std::string cid_codes(const IngebedLetter& letter, std::u32string_view tekst) {
  std::string uit;
  for (char32_t c : tekst) {
    // Takes the text in the order given, without joining or reordering; text in Arabic or Hebrew
    // has to pass through op_de_pagina first.
    auto it = letter.cid.find(als_geschreven(c));
    voeg16(uit, it == letter.cid.end() ? 0 : it->second);
  }
  return uit;
}

std::string cid_hex(const IngebedLetter& letter, std::u32string_view tekst) {
  std::string uit = "<";
  std::string codes = cid_codes(letter, tekst);
  for (size_t i = 0; i + 1 < codes.size(); i += 2) uit += hex4(lees16(codes, i));
  return uit + ">";
}

// The objects refer to each other by number, so the caller must give them the five numbers from
// eerste on, in the order returned.
std::vector<std::string> type0_objecten(const IngebedLetter& l, uint32_t eerste) {
  auto ref = [&](uint32_t i) { return std::to_string(eerste + i) + " 0 R"; };
  std::vector<std::string> o(5);
  o[0] = "<< /Type /Font /Subtype /Type0 /BaseFont /" + l.basisnaam +
         " /Encoding /Identity-H /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(4) + " >>";
  // The identity map from CID to glyph holds because bed_letter_in hands out CIDs equal to places
  // in the subset. The default width applies only to glyphs outside /W, such as CID 0.
  o[1] = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + l.basisnaam +
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " + ref(2) +
         " /CIDToGIDMap /Identity /DW 1000 /W " + l.breedtes + " >>";
  o[2] = "<< /Type /FontDescriptor /FontName /" + l.basisnaam + " /Flags 32 /FontBBox [" +
         std::to_string(l.bbox[0]) + " " + std::to_string(l.bbox[1]) + " " + std::to_string(l.bbox[2]) + " " +
         std::to_string(l.bbox[3]) + "] /ItalicAngle 0 /Ascent " + std::to_string(l.ascent) + " /Descent " +
         std::to_string(l.descent) + " /CapHeight " + std::to_string(l.cap_hoogte) + " /StemV 80 /FontFile2 " +
         ref(3) + " >>";
  // Both lengths are equal because the font is stored uncompressed; the line break before
  // endstream is not counted. Compressing the stream would change /Length but not /Length1.
  o[3] = "<< /Length " + std::to_string(l.programma.size()) + " /Length1 " + std::to_string(l.programma.size()) +
         " >>\nstream\n" + l.programma + "\nendstream";
  o[4] = "<< /Length " + std::to_string(l.naar_unicode.size()) + " >>\nstream\n" + l.naar_unicode + "\nendstream";
  return o;
}

}  // namespace pdfmotor
