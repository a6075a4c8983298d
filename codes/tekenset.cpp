/*
 * Turns the raw bytes of a code into UTF-8 by ECI number. eci_naar_utf8 converts the Latin-1,
 * Unicode and ASCII numbers itself and looks up the others in one table, whose row gives
 * platform_naar_utf8 its code page and its iconv name. eci_bekend repeats the case labels of that
 * switch, so a number added to one has to be added to the other. Bytes that break their set's
 * rules give nullopt, not a replacement character; raad_naar_utf8, which has no declared set,
 * gives a text for any input.
 */
#include "codes/tekenset.h"

#include <cstdint>

#include "kern/utf8.h"

namespace {

struct Set {
  int eci;
  unsigned codetabel;  // Windows code page
  const char* iconv;   // the same table under iconv
};

// Sets both builds convert the same way.
constexpr Set PLATFORMSETS[] = {
    {0, 437, "CP437"},         {2, 437, "CP437"},         {4, 28592, "ISO-8859-2"},  {5, 28593, "ISO-8859-3"},
    {6, 28594, "ISO-8859-4"},  {7, 28595, "ISO-8859-5"},  {8, 28596, "ISO-8859-6"},  {9, 28597, "ISO-8859-7"},
    {10, 28598, "ISO-8859-8"}, {11, 28599, "ISO-8859-9"}, {15, 28603, "ISO-8859-13"}, {17, 28605, "ISO-8859-15"},
    {20, 932, "CP932"},        {21, 1250, "CP1250"},      {22, 1251, "CP1251"},      {23, 1252, "CP1252"},
    {24, 1256, "CP1256"},      {28, 950, "CP950"},        {29, 936, "CP936"},        {30, 949, "CP949"},
    {31, 936, "CP936"},        {32, 54936, "GB18030"},
};

const Set* platformset(int eci) {
  for (const auto& s : PLATFORMSETS)
    if (s.eci == eci) return &s;
  return nullptr;
}

std::string latijn1(std::string_view bytes) {
  std::string uit;
  uit.reserve(bytes.size());
  for (unsigned char c : bytes) utf8::voeg_toe(uit, char32_t(c));
  return uit;
}

bool geldig_teken(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

// UTF-16 in either byte order; unpaired surrogates are invalid.
std::optional<std::string> utf16(std::string_view bytes, bool groot_eerst) {
  if (bytes.size() % 2) return std::nullopt;
  std::string uit;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    auto eenheid = [&](std::size_t j) {
      unsigned a = std::uint8_t(bytes[j]), b = std::uint8_t(bytes[j + 1]);
      return groot_eerst ? (a << 8 | b) : (b << 8 | a);
    };
    char32_t c = eenheid(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The size is even, so i + 3 is the last byte of the low half; a high surrogate at the very
      // end has no partner.
      if (i + 3 >= bytes.size()) return std::nullopt;
      char32_t d = eenheid(i + 2);
      if (d < 0xDC00 || d > 0xDFFF) return std::nullopt;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    utf8::voeg_toe(uit, c);
  }
  return uit;
}

std::optional<std::string> utf32(std::string_view bytes, bool groot_eerst) {
  if (bytes.size() % 4) return std::nullopt;
  std::string uit;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    char32_t c = 0;
    for (int k = 0; k < 4; ++k) {
      unsigned b = std::uint8_t(bytes[i + (groot_eerst ? k : 3 - k)]);
      c = (c << 8) | b;
    }
    if (!geldig_teken(c)) return std::nullopt;
    utf8::voeg_toe(uit, c);
  }
  return uit;
}

}  // namespace

bool eci_bekend(int eci) {
  return eci == 1 || eci == 3 || eci == 25 || eci == 26 || eci == 27 || eci == 33 || eci == 34 || eci == 35 ||
         eci == 170 || platformset(eci) != nullptr;
}

std::optional<std::string> eci_naar_utf8(std::string_view bytes, int eci) {
  switch (eci) {
    case 1:
    case 3:
      return latijn1(bytes);
    case 25:
      return utf16(bytes, true);
    case 33:
      return utf16(bytes, false);
    case 34:
      return utf32(bytes, true);
    case 35:
      return utf32(bytes, false);
    case 26:
      if (!utf8::is_geldig(bytes)) return std::nullopt;
      return std::string(bytes);
    case 27:
    case 170:
      for (unsigned char c : bytes)
        if (c > 0x7F) return std::nullopt;
      return std::string(bytes);
    default:
      break;
  }
  const Set* s = platformset(eci);
  if (!s) return std::nullopt;
  // Plain ASCII is the same in every one of these sets.
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  // Plain ASCII needs no platform table, so it is read even where the platform lacks the set.
  // Numbers 0, 2 and 20 are kept out of this shortcut and go through the platform's table.
  if (ascii && eci != 0 && eci != 2 && eci != 20) return std::string(bytes);
  return platform_naar_utf8(bytes, s->codetabel, s->iconv);
}

std::string raad_naar_utf8(std::string_view bytes) {
  // UTF-8 has to be tried first, since Latin-1 accepts any bytes: C3 A9 is read as one é, while a
  // lone E9 fails here and becomes é through latijn1.
  if (utf8::is_geldig(bytes)) return std::string(bytes);
  return latijn1(bytes);
}
