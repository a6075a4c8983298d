#include "kern/tekens.h"

#include <algorithm>
#include <cstdint>

#include "kern/unicode.h"
#include "kern/utf8.h"

namespace tekens {

std::u32string uit_utf8(std::string_view utf8) {
  // Never more characters than bytes; the room is written once, not first
  // cleared (on a long text that clearing cost as much as the decoding).
  std::u32string uit;
  uit.resize_and_overwrite(utf8.size(), [&](char32_t* p, std::size_t) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
      const unsigned char b = static_cast<unsigned char>(utf8[pos]);
      if (b < 0x80) {
        p[n++] = b;
        ++pos;
      } else {
        p[n++] = utf8::volgende(utf8, pos);
      }
    }
    return n;
  });
  return uit;
}

std::string naar_utf8(std::u32string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (char32_t c : s) utf8::voeg_toe(uit, c);
  return uit;
}

namespace {

// Appends the full lower-case mapping of one character.
void voeg_klein_toe_traag(std::u32string& uit, char32_t c) {
  std::string een;
  utf8::voeg_toe(een, c);
  std::string laag = unicode::kleine_letters(een);
  for (std::size_t pos = 0; pos < laag.size();) uit.push_back(utf8::volgende(laag, pos));
}

// The full lower-case mapping of one character beyond ASCII, through a small
// cache per thread: a text repeats the same few (quotes, dashes, accented
// letters), and the mapping goes through the case tables.
struct Onthouden {
  char32_t teken = 0;  // 0: empty (never asked: it is ASCII)
  std::uint8_t lengte = 0;
  char32_t klein[3] = {};
};

std::u32string_view klein_buiten_ascii(char32_t c) {
  thread_local Onthouden cache[256];
  Onthouden& o = cache[(c ^ (c >> 8)) & 0xFF];
  if (o.teken != c) {
    std::u32string laag;
    voeg_klein_toe_traag(laag, c);
    if (laag.size() > 3) {
      // Longer than any mapping in the tables today: kept aside, not cached.
      thread_local std::u32string lang;
      lang = std::move(laag);
      return lang;
    }
    o.teken = c;
    o.lengte = static_cast<std::uint8_t>(laag.size());
    std::copy(laag.begin(), laag.end(), o.klein);
  }
  return std::u32string_view(o.klein, o.lengte);
}

void voeg_klein_toe(std::u32string& uit, char32_t c) {
  if (c < 0x80) {
    uit.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return;
  }
  uit.append(klein_buiten_ascii(c));
}

}  // namespace

std::u32string klein(std::u32string_view s) {
  std::u32string uit;
  uit.reserve(s.size());
  for (char32_t c : s) voeg_klein_toe(uit, c);
  return uit;
}

KleineTekst klein_met_herkomst(std::u32string_view s) {
  s = s.substr(0, std::min<std::size_t>(s.size(), UINT32_MAX));
  KleineTekst k;
  // One character to one: written in place, no positions kept.
  k.tekst.resize(s.size());
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c < 0x80) {
      k.tekst[i] = c >= 'A' && c <= 'Z' ? c + 32 : c;
      continue;
    }
    const std::u32string_view laag = klein_buiten_ascii(c);
    if (laag.size() != 1) break;
    k.tekst[i] = laag[0];
  }
  if (i == s.size()) return k;
  // From here on a character may lower to several.
  k.tekst.resize(i);
  k.herkomst.reserve(s.size() + 16);
  for (std::uint32_t j = 0; j < i; ++j) k.herkomst.push_back(j);
  for (; i < s.size(); ++i) {
    voeg_klein_toe(k.tekst, s[i]);
    k.herkomst.resize(k.tekst.size(), static_cast<std::uint32_t>(i));
  }
  return k;
}

std::size_t KleineTekst::origineel_na(std::size_t eind, std::size_t origineel_lengte) const {
  if (eind == 0) return 0;
  if (eind >= tekst.size()) return origineel_lengte;
  // herkomst[eind - 1] produced the last matched character; the original
  // continues after it.
  return herkomst_van(eind - 1) + 1;
}

bool is_ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_alfanumeriek(char32_t c) {
  if (c < 0x80) return is_cijfer(c) || is_ascii_letter(c);
  return unicode::is_alfanumeriek(c);
}
bool is_witruimte(char32_t c) { return unicode::is_witruimte(c); }

namespace {

// The one splitting loop. lees gives the character at pos and moves pos past
// it; a word is the span of the text between two runs of white space.
template <class Tekst, class Lees>
std::vector<Tekst> splits_in_woorden(Tekst s, Lees lees) {
  std::vector<Tekst> uit;
  std::size_t pos = 0, begin = 0;
  bool in_woord = false;
  while (pos < s.size()) {
    const std::size_t hier = pos;
    if (is_witruimte(lees(s, pos))) {
      if (in_woord) uit.push_back(s.substr(begin, hier - begin));
      in_woord = false;
    } else if (!in_woord) {
      in_woord = true;
      begin = hier;
    }
  }
  if (in_woord) uit.push_back(s.substr(begin));
  return uit;
}

}  // namespace

std::vector<std::u32string_view> woorden(std::u32string_view s) {
  return splits_in_woorden(s, [](std::u32string_view t, std::size_t& pos) { return t[pos++]; });
}

std::vector<std::string_view> woorden(std::string_view utf8) {
  return splits_in_woorden(utf8, [](std::string_view t, std::size_t& pos) { return utf8::volgende(t, pos); });
}

std::vector<std::string> herstelde_woorden(std::string_view utf8) {
  std::vector<std::string> uit;
  for (std::string_view w : woorden(utf8)) uit.push_back(utf8::herstel(w));
  return uit;
}

std::string woorden_samen(std::string_view utf8) {
  std::string uit;
  for (std::string_view w : woorden(utf8)) {
    if (!uit.empty()) uit += ' ';
    uit.append(w);
  }
  return uit;
}

std::u32string_view knip(std::u32string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_witruimte(s[b])) ++b;
  while (e > b && is_witruimte(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool bevat(std::u32string_view hooiberg, std::u32string_view naald) {
  return hooiberg.find(naald) != std::u32string_view::npos;
}
bool begint_met(std::u32string_view s, std::u32string_view begin) { return s.substr(0, begin.size()) == begin; }

}  // namespace tekens
