#pragma once
// The bytes of a code in the character set its symbology or an ECI
// (Extended Channel Interpretation) names, turned into UTF-8. UTF-8, UTF-16,
// UTF-32, ASCII and ISO-8859-1 are converted here; the other sets go through
// the platform (MultiByteToWideChar in the Windows build, iconv in the
// Linux build). Bytes that are not valid in their set give no text: a code
// is better unread than read wrong.

#include <optional>
#include <string>
#include <string_view>

// The ECI numbers of a few sets the readers use without an ECI.
inline constexpr int ECI_LATIJN1 = 3;
inline constexpr int ECI_SHIFT_JIS = 20;
inline constexpr int ECI_UTF8 = 26;
inline constexpr int ECI_ASCII = 27;

// Whether the reader knows the set of this ECI number.
bool eci_bekend(int eci);

// The bytes in the set of the ECI as UTF-8; none for an unknown set or
// bytes that are not valid in it.
std::optional<std::string> eci_naar_utf8(std::string_view bytes, int eci);

// Bytes without a declared set: UTF-8 when they are valid UTF-8, otherwise
// ISO-8859-1.
std::string raad_naar_utf8(std::string_view bytes);

// The platform half: a multi-byte set by its Windows code page and its
// iconv name. None when the platform lacks the set or a byte is invalid.
std::optional<std::string> platform_naar_utf8(std::string_view bytes, unsigned codetabel, const char* iconv_naam);
