// Word 97-2003 documents: the text of the piece table, headings by their
// paragraph style or outline level, fields reduced to their results and
// table cells joined into rows. Every offset and length in the file is
// checked before use; a damaged file gives "LezenKapot".

#include <algorithm>
#include <climits>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/samengesteld.h"
#include "kern/binair.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr std::uint64_t FIB_LENGTE = 0x01AA;

char32_t cp1252_teken(std::uint8_t b) {
  switch (b) {
    case 0x80: return 0x20AC;
    case 0x82: return 0x201A;
    case 0x84: return 0x201E;
    case 0x85: return 0x2026;
    case 0x91: return 0x2018;
    case 0x92: return 0x2019;
    case 0x93: return 0x201C;
    case 0x94: return 0x201D;
    case 0x95: return 0x2022;
    case 0x96: return 0x2013;
    case 0x97: return 0x2014;
    case 0x99: return 0x2122;
    default: return b;
  }
}

std::span<const std::uint8_t> als_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The WordDocument stream, never needed whole: the head that holds the file
// information block, and the rest a range at a time as the text is walked.
struct Woordstroom {
  std::uint64_t grootte = 0;
  const Stuklezer* lees = nullptr;
  std::span<const std::uint8_t> fib;  // the first FIB_LENGTE bytes

  // Exactly the n bytes from pos on (the caller has checked that the stream
  // holds them); the view lasts until the next call.
  Resultaat<std::span<const std::uint8_t>> deel(std::uint64_t pos, std::uint64_t n) const {
    auto stuk = (*lees)(pos, n);
    if (!stuk) return Fout(stuk.error());
    if (stuk->size() < n) return Fout(kapot_tekst());
    return als_bytes(stuk->substr(0, n));
  }
};

// The bytes of the text read at a time.
constexpr std::uint64_t TEKSTSTUK = 64 * 1024;

// The pages of paragraph properties read at a time, where they lie one after
// the other.
constexpr std::uint64_t PAGINAREEKS = 16;

// Calls f(sprm, operand) for each property change of a list (a sprm and its
// operand) whose operand lies wholly inside it; stops at a change whose size
// cannot be told.
template <class F>
void elke_wijziging(std::span<const std::uint8_t> grpprl, F&& f) {
  std::uint64_t pos = 0;
  while (pos + 2 <= grpprl.size()) {
    std::uint16_t sprm = binair::le16(grpprl.data() + pos);
    pos += 2;
    std::uint64_t lengte;
    switch (sprm >> 13) {
      case 0: case 1: lengte = 1; break;
      case 2: case 4: case 5: lengte = 2; break;
      case 3: lengte = 4; break;
      case 7: lengte = 3; break;
      default:
        if (pos >= grpprl.size()) return;
        if (sprm == 0xD608) {  // table definition: a 16-bit length, one more than the rest
          auto l = lees_u16(grpprl, pos);
          if (!l || *l == 0) return;
          lengte = 2 + *l - 1;
        } else {
          if (grpprl[pos] == 255) return;  // a tab change of another layout: stop here
          lengte = 1 + grpprl[pos];
        }
    }
    if (lengte > grpprl.size() - pos) return;
    f(sprm, grpprl.subspan(pos, lengte));
    pos += lengte;
  }
}

// What the reader takes from a paragraph's property changes.
struct Wijzigingen {
  bool rijeinde = false;  // sprmPFTtp or sprmPFInnerTtp set: the paragraph ends a table row
  std::optional<std::uint8_t> niveau;  // sprmPOutLvl: 0 to 8 a heading's level, 9 body text
};

Wijzigingen lees_wijzigingen(std::span<const std::uint8_t> grpprl) {
  Wijzigingen w;
  elke_wijziging(grpprl, [&](std::uint16_t sprm, std::span<const std::uint8_t> operand) {
    if ((sprm == 0x2417 || sprm == 0x244C) && operand[0] != 0) w.rijeinde = true;
    else if (sprm == 0x2640) w.niveau = operand[0];
  });
  return w;
}

// The style sheet (STSH at fcStshf in the table stream): per style number,
// whether its paragraphs are headings. A style is one when its outline level,
// its own or the one it inherits from the style it is based on, is 0 to 8;
// without a level, when it is a built-in heading (style identifiers 1 to 9,
// whatever name a translated Word gave it) or the title (62), or its name
// marks a heading. Empty when the file holds no readable style sheet.
std::vector<bool> kopstijlen(std::span<const std::uint8_t> fib, std::span<const std::uint8_t> tabel) {
  auto fc = lees_u32(fib, 0x00A2), lcb = lees_u32(fib, 0x00A6);
  if (!fc || !lcb || std::uint64_t{*fc} + *lcb > tabel.size()) return {};
  auto stsh = tabel.subspan(*fc, *lcb);
  auto cb_stshi = lees_u16(stsh, 0), aantal = lees_u16(stsh, 2), cb_basis = lees_u16(stsh, 4);
  if (!cb_stshi || *cb_stshi < 4 || !aantal || !cb_basis) return {};
  struct Stijl {
    bool bestaat = false, kop = false;
    std::uint16_t basis = 0x0FFF;
    std::optional<std::uint8_t> niveau;
  };
  std::vector<Stijl> stijlen(*aantal);
  std::uint64_t pos = 2 + std::uint64_t{*cb_stshi};
  for (Stijl& st : stijlen) {
    auto cb = lees_u16(stsh, pos);
    if (!cb || *cb > stsh.size() - pos - 2) break;
    auto std_ = stsh.subspan(pos + 2, *cb);
    pos += 2 + std::uint64_t{*cb};
    // The fixed part (cb_basis bytes, of which the first ten are read), then
    // the name: a count of UTF-16 units, the units and a closing zero.
    if (*cb == 0 || *cb_basis < 10 || *cb_basis + 2u > std_.size()) continue;
    st.bestaat = true;
    const std::uint16_t sti = binair::le16(std_.data()) & 0x0FFF, soort = binair::le16(std_.data() + 2) & 0x000F;
    st.basis = binair::le16(std_.data() + 2) >> 4;
    const std::uint16_t upx_aantal = binair::le16(std_.data() + 4) & 0x000F;
    const std::uint64_t tekens = binair::le16(std_.data() + *cb_basis);
    const std::uint64_t na_naam = *cb_basis + 2 + 2 * tekens + 2;
    std::u16string naam;
    for (std::uint64_t i = 0; i < tekens && *cb_basis + 4 + 2 * i <= std_.size(); ++i)
      naam.push_back(static_cast<char16_t>(binair::le16(std_.data() + *cb_basis + 2 + 2 * i)));
    st.kop = (sti >= 1 && sti <= 9) || sti == 62 || kopstijl(unicode::kleine_letters(utf8::uit_utf16(naam)));
    // A paragraph style's first property list holds its paragraph
    // properties: the style number, then the changes.
    if (soort != 1 || upx_aantal < 1) continue;
    const std::uint64_t upx = na_naam + (na_naam & 1);
    auto cb_upx = lees_u16(std_, upx);
    if (!cb_upx || *cb_upx < 2 || *cb_upx > std_.size() - upx - 2) continue;
    st.niveau = lees_wijzigingen(std_.subspan(upx + 4, *cb_upx - 2u)).niveau;
  }
  std::vector<std::optional<std::int32_t>> eigen(stijlen.size());
  std::vector<std::optional<std::size_t>> basis(stijlen.size());
  for (std::size_t i = 0; i < stijlen.size(); ++i) {
    eigen[i] = stijlen[i].niveau;
    if (stijlen[i].bestaat) basis[i] = stijlen[i].basis;
  }
  const auto niveaus = geerfde_niveaus(eigen, basis);
  std::vector<bool> uit(stijlen.size());
  for (std::size_t i = 0; i < stijlen.size(); ++i)
    uit[i] = stijlen[i].bestaat && (niveaus[i] ? is_kopniveau(*niveaus[i]) : stijlen[i].kop);
  return uit;
}

// Byte ranges of the WordDocument stream, sorted.
using Bereiken = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The byte ranges of the paragraphs that end a table row and of those that
// are headings (by their style, or an outline level of their own).
struct Alineas {
  Bereiken rijeinden, koppen;
};

// The paragraph properties, from the bin table fcPlcfBtePapx in the table
// stream and its 512-byte pages in the WordDocument stream. None when the
// file holds no readable bin table: the cell marks are then told apart by
// their order, and no paragraph is a heading.
Resultaat<std::optional<Alineas>> lees_alineas(const Woordstroom& wd, std::span<const std::uint8_t> tabel) {
  const std::optional<Alineas> geen;
  auto fc = lees_u32(wd.fib, 0x0102), lcb = lees_u32(wd.fib, 0x0106);
  if (!fc || !lcb || *lcb < 12 || std::uint64_t{*fc} + *lcb > tabel.size()) return geen;
  const std::vector<bool> stijlkop = kopstijlen(wd.fib, tabel);
  auto plc = tabel.subspan(*fc, *lcb);
  const std::uint64_t n = (plc.size() - 4) / 8;
  auto pagina_van = [&](std::uint64_t i) {
    return std::uint64_t{*lees_u32(plc, (n + 1) * 4 + i * 4) & 0x3FFFFFu} * 512;
  };
  Alineas uit;
  // The pages usually lie one after the other: a run of them is read in one
  // go, a few at a time, so their room is no more than a short text's.
  std::span<const std::uint8_t> reeks;
  std::uint64_t reeks_begin = 0, reeks_eind = 0;  // its pages
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t pagina = pagina_van(i);
    if (pagina + 512 > wd.grootte) return geen;
    if (i >= reeks_eind) {
      reeks_begin = i;
      reeks_eind = i + 1;
      while (reeks_eind < n && reeks_eind - i < PAGINAREEKS &&
             pagina_van(reeks_eind) == pagina_van(reeks_eind - 1) + 512 && pagina_van(reeks_eind) + 512 <= wd.grootte)
        ++reeks_eind;
      auto gelezen = wd.deel(pagina, (reeks_eind - i) * 512);
      if (!gelezen) return Fout(gelezen.error());
      reeks = *gelezen;
    }
    auto fkp = reeks.subspan((i - reeks_begin) * 512, 512);
    std::uint64_t aantal = fkp[511];
    if ((aantal + 1) * 4 + aantal * 13 > 511) return geen;
    for (std::uint64_t k = 0; k < aantal; ++k) {
      std::uint64_t plek = std::uint64_t{fkp[(aantal + 1) * 4 + k * 13]} * 2;
      if (plek == 0 || plek >= 511) continue;  // no properties of its own
      std::uint64_t cb = fkp[plek], begin = plek + 1;
      if (cb == 0) {
        cb = fkp[plek + 1];
        begin = plek + 2;
      } else {
        cb = 2 * cb - 1;
      }
      // A size byte in the page's last byte leaves no room for properties.
      if (cb == 0 || begin >= 511) continue;
      cb = begin + cb > 511 ? 511 - begin : cb;
      // The style number first, then the property changes.
      if (cb < 2) continue;
      const std::uint16_t stijl = binair::le16(fkp.data() + begin);
      const Wijzigingen w = lees_wijzigingen(fkp.subspan(begin + 2, cb - 2));
      const std::pair<std::uint32_t, std::uint32_t> bereik{*lees_u32(fkp, k * 4), *lees_u32(fkp, (k + 1) * 4)};
      if (w.rijeinde) uit.rijeinden.push_back(bereik);
      if (w.niveau ? is_kopniveau(*w.niveau) : stijl < stijlkop.size() && stijlkop[stijl]) uit.koppen.push_back(bereik);
    }
  }
  std::sort(uit.rijeinden.begin(), uit.rijeinden.end());
  std::sort(uit.koppen.begin(), uit.koppen.end());
  return std::optional<Alineas>(std::move(uit));
}

bool in_bereik(const Bereiken& b, std::uint64_t fc) {
  auto na = std::upper_bound(b.begin(), b.end(), fc, [](std::uint64_t f, const auto& r) { return f < r.first; });
  return na != b.begin() && fc < std::prev(na)->second;
}

// A piece of the text: its first byte in the stream, its first character
// position, its number of characters, and whether it holds one byte per
// character.
struct Stuk {
  std::uint64_t begin, cp0, aantal;
  bool acht;
};

struct Stukken {
  std::vector<Stuk> lijst;  // those that lie inside the stream, in order
  std::uint64_t tekens = 0;
};

// The pieces of the piece table, or the failure when it is damaged.
Resultaat<Stukken> lees_stukken(const Woordstroom& wd, std::span<const std::uint8_t> tabel) {
  auto fc_clx = lees_u32(wd.fib, 0x01A2);
  auto lcb_clx = lees_u32(wd.fib, 0x01A6);
  if (!fc_clx || !lcb_clx || *lcb_clx == 0) return Fout(kapot_tekst());
  if (std::uint64_t{*fc_clx} + *lcb_clx > tabel.size()) return Fout(kapot_tekst());
  auto clx = tabel.subspan(*fc_clx, *lcb_clx);

  std::uint64_t pos = 0;
  while (pos < clx.size() && clx[pos] == 0x01) {
    auto l = lees_u16(clx, pos + 1);
    if (!l) return Fout(kapot_tekst());
    pos += 3 + std::uint64_t{*l};
  }
  if (pos >= clx.size() || clx[pos] != 0x02) return Fout(kapot_tekst());
  auto lcb = lees_u32(clx, pos + 1);
  if (!lcb) return Fout(kapot_tekst());
  pos += 5;
  std::uint64_t s = std::min<std::uint64_t>(*lcb, clx.size() - pos);
  auto lijst = clx.subspan(pos, s);
  if (s < 4) return Fout(kapot_tekst());
  std::uint64_t n = (s - 4) / 12;
  if ((n + 1) * 4 + n * 8 > s) return Fout(kapot_tekst());

  // None when the piece lies outside the stream.
  auto stuk = [&](std::uint64_t i) -> std::optional<Stuk> {
    std::uint32_t cp0 = *lees_u32(lijst, i * 4), cp1 = *lees_u32(lijst, (i + 1) * 4);
    std::uint64_t aantal = cp1 < cp0 ? 0 : cp1 - cp0;
    std::uint32_t fc = *lees_u32(lijst, (n + 1) * 4 + i * 8 + 2);
    if (fc & 0x40000000u) {
      std::uint64_t begin = (fc & 0x3FFFFFFFu) / 2;
      if (begin + aantal > wd.grootte) return std::nullopt;
      return Stuk{begin, cp0, aantal, true};
    }
    if (aantal == 0 || std::uint64_t{fc} + 2 * aantal > wd.grootte) return std::nullopt;
    return Stuk{fc, cp0, aantal, false};
  };

  // Pieces of a sound file do not overlap, so their text is never much longer
  // than the stream; a piece table that names the same bytes over and over is
  // damaged and would otherwise blow the text up without bound.
  const std::uint64_t max_tekens = 2 * wd.grootte + (1u << 20);
  Stukken uit;
  for (std::uint64_t i = 0; i < n; ++i) {
    auto st = stuk(i);
    if (!st) continue;
    uit.tekens += st->aantal;
    if (uit.tekens > max_tekens) return Fout(kapot_tekst());
    uit.lijst.push_back(*st);
  }
  return uit;
}

// A printable ASCII character, the bulk of most text.
bool is_gewoon(std::uint32_t c) { return c >= 0x20 && c < 0x80; }

// Calls f(character, fc, cp) for the text of all pieces in order: fc is the
// character's first byte in the stream (where its paragraph's properties
// are looked up), cp its position in the document's text (its character
// position). A run of printable ASCII
// characters goes to reeks(bytes, count, bytes_per_character, cp) instead,
// which must treat it as f would each of them. Fails only when the stream
// cannot be read.
template <class F, class R>
Resultaat<void> loop_stukken(const Woordstroom& wd, const Stukken& stukken, F&& f, R&& reeks) {
  for (const Stuk& stuk : stukken.lijst) {
    const Stuk* st = &stuk;
    const std::uint64_t cp0 = st->cp0;
    if (st->acht) {
      for (std::uint64_t k0 = 0; k0 < st->aantal; k0 += TEKSTSTUK) {
        const std::uint64_t m = std::min(TEKSTSTUK, st->aantal - k0);
        auto deel = wd.deel(st->begin + k0, m);
        if (!deel) return Fout(deel.error());
        const std::uint8_t* b = deel->data();
        for (std::uint64_t k = 0; k < m;) {
          std::uint64_t e = k;
          while (e < m && is_gewoon(b[e])) ++e;
          if (e > k) {
            reeks(b + k, e - k, 1, cp0 + k0 + k);
            k = e;
            continue;
          }
          f(cp1252_teken(b[k]), st->begin + k0 + k, cp0 + k0 + k);
          ++k;
        }
      }
      continue;
    }
    // Two bytes a character; a part that ends in the first half of a
    // surrogate pair leaves it to the next part.
    for (std::uint64_t k0 = 0; k0 < st->aantal;) {
      const std::uint64_t m = std::min(TEKSTSTUK / 2, st->aantal - k0);
      auto deel = wd.deel(st->begin + 2 * k0, 2 * m);
      if (!deel) return Fout(deel.error());
      const std::uint8_t* b = deel->data();
      std::uint64_t k = 0;
      for (; k < m; ++k) {
        std::uint64_t e = k;
        while (e < m && is_gewoon(binair::le16(b + 2 * e))) ++e;
        if (e > k) {
          reeks(b + 2 * k, e - k, 2, cp0 + k0 + k);
          k = e;
          if (k == m) break;
        }
        char32_t c = binair::le16(b + 2 * k);
        if (c >= 0xD800 && c <= 0xDBFF && k0 + k + 1 < st->aantal) {
          if (k + 1 == m) break;
          char32_t laag = binair::le16(b + 2 * k + 2);
          if (laag >= 0xDC00 && laag <= 0xDFFF) {
            f(0x10000 + ((c - 0xD800) << 10) + (laag - 0xDC00), st->begin + 2 * (k0 + k), cp0 + k0 + k);
            ++k;
            continue;
          }
        }
        // An unpaired surrogate is no character.
        f(c >= 0xD800 && c <= 0xDFFF ? utf8::VERVANGTEKEN : c, st->begin + 2 * (k0 + k), cp0 + k0 + k);
      }
      k0 += k;
    }
  }
  return {};
}

std::string voeg_samen(const std::vector<std::string>& cellen, bool lege_ook) {
  std::string uit;
  bool eerste = true;
  for (const auto& c : cellen) {
    if (!lege_ook && c.empty()) continue;
    if (!eerste) uit += " | ";
    uit += c;
    eerste = false;
  }
  return uit;
}

// The stories of the text in their order after the main text, each with the
// key of its heading: footnotes, headers and footers, macros (never read),
// comments, endnotes, text boxes and the text boxes of headers.
struct Verhaal {
  std::uint64_t begin, eind;
  const char* kop;  // none for the main text and the macros
};

std::vector<Verhaal> verhalen(const Woordstroom& wd) {
  static constexpr const char* koppen[] = {nullptr,           "WordVoetnoten", "WordKopVoet",     nullptr,
                                           "WordOpmerkingen", "WordEindnoten", "WordTekstvakken", "WordTekstvakken"};
  std::vector<Verhaal> uit;
  std::uint64_t cp = 0;
  for (std::uint64_t i = 0; i < 8; ++i) {
    auto lengte = lees_u32(wd.fib, 0x004C + 4 * i);
    // A count beyond the stream is no sound count: the rest is one story.
    std::uint64_t l = lengte && *lengte <= wd.grootte ? *lengte : 0;
    uit.push_back(Verhaal{cp, cp + l, koppen[i]});
    cp += l;
  }
  return uit;
}

}  // namespace

Resultaat<const char*> word97_tabelstroom(std::span<const std::uint8_t> wd) {
  if (wd.size() < FIB_LENGTE) return Fout(kapot_tekst());
  std::uint8_t vlaggen = wd[0x000B];
  if (vlaggen & 0x01) return Fout(tekst("LezenWordWachtwoord"));
  return (vlaggen & 0x02) ? "1Table" : "0Table";
}

namespace {

// The document from the WordDocument stream (wd.fib already checked by
// word97_tabelstroom) and the whole table stream.
Resultaat<Document> word97_uit_delen(const Woordstroom& wd, std::span<const std::uint8_t> tabel,
                                     std::string_view titel) {
  auto stukken = lees_stukken(wd, tabel);
  if (!stukken) return Fout(stukken.error());
  auto alineas = lees_alineas(wd, tabel);
  if (!alineas) return Fout(alineas.error());
  // Properties that mark no row end at all are taken to be missing.
  const Bereiken* rijen = *alineas && !(*alineas)->rijeinden.empty() ? &(*alineas)->rijeinden : nullptr;
  const Bereiken* koppen = *alineas ? &(*alineas)->koppen : nullptr;

  auto bouwer = nieuw_document(titel);
  // Room for the longest text the characters can give: no character becomes
  // more than four bytes (a paragraph mark an empty line, a cell mark its
  // separator, a character of U+0800 and up its UTF-8, a surrogate pair two
  // units), so the text is written in one allocation and never copied into
  // a larger one on the way. Pages never written to cost nothing.
  bouwer.tekst.reserve(static_cast<std::size_t>(8 * 256 + 4 * stukken->tekens));  // with the stories' headings
  std::string alinea;
  std::vector<std::string> cellen;
  // The open fields, innermost last: true while in the field's instruction.
  // Text shows only when every open field is in its result.
  std::vector<bool> velden;
  std::uint64_t in_instructie = 0;
  constexpr std::size_t MAX_VELDEN = 1 << 16;
  char32_t vorige = ' ';
  // The main text first, then each further story (the piece table lists
  // them in that order) under its heading, said before its first paragraph
  // with text; the macros' story is never read.
  const auto delen = verhalen(wd);
  std::size_t verhaal = 0;
  const char* open_kop = nullptr;
  const char* laatste_kop = nullptr;
  bool overslaan = false;
  auto alinea_klaar = [&](std::string_view t, bool kop = false) {
    if (utf8::knip(t).empty()) return;
    if (open_kop) voeg_kop_toe(bouwer, tekst(open_kop));
    if (open_kop) laatste_kop = open_kop;
    open_kop = nullptr;
    // A heading is one line: a line break in it reads as a space.
    if (kop) voeg_kop_toe(bouwer, utf8::knip(utf8::vervang_alle(t, "\r\n", " ")));
    else voeg_alinea_toe(bouwer, t);
  };
  auto sluit_verhaal = [&]() {
    if (!cellen.empty()) alinea_klaar(voeg_samen(cellen, true));
    cellen.clear();
    alinea_klaar(alinea);
    alinea.clear();
    velden.clear();
    in_instructie = 0;
    vorige = ' ';
  };
  auto naar_verhaal = [&](std::uint64_t cp) {
    if (verhaal + 1 >= delen.size() || cp < delen[verhaal].eind) return;
    sluit_verhaal();
    while (verhaal + 1 < delen.size() && cp >= delen[verhaal].eind) ++verhaal;
    // Past the last story: the closing paragraph mark and what a damaged
    // count leaves, read with the last story.
    if (cp >= delen[verhaal].eind) return;
    const char* kop = delen[verhaal].kop;
    overslaan = kop == nullptr;
    // The text boxes of headers go on under the heading of the text boxes.
    open_kop = kop && kop != laatste_kop ? kop : nullptr;
  };
  auto teken = [&](char32_t c, std::uint64_t fc, std::uint64_t cp) {
    naar_verhaal(cp);
    if (overslaan) return;
    if (c == 0x13) {
      if (velden.size() < MAX_VELDEN) {
        velden.push_back(true);
        ++in_instructie;
      }
    } else if (c == 0x14) {
      if (!velden.empty() && velden.back()) {
        velden.back() = false;
        --in_instructie;
      }
    } else if (c == 0x15) {
      if (!velden.empty()) {
        if (velden.back()) --in_instructie;
        velden.pop_back();
      }
    } else if (in_instructie > 0) {
      // the field's instruction
    } else if (c < 0x80 && c > 0x0D) {
      alinea.push_back(static_cast<char>(c));
    } else if (c == 0x01 || c == 0x02 || c == 0x05 || c == 0x08) {
      // anchors of pictures, notes and drawings
    } else if (c == 0x07) {
      auto geknipt = utf8::knip(alinea);
      // A cell mark ends a row when the paragraph properties say so; without
      // them, a mark right after a mark does (an empty cell then looks like
      // the end of its row).
      bool rij = rijen ? in_bereik(*rijen, fc) : vorige == 0x07 && geknipt.empty();
      if (rij && !geknipt.empty()) cellen.emplace_back(geknipt);
      if (!rij) {
        cellen.emplace_back(geknipt);
        alinea.clear();
      } else {
        alinea_klaar(voeg_samen(cellen, false));
        cellen.clear();
        alinea.clear();
      }
    } else if (c == 0x0B) {
      alinea += "\r\n";
    } else if (c == 0x0D && !cellen.empty()) {
      alinea += ' ';
    } else if (c == 0x0D || c == 0x0C) {
      alinea_klaar(alinea, koppen && in_bereik(*koppen, fc));
      alinea.clear();
    } else {
      utf8::voeg_toe(alinea, c);
    }
    vorige = c;
  };
  // A run of printable characters as teken would take them one by one, at
  // once where the run stays in one story.
  auto reeks = [&](const std::uint8_t* b, std::uint64_t n, std::uint64_t stap, std::uint64_t cp) {
    naar_verhaal(cp);
    if (verhaal + 1 < delen.size() && cp + n > delen[verhaal].eind) {
      for (std::uint64_t k = 0; k < n; ++k) teken(b[k * stap], 0, cp + k);
      return;
    }
    if (overslaan) return;
    if (in_instructie == 0) {
      if (stap == 1) {
        alinea.append(reinterpret_cast<const char*>(b), n);
      } else {
        const std::size_t voor = alinea.size();
        alinea.resize_and_overwrite(voor + n, [&](char* p, std::size_t) {
          for (std::uint64_t k = 0; k < n; ++k) p[voor + k] = static_cast<char>(b[k * 2]);
          return voor + n;
        });
      }
    }
    vorige = b[(n - 1) * stap];
  };
  if (auto r = loop_stukken(wd, *stukken, teken, reeks); !r) return Fout(r.error());
  sluit_verhaal();
  return document_klaar(std::move(bouwer));
}

// The table stream whole, and of the WordDocument stream its head, the
// pages of paragraph properties and the text as they are walked, from the
// opened compound file.
Resultaat<Document> word97_uit_samengesteld(Resultaat<samengesteld::Bestand> bestand, std::string_view titel) {
  if (!bestand) return Fout(als_kapot(bestand.error()));
  const auto* wd_item = samengesteld::zoek(*bestand, "WordDocument");
  if (!wd_item || !wd_item->is_stroom) return Fout(kapot_tekst());
  auto stroom = samengesteld::open_stroom(*bestand, *wd_item);
  if (!stroom) return Fout(stroom.error());
  std::string fib;
  if (auto r = samengesteld::lees_deel(*stroom, 0, FIB_LENGTE, fib); !r) return Fout(r.error());
  auto naam = word97_tabelstroom(als_bytes(fib));
  if (!naam) return Fout(naam.error());
  const auto* tabel_item = samengesteld::zoek(*bestand, *naam);
  if (!tabel_item || !tabel_item->is_stroom) return Fout(kapot_tekst());
  auto tabel = samengesteld::lees_stroom(*bestand, *tabel_item);
  if (!tabel) return Fout(tabel.error());
  std::string buffer;
  Stuklezer lees = [&](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
    // One buffer for every range.
    buffer.clear();
    if (auto r = samengesteld::lees_deel(*stroom, pos, n, buffer); !r) return Fout(r.error());
    return std::string_view(buffer);
  };
  return word97_uit_delen(Woordstroom{stroom->grootte, &lees, als_bytes(fib)}, als_bytes(*tabel), titel);
}

}  // namespace

Resultaat<Document> word97_uit_stromen(std::span<const std::uint8_t> wd, std::span<const std::uint8_t> tabel,
                                       std::string_view titel) {
  auto naam = word97_tabelstroom(wd);
  if (!naam) return Fout(naam.error());
  std::string_view bytes(reinterpret_cast<const char*>(wd.data()), wd.size());
  Stuklezer lees = [bytes](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
    return bytes.substr(std::min<std::uint64_t>(pos, bytes.size()), n);
  };
  return word97_uit_delen(Woordstroom{wd.size(), &lees, wd.first(FIB_LENGTE)}, tabel, titel);
}

Resultaat<Document> word97_uit_bytes(std::string bytes, std::string_view titel) {
  return word97_uit_samengesteld(samengesteld::open_samengesteld(std::move(bytes)), titel);
}

Resultaat<Document> word97_uit_bestand(const Leesbestand& bestand, std::string_view titel) {
  return word97_uit_samengesteld(samengesteld::open_samengesteld(bestand), titel);
}
