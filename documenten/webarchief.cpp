// Web archives (.mht, .mhtml): a MIME message whose HTML part is the page.
// The headers are unfolded, the parts of a multipart body split at their
// boundary, the page's part decoded (quoted-printable or base64) and its
// character set turned into UTF-8; the page then goes to the HTML reader.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "kern/binair.h"
#include "kern/utf8.h"

namespace {

struct Kop {
  std::string naam;  // lower case
  std::string waarde;
};

struct Deel {
  std::vector<Kop> koppen;
  std::string_view inhoud;
};

std::string klein(std::string_view s) { return utf8::ascii_klein(s); }

std::string_view knip_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The headers up to the first empty line and the body after it. Lines end in
// CR LF or LF; a line that starts with white space continues the one before.
Deel splits_deel(std::string_view s) {
  Deel d;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t lf = s.find('\n', pos);
    std::size_t eind = lf == std::string_view::npos ? s.size() : lf;
    std::string_view regel = s.substr(pos, eind - pos);
    if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    pos = lf == std::string_view::npos ? s.size() : lf + 1;
    if (regel.empty()) {
      d.inhoud = s.substr(pos);
      return d;
    }
    if ((regel.front() == ' ' || regel.front() == '\t') && !d.koppen.empty()) {
      d.koppen.back().waarde += ' ';
      d.koppen.back().waarde += knip_ascii(regel);
      continue;
    }
    auto dubbelepunt = regel.find(':');
    if (dubbelepunt == std::string_view::npos) {
      // No header at all: the whole part is its body.
      if (d.koppen.empty()) {
        d.inhoud = s;
        return d;
      }
      continue;
    }
    d.koppen.push_back(Kop{klein(knip_ascii(regel.substr(0, dubbelepunt))),
                           std::string(knip_ascii(regel.substr(dubbelepunt + 1)))});
  }
  d.inhoud = {};
  return d;
}

std::string kop(const Deel& d, std::string_view naam) {
  for (const auto& k : d.koppen)
    if (k.naam == naam) return k.waarde;
  return {};
}

// A header value "type/subtype; name=value; name="value"": the lower-case
// type, and a parameter by its name.
std::string soort(std::string_view waarde) {
  auto puntkomma = waarde.find(';');
  return klein(knip_ascii(waarde.substr(0, puntkomma)));
}

std::string parameter(std::string_view waarde, std::string_view naam) {
  std::size_t pos = waarde.find(';');
  while (pos != std::string_view::npos && pos < waarde.size()) {
    ++pos;
    auto is = waarde.find('=', pos);
    if (is == std::string_view::npos) return {};
    std::string sleutel = klein(knip_ascii(waarde.substr(pos, is - pos)));
    std::size_t begin = is + 1;
    while (begin < waarde.size() && (waarde[begin] == ' ' || waarde[begin] == '\t')) ++begin;
    std::string w;
    std::size_t volgende;
    if (begin < waarde.size() && waarde[begin] == '"') {
      std::size_t i = begin + 1;
      while (i < waarde.size() && waarde[i] != '"') {
        if (waarde[i] == '\\' && i + 1 < waarde.size()) ++i;
        w += waarde[i];
        ++i;
      }
      volgende = waarde.find(';', i);
    } else {
      volgende = waarde.find(';', begin);
      w = std::string(knip_ascii(waarde.substr(begin, volgende == std::string_view::npos ? waarde.npos : volgende - begin)));
    }
    if (sleutel == naam) return w;
    pos = volgende;
  }
  return {};
}

// The parts of a multipart body: between "--boundary" lines, up to
// "--boundary--" (or the end).
std::vector<std::string_view> delen(std::string_view inhoud, std::string_view grens) {
  std::vector<std::string_view> uit;
  const std::string scheiding = "--" + std::string(grens);
  std::size_t pos = 0;
  std::optional<std::size_t> begin;
  while (pos < inhoud.size()) {
    std::size_t lf = inhoud.find('\n', pos);
    std::size_t eind = lf == std::string_view::npos ? inhoud.size() : lf;
    std::string_view regel = inhoud.substr(pos, eind - pos);
    std::size_t volgende = lf == std::string_view::npos ? inhoud.size() : lf + 1;
    if (regel.starts_with(scheiding)) {
      auto rest = knip_ascii(regel.substr(scheiding.size()));
      if (rest.empty() || rest == "--") {
        if (begin) {
          // The line break before the boundary belongs to it.
          std::size_t t = pos;
          if (t > *begin && inhoud[t - 1] == '\n') --t;
          if (t > *begin && inhoud[t - 1] == '\r') --t;
          uit.push_back(inhoud.substr(*begin, t - *begin));
        }
        if (rest == "--") return uit;
        begin = volgende;
      }
    }
    pos = volgende;
  }
  if (begin) uit.push_back(inhoud.substr(*begin));
  return uit;
}

std::string quoted_printable(std::string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '=') {
      uit += s[i];
      continue;
    }
    // A soft line break: "=" with only white space before the line's end.
    std::size_t j = i + 1;
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
    if (j < s.size() && (s[j] == '\r' || s[j] == '\n')) {
      if (s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ++j;
      i = j;
      continue;
    }
    if (j == s.size()) break;
    if (i + 2 < s.size()) {
      int h = utf8::hexcijfer(s[i + 1]), l = utf8::hexcijfer(s[i + 2]);
      if (h >= 0 && l >= 0) {
        uit += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    uit += '=';
  }
  return uit;
}

std::string base64(std::string_view s) {
  std::string uit;
  uit.reserve(s.size() / 4 * 3);
  std::uint32_t bits = 0;
  int aantal = 0;
  for (char c : s) {
    int w;
    if (c >= 'A' && c <= 'Z') w = c - 'A';
    else if (c >= 'a' && c <= 'z') w = c - 'a' + 26;
    else if (c >= '0' && c <= '9') w = c - '0' + 52;
    else if (c == '+' || c == '-') w = 62;
    else if (c == '/' || c == '_') w = 63;
    else if (c == '=') break;
    else continue;
    bits = (bits << 6) | static_cast<std::uint32_t>(w);
    aantal += 6;
    if (aantal >= 8) {
      aantal -= 8;
      uit += static_cast<char>((bits >> aantal) & 0xFF);
    }
  }
  return uit;
}

char32_t windows1252(unsigned char b) {
  static constexpr std::array<char16_t, 32> hoog = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return b >= 0x80 && b < 0xA0 ? hoog[b - 0x80] : b;
}

// The bytes of the part in its character set as UTF-8; an unknown or missing
// set is guessed as for a plain text file.
std::string naar_utf8(std::string bytes, std::string_view tekenset) {
  const std::string set = klein(tekenset);
  if (set == "utf-8" || set == "utf8") return utf8::herstel(bytes);
  if (set == "iso-8859-1" || set == "latin1" || set == "iso-8859-15" || set == "windows-1252" ||
      set == "cp1252" || set == "us-ascii") {
    std::string uit;
    uit.reserve(bytes.size() + bytes.size() / 4);
    const bool win = set != "iso-8859-1" && set != "latin1";
    for (unsigned char b : bytes) utf8::voeg_toe(uit, win ? windows1252(b) : char32_t{b});
    return uit;
  }
  if (set == "utf-16le" || set == "utf-16be") {
    std::u16string eenheden;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      eenheden.push_back(static_cast<char16_t>(set == "utf-16le" ? a | (b << 8) : (a << 8) | b));
    }
    return utf8::uit_utf16(eenheden);
  }
  return neem_als_tekst(std::move(bytes));
}

std::string decodeer(const Deel& d) {
  const std::string codering = klein(kop(d, "content-transfer-encoding"));
  std::string bytes = codering == "quoted-printable" ? quoted_printable(d.inhoud)
                      : codering == "base64"         ? base64(d.inhoud)
                                                     : std::string(d.inhoud);
  return naar_utf8(std::move(bytes), parameter(kop(d, "content-type"), "charset"));
}

std::string zonder_haken(std::string_view id) {
  id = knip_ascii(id);
  if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
  return std::string(id);
}

// The page of a part: the part itself when it is HTML, the start part of a
// multipart/related (or its first HTML part), the last HTML alternative of a
// multipart/alternative, nested at most a few levels.
std::optional<std::string> pagina(const Deel& d, int diepte) {
  const std::string type = kop(d, "content-type");
  const std::string s = soort(type);
  if (s.empty() || s == "text/html" || s == "application/xhtml+xml") return decodeer(d);
  if (!s.starts_with("multipart/") || diepte >= 8) return std::nullopt;
  const std::string grens = parameter(type, "boundary");
  if (grens.empty()) return std::nullopt;
  std::vector<Deel> onderdelen;
  for (auto stuk : delen(d.inhoud, grens)) onderdelen.push_back(splits_deel(stuk));
  // Each part is looked into once at most, so nesting never multiplies the
  // work.
  const std::string start = zonder_haken(parameter(type, "start"));
  std::size_t startdeel = onderdelen.size();
  if (!start.empty())
    for (std::size_t i = 0; i < onderdelen.size() && startdeel == onderdelen.size(); ++i)
      if (zonder_haken(kop(onderdelen[i], "content-id")) == start) {
        startdeel = i;
        if (auto p = pagina(onderdelen[i], diepte + 1)) return p;
      }
  std::optional<std::string> gevonden;
  for (std::size_t i = 0; i < onderdelen.size(); ++i) {
    if (i == startdeel) continue;
    const auto& o = onderdelen[i];
    const std::string os = soort(kop(o, "content-type"));
    if (os != "text/html" && os != "application/xhtml+xml" && !os.starts_with("multipart/")) continue;
    if (auto p = pagina(o, diepte + 1)) {
      gevonden = std::move(p);
      if (s != "multipart/alternative") break;
    }
  }
  return gevonden;
}

}  // namespace

std::optional<std::string> webarchief_pagina(std::string_view bytes) {
  bytes = knip_ascii(binair::zonder_bom(bytes));
  return pagina(splits_deel(bytes), 0);
}

Resultaat<Document> webarchief_uit_bytes(std::string bytes, std::string_view titel) {
  auto html = webarchief_pagina(bytes);
  if (!html) return Fout(kapot_tekst());
  auto bouwer = nieuw_document(titel);
  html_naar_tekst(bouwer, *html);
  return document_klaar(std::move(bouwer));
}
