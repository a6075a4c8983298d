#include "kern/tekens.h"

#include "kern/unicode.h"
#include "kern/utf8.h"

namespace tekens {

std::u32string uit_utf8(std::string_view utf8) {
  std::u32string uit;
  uit.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) uit.push_back(utf8::volgende(utf8, pos));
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
void voeg_klein_toe(std::u32string& uit, char32_t c) {
  if (c < 0x80) {
    uit.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return;
  }
  std::string een;
  utf8::voeg_toe(een, c);
  std::string laag = unicode::kleine_letters(een);
  for (std::size_t pos = 0; pos < laag.size();) uit.push_back(utf8::volgende(laag, pos));
}

}  // namespace

std::u32string klein(std::u32string_view s) {
  std::u32string uit;
  uit.reserve(s.size());
  for (char32_t c : s) voeg_klein_toe(uit, c);
  return uit;
}

KleineTekst klein_met_herkomst(std::u32string_view s) {
  KleineTekst k;
  k.tekst.reserve(s.size());
  k.herkomst.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 0x80) {
      k.tekst.push_back(s[i] >= 'A' && s[i] <= 'Z' ? s[i] + 32 : s[i]);
      k.herkomst.push_back(i);
      continue;
    }
    voeg_klein_toe(k.tekst, s[i]);
    k.herkomst.resize(k.tekst.size(), i);
  }
  return k;
}

std::size_t KleineTekst::origineel_na(std::size_t eind, std::size_t origineel_lengte) const {
  if (eind == 0) return 0;
  if (eind >= tekst.size()) return origineel_lengte;
  // herkomst[eind - 1] produced the last matched character; the original
  // continues after it.
  return herkomst[eind - 1] + 1;
}

bool is_cijfer(char32_t c) { return c >= '0' && c <= '9'; }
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
