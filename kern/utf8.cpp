/*
 * Decodes, repairs, converts and trims UTF-8 text. Functions that walk UTF-8 by character share
 * one decoder, volgende, which moves a position forward by at least one byte per call, so their
 * loops end on any input. Invalid bytes come out as U+FFFD instead of stopping the walk, and
 * voeg_toe is the matching encoder. The trimming and line functions return views into the caller's
 * text, which must outlive them.
 */
#include "kern/utf8.h"

#include "kern/unicode.h"

namespace utf8 {

// pos must lie inside s: the first byte is read without a bounds check. Example: E2 82 AC starts
// with 0x02, becomes 0x82 after the second byte and 0x20AC after the third.
char32_t volgende(std::string_view s, std::size_t& pos) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int lengte;
  char32_t waarde;
  // Bounds for the second byte only. Some lead bytes narrow them: E0 and F0 to exclude overlong
  // forms, ED to exclude surrogates, F4 to stay at or below U+10FFFF.
  unsigned char laag = 0x80, hoog = 0xBF;
  // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the invalid
  // branch, as do stray continuation bytes and F5 and up.
  if (c >= 0xC2 && c <= 0xDF) lengte = 2, waarde = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) {
    lengte = 3, waarde = c & 0x0F;
    if (c == 0xE0) laag = 0xA0;
    if (c == 0xED) hoog = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    lengte = 4, waarde = c & 0x07;
    if (c == 0xF0) laag = 0x90;
    if (c == 0xF4) hoog = 0x8F;
  } else {
    ++pos;
    return VERVANGTEKEN;
  }
  std::size_t i = pos + 1;
  for (int n = 1; n < lengte; ++n, ++i) {
    if (i >= s.size()) {
      pos = i;
      return VERVANGTEKEN;
    }
    unsigned char v = b(i);
    unsigned char l = n == 1 ? laag : 0x80, h = n == 1 ? hoog : 0xBF;
    if (v < l || v > h) {
      // The offending byte is not consumed, as it may start a character itself: E2 41 gives U+FFFD
      // and then "A".
      pos = i;
      return VERVANGTEKEN;
    }
    waarde = (waarde << 6) | (v & 0x3F);
  }
  pos = i;
  return waarde;
}

// Replacing unencodable values first keeps the output valid UTF-8. The branches then pick one to
// four bytes by size: U+20AC gives E2 82 AC.
void voeg_toe(std::string& s, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = VERVANGTEKEN;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// U+FFFD from the decoder is ambiguous: it marks an error or stands in the text itself. Length
// alone can't tell them apart, since the truncated F0 9F 98 also consumes three bytes; hence the
// comparison of the bytes.
bool is_geldig(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t begin = pos;
    if (volgende(s, pos) == VERVANGTEKEN) {
      // A real U+FFFD in the text is three valid bytes.
      if (pos - begin != 3 || s.substr(begin, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

std::string herstel(std::string_view s) {
  std::string uit;
  // Only a first estimate: a single invalid byte grows into the three bytes of U+FFFD.
  uit.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) voeg_toe(uit, volgende(s, pos));
  return uit;
}

std::u16string naar_utf16(std::string_view s) {
  std::u16string uit;
  uit.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    char32_t c = volgende(s, pos);
    if (c >= 0x10000) {
      // Above U+FFFF a surrogate pair is needed. U+1F600 leaves 0xF600, whose upper ten bits give
      // D83D and lower ten DE00.
      c -= 0x10000;
      uit.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      uit.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      uit.push_back(static_cast<char16_t>(c));
    }
  }
  return uit;
}

std::string uit_utf16(std::u16string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate is joined only with a low one directly after it; the size test comes before
    // the read of s[i + 1].
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    voeg_toe(uit, c);  // a lone surrogate becomes U+FFFD
  }
  return uit;
}

// Counts what naar_utf16 would produce, without building it; the two must stay in step for offsets
// to match.
std::size_t utf16_lengte(std::string_view s) {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) n += volgende(s, pos) >= 0x10000 ? 2 : 1;
  return n;
}

std::size_t aantal_tekens(std::string_view s) {
  std::size_t n = 0, pos = 0;
  while (pos < s.size()) volgende(s, pos), ++n;
  return n;
}

std::string_view knip_begin(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Decodes with a copy of the position, so that the first character that isn't white space
    // stays in the result.
    std::size_t p = pos;
    if (!unicode::is_witruimte(volgende(s, p))) break;
    pos = p;
  }
  return s.substr(pos);
}

// An empty remainder means the text is used up, so "a\n" yields one line, not a second empty one.
// A "\r" is dropped only before a "\n"; at the end of an unfinished last line it stays.
std::string_view neem_regel(std::string_view& tekst) {
  const std::size_t eind = tekst.find('\n');
  std::string_view regel = tekst.substr(0, eind);
  tekst = eind == std::string_view::npos ? std::string_view() : tekst.substr(eind + 1);
  if (eind != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
  return regel;
}

std::string_view knip_eind(std::string_view s) {
  // From the end backwards, never through the whole text: an ASCII byte is a
  // character of its own, and a run of other bytes after one is decoded
  // forwards from it, as a walk from the start would decode it.
  std::size_t eind = s.size();
  while (eind > 0) {
    const unsigned char b = static_cast<unsigned char>(s[eind - 1]);
    if (b < 0x80) {
      if (!unicode::is_witruimte(b)) break;
      --eind;
      continue;
    }
    std::size_t begin = eind;
    while (begin > 0 && static_cast<unsigned char>(s[begin - 1]) >= 0x80) --begin;
    std::size_t laatste = begin;
    // volgende sees all of s but can't run past eind: a byte there is ASCII, which ends an
    // unfinished sequence. laatste ends up just behind the last character that isn't white space.
    for (std::size_t pos = begin; pos < eind;) {
      char32_t c = volgende(s, pos);
      if (!unicode::is_witruimte(c)) laatste = pos;
    }
    if (laatste > begin) return s.substr(0, laatste);
    // The whole run was white space, so trimming goes on with the ASCII byte before it.
    eind = begin;
  }
  return s.substr(0, eind);
}

std::string_view knip(std::string_view s) { return knip_eind(knip_begin(s)); }

bool begint_met(std::string_view s, std::string_view begin) { return s.substr(0, begin.size()) == begin; }
bool eindigt_op(std::string_view s, std::string_view eind) {
  // The size test must come first, or the unsigned subtraction would wrap.
  return s.size() >= eind.size() && s.substr(s.size() - eind.size()) == eind;
}

std::string vervang_alle(std::string_view s, std::string_view wat, std::string_view door) {
  // An empty wat is found at every position without moving pos on, so the loop would never end.
  if (wat.empty()) return std::string(s);
  std::string uit;
  std::size_t pos = 0;
  // The search resumes behind each match in s, so inserted text is not searched again and matches
  // don't overlap: "aa" to "b" turns "aaa" into "ba".
  for (std::size_t p; (p = s.find(wat, pos)) != std::string_view::npos; pos = p + wat.size()) {
    uit.append(s.substr(pos, p - pos));
    uit.append(door);
  }
  uit.append(s.substr(pos));
  return uit;
}

std::string ascii_klein(std::string_view s) {
  std::string uit(s);
  for (char& c : uit)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return uit;
}

int hexcijfer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string procent_codeer(std::string_view s) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string uit;
  uit.reserve(s.size());
  // Unsigned, because c >> 4 indexes HEX: byte C3 gives 12 and 3, written as %C3.
  for (unsigned char c : s) {
    const bool blijft = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == '_' || c == '~';
    if (blijft) {
      uit += static_cast<char>(c);
    } else {
      uit += '%';
      uit += HEX[c >> 4];
      uit += HEX[c & 15];
    }
  }
  return uit;
}

}  // namespace utf8
