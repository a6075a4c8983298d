#pragma once
// Text as a sequence of characters (UTF-32) and as words. The finders of
// letters count characters, not bytes, and compare keywords with the text
// lower-cased by full Unicode case mapping; every reader that splits a text
// into words does it here. UTF-8 bytes, UTF-16 and trimming are in utf8.h,
// the properties of characters in unicode.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tekens {

// Invalid bytes become U+FFFD.
std::u32string uit_utf8(std::string_view utf8);
std::string naar_utf8(std::u32string_view tekens);

// Full lower-casing (one character may become several).
std::u32string klein(std::u32string_view s);

// The lower-cased text with, for every character of it, the position of the
// character of the original that it came from: positions found in the
// lower-cased text are carried back per character, never by byte offset.
// While every character lowers to exactly one, position i came from i and
// herkomst stays empty; the first character that lowers to several fills it
// for the whole text. Only the first 2^32 - 1 characters of the original are
// lowered (a document's text is far shorter).
struct KleineTekst {
  std::u32string tekst;
  std::vector<std::uint32_t> herkomst;
  std::size_t herkomst_van(std::size_t i) const { return herkomst.empty() ? i : herkomst[i]; }
  // The position in the original just after lower-cased position eind
  // (exclusive end of a match); a match that ends inside the expansion of
  // one character ends after that character.
  std::size_t origineel_na(std::size_t eind, std::size_t origineel_lengte) const;
};
KleineTekst klein_met_herkomst(std::u32string_view s);

inline bool is_cijfer(char32_t c) { return c >= '0' && c <= '9'; }  // ASCII 0-9
bool is_ascii_letter(char32_t c);   // A-Z, a-z
bool is_alfanumeriek(char32_t c);   // ASCII letter or digit, Alphabetic or Numeric
bool is_witruimte(char32_t c);      // White_Space

// --- Words: the pieces of a text between runs of white space (White_Space);
// never an empty one.
std::vector<std::u32string_view> woorden(std::u32string_view s);
// The words of UTF-8 text as they stand in it (invalid bytes included).
std::vector<std::string_view> woorden(std::string_view utf8);
// The same words as valid UTF-8: every invalid sequence becomes U+FFFD, as
// utf8::herstel does.
std::vector<std::string> herstelde_woorden(std::string_view utf8);
// The words joined by single spaces.
std::string woorden_samen(std::string_view utf8);

std::u32string_view knip(std::u32string_view s);
bool bevat(std::u32string_view hooiberg, std::u32string_view naald);
bool begint_met(std::u32string_view s, std::u32string_view begin);

}  // namespace tekens
