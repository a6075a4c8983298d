// Rich Text Format: paragraphs, headings by style or outline level, table
// rows as one line each; nothing of the formatting.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "kern/bestand.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// What a group keeps of its own: a closing brace gives the outer group's
// back, paragraph properties (the heading flag) among them.
struct RtfGroep {
  bool overslaan = false;
  std::uint32_t uc = 1;
  bool kop = false;
  // The group holds a list item's number as written for readers without
  // lists (\listtext, \pntext).
  bool lijstnummer = false;
};

constexpr std::string_view CELSCHEIDING = " | ";

char32_t rtf_teken(unsigned v) {
  switch (v) {
    case 128: return 0x20AC;
    case 130: return 0x201A;
    case 132: return 0x201E;
    case 133: return 0x2026;
    case 145: return 0x2018;
    case 146: return 0x2019;
    case 147: return 0x201C;
    case 148: return 0x201D;
    case 149: return 0x2022;
    case 150: return 0x2013;
    case 151: return 0x2014;
    case 153: return 0x2122;
    default: return v;
  }
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A byte that is text as it stands: no brace, backslash or line end.
bool gewoon(char c) { return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n'; }
bool is_cijfer(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> lees_i32(std::string_view s) {
  bool negatief = !s.empty() && s[0] == '-';
  if (negatief) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t w = 0;
  for (char c : s) {
    if (!is_cijfer(c)) return std::nullopt;
    w = w * 10 + (c - '0');
    if (w > 2147483648LL) return std::nullopt;
  }
  if (negatief) w = -w;
  if (w > 2147483647LL || w < -2147483648LL) return std::nullopt;
  return static_cast<std::int32_t>(w);
}

// The stylesheet group as it stands in the file, without its outer braces:
// the first "{\\stylesheet" up to the brace that closes it (every brace
// counts, escaped or not), or to the end of the file. Fed the file in
// pieces; the group is usually near the start, so the search ends early.
struct StijlbladZoeker {
  static constexpr std::string_view BEGIN = "{\\stylesheet";
  std::string staart;  // the last bytes before this piece, for a match across pieces
  std::string groep;
  bool gevonden = false, klaar = false;
  long diepte = 0;

  // Counts the braces of the group from here on and keeps its bytes.
  void verzamel(std::string_view stuk) {
    std::size_t i = 0;
    for (; i < stuk.size(); ++i) {
      if (stuk[i] == '{') ++diepte;
      else if (stuk[i] == '}' && --diepte == 0) break;
    }
    // The closing brace stays with the group.
    if (i < stuk.size()) {
      groep.append(stuk.substr(0, i + 1));
      klaar = true;
    } else {
      groep.append(stuk);
    }
  }

  void voer(std::string_view stuk) {
    if (klaar) return;
    if (gevonden) return verzamel(stuk);
    // A match that starts in the bytes before this piece.
    std::string naad = staart;
    naad.append(stuk.substr(0, BEGIN.size() - 1));
    if (auto p = naad.find(BEGIN); p != std::string::npos && p < staart.size()) {
      gevonden = true;
      diepte = 1;
      verzamel(std::string_view(naad).substr(p + 1, staart.size() - p - 1));
      if (!klaar) verzamel(stuk);
      return;
    }
    if (auto p = stuk.find(BEGIN); p != std::string_view::npos) {
      gevonden = true;
      diepte = 1;
      verzamel(stuk.substr(p + 1));
      return;
    }
    const std::size_t l = BEGIN.size() - 1;
    staart.append(stuk.size() > l ? stuk.substr(stuk.size() - l) : stuk);
    if (staart.size() > l) staart.erase(0, staart.size() - l);
  }
};

// A number directly after a control word at pos in the text, when it has one.
std::optional<std::int32_t> getal_na(std::string_view tekst, std::size_t pos) {
  std::size_t j = pos;
  if (j < tekst.size() && tekst[j] == '-') ++j;
  while (j < tekst.size() && is_cijfer(tekst[j])) ++j;
  return lees_i32(tekst.substr(pos, j - pos));
}

// The parameter of the last control word naam (with its backslash) in an
// entry that has one.
std::optional<std::int32_t> laatste_parameter(std::string_view ingang, std::string_view naam) {
  std::optional<std::int32_t> uit;
  for (std::size_t p = ingang.find(naam); p != std::string_view::npos; p = ingang.find(naam, p + 1)) {
    const std::size_t na = p + naam.size();
    // Not the start of a longer word.
    if (na < ingang.size() && is_letter(ingang[na])) continue;
    if (auto getal = getal_na(ingang, na)) uit = getal;
  }
  return uit;
}

// The numbers of the stylesheet's styles whose paragraphs are headings,
// sorted, from the stylesheet group (see StijlbladZoeker). A style is one
// when its outline level, its own (\outlinelevel) or the one it inherits from
// the style it is based on (\sbasedon), is 0 to 8; without a level, when its
// name marks a heading.
std::vector<std::int32_t> kopstijlen(std::string_view groep) {
  // The entries in order; a number given again takes the later entry.
  std::vector<std::int32_t> nummers;
  std::vector<bool> naam_kop;
  std::vector<std::optional<std::int32_t>> niveaus, basisnummers;
  std::unordered_map<std::int32_t, std::size_t> plek;
  // Only the group itself is made valid text.
  const std::string tekst = utf8::herstel(groep);
  std::string_view blad = tekst;
  // Entries that end at the same ";" share their name (the part after the
  // last backslash before it), so a stylesheet of many entries and one far
  // ";" is looked at once, not once per entry. An entry's control words are
  // sought only up to the next entry.
  std::size_t pos = 0, puntkomma = 0, vorige_puntkomma = std::string_view::npos;
  bool vorige_kop = false;
  while ((pos = blad.find("{\\s", pos)) != std::string_view::npos) {
    std::size_t cijfers = pos + 3, j = cijfers;
    pos = cijfers;
    while (j < blad.size() && is_cijfer(blad[j])) ++j;
    auto nummer = lees_i32(blad.substr(cijfers, j - cijfers));
    if (!nummer) continue;
    if (vorige_puntkomma == std::string_view::npos || puntkomma < j) puntkomma = blad.find(';', j);
    if (puntkomma == std::string_view::npos) break;
    if (puntkomma != vorige_puntkomma) {
      std::string_view ingang = blad.substr(cijfers - 3, puntkomma - (cijfers - 3));
      auto streep = ingang.rfind('\\');
      std::string_view naam = streep == std::string_view::npos ? ingang : ingang.substr(streep + 1);
      auto spatie = naam.find(' ');
      naam = spatie == std::string_view::npos ? std::string_view{} : naam.substr(spatie + 1);
      while (!naam.empty() && naam.front() == '}') naam.remove_prefix(1);
      vorige_kop = kopstijl(unicode::kleine_letters(utf8::knip(naam)));
      vorige_puntkomma = puntkomma;
    }
    const std::size_t volgende = blad.find("{\\s", j);
    const std::string_view eigen = blad.substr(j, std::min(puntkomma, volgende) - j);
    auto [p, nieuw] = plek.try_emplace(*nummer, nummers.size());
    if (nieuw) {
      nummers.push_back(*nummer);
      naam_kop.push_back(false);
      niveaus.emplace_back();
      basisnummers.emplace_back();
    }
    naam_kop[p->second] = vorige_kop;
    niveaus[p->second] = laatste_parameter(eigen, "\\outlinelevel");
    basisnummers[p->second] = laatste_parameter(eigen, "\\sbasedon");
  }
  std::vector<std::optional<std::size_t>> basis(nummers.size());
  for (std::size_t i = 0; i < nummers.size(); ++i) {
    if (!basisnummers[i]) continue;
    if (auto b = plek.find(*basisnummers[i]); b != plek.end()) basis[i] = b->second;
  }
  const auto geerfd = geerfde_niveaus(niveaus, basis);
  std::vector<std::int32_t> uit;
  for (std::size_t i = 0; i < nummers.size(); ++i)
    if (geerfd[i] ? is_kopniveau(*geerfd[i]) : naam_kop[i]) uit.push_back(nummers[i]);
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The control words the reader acts on.
enum class Woord : std::uint8_t {
  Onbekend, Overslaan, U, Uc, S, Pard, Outlinelevel, Lijstnummer, Alinea, Line, Tab, Cell, Row,
  Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote, Rdblquote, Bin
};

struct Woordingang {
  std::string_view naam;
  Woord woord;
};

// Shorter words first, then in byte order: the words of one length lie
// together, and a word is compared only with those of its own length.
constexpr bool eerder(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

constexpr Woordingang WOORDEN[] = {
    {"s", Woord::S},
    {"u", Woord::U},
    {"uc", Woord::Uc},
    {"bin", Woord::Bin},
    {"par", Woord::Alinea},
    {"row", Woord::Row},
    {"tab", Woord::Tab},
    {"cell", Woord::Cell},
    {"info", Woord::Overslaan},
    {"line", Woord::Line},
    {"page", Woord::Alinea},
    {"pard", Woord::Pard},
    {"pict", Woord::Overslaan},
    {"sect", Woord::Alinea},
    {"bullet", Woord::Bullet},
    {"emdash", Woord::Emdash},
    {"endash", Woord::Endash},
    {"footer", Woord::Overslaan},
    {"header", Woord::Overslaan},
    {"lquote", Woord::Lquote},
    {"pntext", Woord::Lijstnummer},
    {"rquote", Woord::Rquote},
    {"fonttbl", Woord::Overslaan},
    {"footerl", Woord::Overslaan},
    {"footerr", Woord::Overslaan},
    {"headerl", Woord::Overslaan},
    {"headerr", Woord::Overslaan},
    {"colortbl", Woord::Overslaan},
    {"listtext", Woord::Lijstnummer},
    {"ldblquote", Woord::Ldblquote},
    {"listtable", Woord::Overslaan},
    {"rdblquote", Woord::Rdblquote},
    {"themedata", Woord::Overslaan},
    {"stylesheet", Woord::Overslaan},
    {"outlinelevel", Woord::Outlinelevel},
    {"listoverridetable", Woord::Overslaan},
};

constexpr bool op_volgorde() {
  for (std::size_t i = 1; i < std::size(WOORDEN); ++i) {
    if (!eerder(WOORDEN[i - 1].naam, WOORDEN[i].naam)) return false;
  }
  return true;
}
static_assert(op_volgorde(), "WOORDEN must be sorted shorter first, then in byte order");

constexpr std::size_t LANGSTE = 17;

// Per length, the range of WOORDEN that holds the words of that length.
struct Reeks {
  std::uint8_t begin = 0, eind = 0;
};
constexpr std::array<Reeks, LANGSTE + 1> PER_LENGTE = [] {
  std::array<Reeks, LANGSTE + 1> r{};
  for (std::size_t i = 0; i < std::size(WOORDEN); ++i) {
    Reeks& x = r[WOORDEN[i].naam.size()];
    if (x.eind == 0) x.begin = static_cast<std::uint8_t>(i);
    x.eind = static_cast<std::uint8_t>(i + 1);
  }
  return r;
}();
static_assert(WOORDEN[std::size(WOORDEN) - 1].naam.size() == LANGSTE);

// Most control words in a file (fonts, sizes, colours) are none of these and
// are turned away by their length or first letter.
Woord zoek_woord(std::string_view w) {
  if (w.empty() || w.size() > LANGSTE) return Woord::Onbekend;
  const Reeks r = PER_LENGTE[w.size()];
  for (std::size_t i = r.begin; i < r.eind; ++i)
    if (WOORDEN[i].naam[0] == w[0] && WOORDEN[i].naam == w) return WOORDEN[i].woord;
  return Woord::Onbekend;
}

struct RtfLezer {
  DocumentBouwer bouwer;
  std::vector<std::int32_t> koppen;
  // Whether koppen holds the stylesheet's headings yet; a style used before
  // that is noted, so the walk can be done again once they are known.
  bool koppen_bekend = false;
  bool stijl_te_vroeg = false;
  std::vector<RtfGroep> stapel{RtfGroep{}};
  std::string buffer;
  // Where the list number of the paragraph lies in the buffer, as [begin,
  // eind): a heading leaves it out, as the other formats' headings carry
  // no number.
  std::size_t nummer_begin = 0, nummer_eind = 0;
  std::uint32_t nog_overslaan = 0;
  // The first half of a character beyond U+FFFF, written as two \u words.
  char32_t hoge_helft = 0;

  void teken(char32_t c) {
    if (stapel.back().overslaan) return;
    if (nog_overslaan > 0) {
      --nog_overslaan;
      return;
    }
    hoge_helft = 0;
    if (c < 0x80) buffer.push_back(static_cast<char>(c));
    else utf8::voeg_toe(buffer, c);
  }

  void einde_alinea() {
    if (stapel.back().kop) {
      if (nummer_begin < nummer_eind && nummer_eind <= buffer.size())
        buffer.erase(nummer_begin, nummer_eind - nummer_begin);
      // A heading is one line: a line break in it reads as a space.
      voeg_kop_toe(bouwer, utf8::knip(utf8::vervang_alle(buffer, "\r\n", " ")));
    } else {
      voeg_alinea_toe(bouwer, buffer);
    }
    buffer.clear();
    nummer_begin = nummer_eind = 0;
  }

  void woord(Woord w, std::optional<std::int32_t> param) {
    auto& groep = stapel.back();
    if (w == Woord::Overslaan) {
      groep.overslaan = true;
      return;
    }
    if (groep.overslaan) return;
    switch (w) {
      case Woord::U:
        if (param) {
          std::int64_t v = *param;
          if (v < 0) v += 65536;
          if (v >= 0xD800 && v <= 0xDBFF) {
            hoge_helft = static_cast<char32_t>(v);
          } else if (v >= 0xDC00 && v <= 0xDFFF) {
            if (hoge_helft != 0) utf8::voeg_toe(buffer, 0x10000 + ((hoge_helft - 0xD800) << 10) + (v - 0xDC00));
            hoge_helft = 0;
          } else if (v >= 0 && v <= 0x10FFFF) {
            utf8::voeg_toe(buffer, static_cast<char32_t>(v));
            hoge_helft = 0;
          }
        } else {
          buffer += '?';
        }
        nog_overslaan = groep.uc;
        break;
      case Woord::Uc:
        groep.uc = !param ? 1 : (*param <= 0 ? 0 : static_cast<std::uint32_t>(*param));
        break;
      case Woord::S:
        if (param && !koppen_bekend) stijl_te_vroeg = true;
        if (param && std::binary_search(koppen.begin(), koppen.end(), *param)) groep.kop = true;
        break;
      case Woord::Pard:
        groep.kop = false;
        break;
      case Woord::Outlinelevel:
        groep.kop = !param || is_kopniveau(*param);
        break;
      case Woord::Lijstnummer:
        if (!groep.lijstnummer) nummer_begin = nummer_eind = buffer.size();
        groep.lijstnummer = true;
        break;
      case Woord::Alinea:
        einde_alinea();
        break;
      case Woord::Line:
        buffer += "\r\n";
        break;
      case Woord::Tab:
        buffer += '\t';
        break;
      case Woord::Cell:
        buffer += CELSCHEIDING;
        break;
      case Woord::Row:
        while (utf8::eindigt_op(buffer, CELSCHEIDING)) buffer.resize(buffer.size() - CELSCHEIDING.size());
        voeg_alinea_toe(bouwer, buffer);
        buffer.clear();
        nummer_begin = nummer_eind = 0;
        break;
      case Woord::Emdash:
        utf8::voeg_toe(buffer, 0x2014);
        break;
      case Woord::Endash:
        utf8::voeg_toe(buffer, 0x2013);
        break;
      case Woord::Bullet:
        utf8::voeg_toe(buffer, 0x2022);
        break;
      case Woord::Lquote:
        utf8::voeg_toe(buffer, 0x2018);
        break;
      case Woord::Rquote:
        utf8::voeg_toe(buffer, 0x2019);
        break;
      case Woord::Ldblquote:
        utf8::voeg_toe(buffer, 0x201C);
        break;
      case Woord::Rdblquote:
        utf8::voeg_toe(buffer, 0x201D);
        break;
      case Woord::Onbekend:
      case Woord::Overslaan:
      case Woord::Bin:
        break;
    }
  }

  // Where the walk stands between two bytes, so the file can be fed in
  // pieces that split a control word, its number or a \'hh anywhere.
  enum class Stand { Tekst, Backslash, Hex, Woord, Min, Getal, Binair, Klaar };
  Stand stand = Stand::Tekst;
  bool na_accolade = false;        // the last byte was an opening brace
  bool backslash_na_accolade = false;
  // The control word: at most this many letters are kept, more match none.
  static constexpr std::size_t MAX_WOORD = 32;
  char woordletters[MAX_WOORD] = {};
  std::size_t woordlengte = 0;
  bool negatief = false, te_groot = false;
  std::int64_t getal = 0;
  int hexcijfers[2] = {-1, -1};
  std::size_t hexgelezen = 0;
  std::uint64_t binair_over = 0;

  std::string_view woord_nu() const {
    return woordlengte > MAX_WOORD ? std::string_view{} : std::string_view(woordletters, woordlengte);
  }

  // The control word is complete; binary data may follow it.
  void woord_af(std::optional<std::int32_t> param) {
    stand = Stand::Tekst;
    const Woord w = zoek_woord(woord_nu());
    if (w == Woord::Bin) {
      if (param && *param > 0) {
        binair_over = static_cast<std::uint64_t>(*param);
        stand = Stand::Binair;
      }
      return;
    }
    woord(w, param);
  }

  std::optional<std::int32_t> param_nu() const {
    if (te_groot) return std::nullopt;
    std::int64_t w = negatief ? -getal : getal;
    if (w > 2147483647LL || w < -2147483648LL) return std::nullopt;
    return static_cast<std::int32_t>(w);
  }

  void hex_af() {
    char32_t t = '?';
    if (hexgelezen == 2 && hexcijfers[0] >= 0 && hexcijfers[1] >= 0)
      t = rtf_teken(static_cast<unsigned>(hexcijfers[0] * 16 + hexcijfers[1]));
    teken(t);
    stand = Stand::Tekst;
  }

  void cijfer(char c) {
    if (te_groot) return;
    getal = getal * 10 + (c - '0');
    if (getal > 2147483648LL) te_groot = true;
  }

  void voer(std::string_view b) {
    const std::size_t n = b.size();
    std::size_t i = 0;
    while (i < n) {
      const char c = b[i];
      switch (stand) {
        case Stand::Klaar:
          return;
        case Stand::Binair: {
          std::size_t over = static_cast<std::size_t>(std::min<std::uint64_t>(binair_over, n - i));
          i += over;
          binair_over -= over;
          if (binair_over == 0) stand = Stand::Tekst;
          na_accolade = false;
          continue;
        }
        case Stand::Tekst: {
          const bool was_accolade = na_accolade;
          na_accolade = false;
          if (gewoon(c)) {
            // A run of plain characters at once: passed over in a group that
            // is skipped, else appended whole after the characters that a
            // \u word still drops.
            const bool overslaan = stapel.back().overslaan;
            std::size_t j = i + 1;
            while (j < n && gewoon(b[j]) && (overslaan || static_cast<unsigned char>(b[j]) < 0x80)) ++j;
            if (!overslaan && static_cast<unsigned char>(c) >= 0x80) {
              teken(static_cast<unsigned char>(c));
              ++i;
              continue;
            }
            if (!overslaan) {
              const std::size_t weg = static_cast<std::size_t>(std::min<std::uint64_t>(nog_overslaan, j - i));
              nog_overslaan -= static_cast<std::uint32_t>(weg);
              if (i + weg < j) {
                hoge_helft = 0;
                buffer.append(b.data() + i + weg, j - i - weg);
              }
            }
            i = j;
            continue;
          }
          if (c == '{') {
            stapel.push_back(stapel.back());
            na_accolade = true;
          } else if (c == '}') {
            const bool nummer = stapel.back().lijstnummer;
            stapel.pop_back();
            if (stapel.empty()) {
              stand = Stand::Klaar;
              return;
            }
            if (nummer && !stapel.back().lijstnummer) nummer_eind = buffer.size();
          } else if (c == '\\') {
            stand = Stand::Backslash;
            backslash_na_accolade = was_accolade;
          } else if (c != '\r' && c != '\n') {
            teken(static_cast<unsigned char>(c));
          }
          ++i;
          continue;
        }
        case Stand::Backslash:
          if (c == '\'') {
            stand = Stand::Hex;
            hexgelezen = 0;
          } else if (is_letter(c)) {
            stand = Stand::Woord;
            woordlengte = 1;
            woordletters[0] = c;
          } else {
            // A control symbol; "{\*" marks a group to pass over.
            if (c == '*' && backslash_na_accolade) stapel.back().overslaan = true;
            if (!stapel.back().overslaan) {
              if (c == '\\' || c == '{' || c == '}') buffer += c;
              else if (c == '~') utf8::voeg_toe(buffer, 0xA0);
            }
            stand = Stand::Tekst;
          }
          ++i;
          continue;
        case Stand::Hex:
          hexcijfers[hexgelezen++] = utf8::hexcijfer(c);
          ++i;
          if (hexgelezen == 2) hex_af();
          continue;
        case Stand::Woord:
          if (is_letter(c)) {
            if (woordlengte < MAX_WOORD) woordletters[woordlengte] = c;
            if (woordlengte <= MAX_WOORD) ++woordlengte;
            ++i;
          } else if (is_cijfer(c) || c == '-') {
            negatief = c == '-';
            te_groot = false;
            getal = 0;
            if (negatief) {
              stand = Stand::Min;
            } else {
              stand = Stand::Getal;
              cijfer(c);
            }
            ++i;
          } else {
            if (c == ' ') ++i;
            woord_af(std::nullopt);
          }
          continue;
        case Stand::Min:
          if (is_cijfer(c)) {
            stand = Stand::Getal;
            cijfer(c);
            ++i;
          } else {
            // A minus without digits is text after the word.
            woord_af(std::nullopt);
            teken('-');
          }
          continue;
        case Stand::Getal:
          if (is_cijfer(c)) {
            cijfer(c);
            ++i;
          } else {
            if (c == ' ') ++i;
            woord_af(param_nu());
          }
          continue;
      }
    }
  }

  // The end of the file: what a cut-off token still gives.
  void einde() {
    switch (stand) {
      case Stand::Hex:
        hex_af();
        break;
      case Stand::Woord:
        woord_af(std::nullopt);
        break;
      case Stand::Min:
        woord_af(std::nullopt);
        teken('-');
        break;
      case Stand::Getal:
        woord_af(param_nu());
        break;
      default:
        break;
    }
    stand = Stand::Klaar;
  }
};

}  // namespace

Resultaat<Document> rtf_uit_stukken(std::uint64_t grootte, const Stuklezer& lees, std::string_view titel,
                                    std::uint64_t stukgrootte) {
  stukgrootte = std::max<std::uint64_t>(stukgrootte, 1);
  auto kop = lees(0, 5);
  if (!kop) return Fout(kop.error());
  if (*kop != "{\\rtf") return Fout(kapot_tekst());
  // One walk, the stylesheet sought in the same pieces: it is usually in the
  // file's head, before any paragraph uses a style.
  StijlbladZoeker zoeker;
  RtfLezer lezer{nieuw_document(titel), {}};
  // The text is never longer than the file: one allocation, not a series of
  // ever larger copies (pages never written to cost nothing).
  lezer.bouwer.tekst.reserve(static_cast<std::size_t>(grootte));
  std::uint64_t pos = 0;
  for (; pos < grootte && lezer.stand != RtfLezer::Stand::Klaar; pos += stukgrootte) {
    auto stuk = lees(pos, stukgrootte);
    if (!stuk) return Fout(stuk.error());
    if (stuk->empty()) {
      pos = grootte;
      break;
    }
    if (!lezer.koppen_bekend) {
      zoeker.voer(*stuk);
      if (zoeker.klaar) {
        lezer.koppen = kopstijlen(zoeker.groep);
        lezer.koppen_bekend = true;
      }
    }
    lezer.voer(*stuk);
  }
  // A style was used before the stylesheet was read, and a stylesheet may
  // follow it: first the whole stylesheet, then the walk once more.
  if (lezer.stijl_te_vroeg && !zoeker.klaar) {
    for (; pos < grootte && !zoeker.klaar; pos += stukgrootte) {
      auto stuk = lees(pos, stukgrootte);
      if (!stuk) return Fout(stuk.error());
      if (stuk->empty()) break;
      zoeker.voer(*stuk);
    }
  }
  if (lezer.stijl_te_vroeg && zoeker.gevonden) {
    lezer = RtfLezer{nieuw_document(titel), kopstijlen(zoeker.groep)};
    lezer.koppen_bekend = true;
    zoeker = {};
    lezer.bouwer.tekst.reserve(static_cast<std::size_t>(grootte));
    for (pos = 0; pos < grootte && lezer.stand != RtfLezer::Stand::Klaar; pos += stukgrootte) {
      auto stuk = lees(pos, stukgrootte);
      if (!stuk) return Fout(stuk.error());
      if (stuk->empty()) break;
      lezer.voer(*stuk);
    }
  }
  lezer.einde();
  voeg_alinea_toe(lezer.bouwer, lezer.buffer);
  return document_klaar(std::move(lezer.bouwer));
}

Resultaat<Document> rtf_uit_bytes(std::string_view bytes, std::string_view titel) {
  // The whole file is one piece.
  Stuklezer lees = [bytes](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
    return bytes.substr(std::min<std::uint64_t>(pos, bytes.size()), n);
  };
  return rtf_uit_stukken(bytes.size(), lees, titel, std::max<std::uint64_t>(bytes.size(), 1));
}

Resultaat<Document> rtf_uit_bestand(const Leesbestand& bestand, std::string_view titel) {
  std::string buffer;
  Stuklezer lees = [&](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
    // One buffer for every piece.
    buffer.clear();
    if (auto r = lees_stuk_erbij(bestand, pos, n, buffer); !r) return Fout(r.error());
    return std::string_view(buffer);
  };
  // Pieces that stay in a few pages of the heap, used again and again.
  return rtf_uit_stukken(bestand.grootte, lees, titel, 32 * 1024);
}
