// Rich Text Format: paragraphs, headings by style or outline level, table
// rows as one line each; nothing of the formatting.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

struct RtfGroep {
  bool overslaan = false;
  std::uint32_t uc = 1;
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

// The numbers of the stylesheet's styles whose names mark headings.
std::vector<std::int32_t> kopstijlen(std::string_view bytes) {
  std::vector<std::int32_t> uit;
  // The braces are ASCII, so the group is found in the bytes as they are;
  // only the group itself is made valid text.
  auto begin = bytes.find("{\\stylesheet");
  if (begin == std::string_view::npos) return uit;
  std::size_t eind = bytes.size();
  long diepte = 0;
  for (std::size_t i = begin; i < bytes.size(); ++i) {
    if (bytes[i] == '{') ++diepte;
    else if (bytes[i] == '}' && --diepte == 0) {
      eind = i + 1;
      break;
    }
  }
  const std::string tekst = utf8::herstel(bytes.substr(begin + 1, eind - begin - 1));
  std::string_view blad = tekst;
  // Entries that end at the same ";" share their name (the part after the
  // last backslash before it), so a stylesheet of many entries and one far
  // ";" is looked at once, not once per entry.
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
    if (vorige_kop) uit.push_back(*nummer);
  }
  return uit;
}

bool markeert_overslaan(std::string_view w) {
  static constexpr std::string_view woorden[] = {"info",    "pict",      "header",    "footer",     "fonttbl",
                                                 "headerl", "headerr",   "footerl",   "footerr",    "colortbl",
                                                 "listtable", "themedata", "stylesheet", "listoverridetable"};
  for (auto x : woorden)
    if (x == w) return true;
  return false;
}

struct RtfLezer {
  DocumentBouwer bouwer;
  std::vector<std::int32_t> koppen;
  std::vector<RtfGroep> stapel{RtfGroep{}};
  std::string buffer;
  bool kop = false;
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
    if (kop) {
      auto t = utf8::knip(buffer);
      if (!t.empty()) voeg_kop_toe(bouwer, t);
    } else {
      voeg_alinea_toe(bouwer, buffer);
    }
    buffer.clear();
  }

  void woord(std::string_view w, std::optional<std::int32_t> param) {
    auto& groep = stapel.back();
    if (markeert_overslaan(w)) {
      groep.overslaan = true;
      return;
    }
    if (groep.overslaan) return;
    if (w == "u") {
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
    } else if (w == "uc") {
      groep.uc = !param ? 1 : (*param <= 0 ? 0 : static_cast<std::uint32_t>(*param));
    } else if (w == "s") {
      if (param && std::find(koppen.begin(), koppen.end(), *param) != koppen.end()) kop = true;
    } else if (w == "pard") {
      kop = false;
    } else if (w == "outlinelevel") {
      kop = true;
    } else if (w == "par" || w == "sect" || w == "page") {
      einde_alinea();
    } else if (w == "line") {
      buffer += "\r\n";
    } else if (w == "tab") {
      buffer += '\t';
    } else if (w == "cell") {
      buffer += CELSCHEIDING;
    } else if (w == "row") {
      while (utf8::eindigt_op(buffer, CELSCHEIDING)) buffer.resize(buffer.size() - CELSCHEIDING.size());
      voeg_alinea_toe(bouwer, buffer);
      buffer.clear();
    } else if (w == "emdash") {
      utf8::voeg_toe(buffer, 0x2014);
    } else if (w == "endash") {
      utf8::voeg_toe(buffer, 0x2013);
    } else if (w == "bullet") {
      utf8::voeg_toe(buffer, 0x2022);
    } else if (w == "lquote") {
      utf8::voeg_toe(buffer, 0x2018);
    } else if (w == "rquote") {
      utf8::voeg_toe(buffer, 0x2019);
    } else if (w == "ldblquote") {
      utf8::voeg_toe(buffer, 0x201C);
    } else if (w == "rdblquote") {
      utf8::voeg_toe(buffer, 0x201D);
    }
  }

  void loop(std::string_view b) {
    const std::size_t n = b.size();
    std::size_t i = 0;
    while (i < n) {
      char c = b[i];
      if (c == '{') {
        RtfGroep nieuw = stapel.back();
        if (b.substr(i + 1, 2) == "\\*") nieuw.overslaan = true;
        stapel.push_back(nieuw);
        ++i;
      } else if (c == '}') {
        stapel.pop_back();
        if (stapel.empty()) return;
        ++i;
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else if (c == '\\') {
        if (i + 1 >= n) return;
        char d = b[i + 1];
        if (d == '\'') {
          char32_t t = '?';
          if (i + 3 < n) {
            int h = utf8::hexcijfer(b[i + 2]), l = utf8::hexcijfer(b[i + 3]);
            if (h >= 0 && l >= 0) t = rtf_teken(static_cast<unsigned>(h * 16 + l));
          }
          teken(t);
          i += 4;
        } else if (is_letter(d)) {
          std::size_t j = i + 1;
          while (j < n && is_letter(b[j])) ++j;
          std::string_view w = b.substr(i + 1, j - i - 1);
          std::optional<std::int32_t> param;
          std::size_t p = j;
          if (p < n && (is_cijfer(b[p]) || (b[p] == '-' && p + 1 < n && is_cijfer(b[p + 1])))) {
            std::size_t q = p + 1;
            while (q < n && is_cijfer(b[q])) ++q;
            param = lees_i32(b.substr(p, q - p));
            j = q;
          }
          if (j < n && b[j] == ' ') ++j;
          if (w == "bin") {
            // Binary data of the given length follows: never text.
            i = param && *param > 0 ? j + std::min<std::size_t>(n - j, static_cast<std::size_t>(*param)) : j;
            continue;
          }
          woord(w, param);
          i = j;
        } else {
          if (!stapel.back().overslaan) {
            if (d == '\\' || d == '{' || d == '}') buffer += d;
            else if (d == '~') buffer += ' ';
          }
          i += 2;
        }
      } else {
        teken(static_cast<unsigned char>(c));
        ++i;
      }
    }
  }
};

}  // namespace

Resultaat<Document> rtf_uit_bytes(std::string_view bytes, std::string_view titel) {
  if (bytes.size() < 5 || !bytes.starts_with("{\\rtf")) return Fout(kapot_tekst());
  RtfLezer lezer{nieuw_document(titel), kopstijlen(bytes)};
  // The text is never longer than the file: one allocation, not a series of
  // ever larger copies.
  lezer.bouwer.tekst.reserve(bytes.size());
  lezer.loop(bytes);
  voeg_alinea_toe(lezer.bouwer, lezer.buffer);
  return document_klaar(std::move(lezer.bouwer));
}
