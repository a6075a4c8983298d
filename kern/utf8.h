#pragma once
// UTF-8 and UTF-16 text: decoding, conversion, validation and trimming.
// Program texts are UTF-8 in std::string; UTF-16 is used at the Windows seam
// and for edit-control offsets.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t VERVANGTEKEN = 0xFFFD;

// Decodes the character at pos and moves pos past it. An invalid sequence
// gives U+FFFD and moves past its maximal valid prefix (at least one byte).
char32_t volgende(std::string_view s, std::size_t& pos);
// Whether the eight bytes from pos on (s must hold them) are all ASCII, as
// one word: the step of the loops that pass over plain text eight bytes at
// a time.
inline bool acht_ascii(std::string_view s, std::size_t pos) {
  std::uint64_t acht;
  std::memcpy(&acht, s.data() + pos, 8);
  return !(acht & 0x8080808080808080u);
}
// Appends the UTF-8 form of c (a surrogate or value above U+10FFFF gives U+FFFD).
void voeg_toe(std::string& s, char32_t c);

bool is_geldig(std::string_view bytes);
// The bytes with every invalid sequence replaced by U+FFFD.
std::string herstel(std::string_view bytes);

std::u16string naar_utf16(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string uit_utf16(std::u16string_view s);
// Number of UTF-16 code units of the text.
std::size_t utf16_lengte(std::string_view s);
// Number of characters (code points).
std::size_t aantal_tekens(std::string_view s);

// Trimming of Unicode white space.
std::string_view knip(std::string_view s);
std::string_view knip_begin(std::string_view s);
std::string_view knip_eind(std::string_view s);

// Takes the first line off `tekst` and gives it without its end ("\n" or
// "\r\n"); the last line may lack an end.
std::string_view neem_regel(std::string_view& tekst);

bool begint_met(std::string_view s, std::string_view begin);
bool eindigt_op(std::string_view s, std::string_view eind);
// Replaces every occurrence of wat in s by door.
std::string vervang_alle(std::string_view s, std::string_view wat, std::string_view door);
// Lower-cases ASCII letters only.
std::string ascii_klein(std::string_view s);
// Percent-encoding of the bytes for links and request paths: A-Z a-z 0-9
// - . _ ~ stay, every other byte becomes %XX (upper-case hexadecimal).
std::string procent_codeer(std::string_view s);
// The value of a hexadecimal digit (either case), -1 for any other byte.
int hexcijfer(char c);

}  // namespace utf8
