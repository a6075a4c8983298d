/*
 * Converts by way of UTF-16 in two calls, the first only measuring; invalid bytes are refused, not
 * replaced.
 */
#include <windows.h>

#include "codes/tekenset.h"
#include "kern/utf8.h"

std::optional<std::string> platform_naar_utf8(std::string_view bytes, unsigned codetabel, const char*) {
  // MultiByteToWideChar reports failure for a length of zero, so empty input is answered before
  // it.
  if (bytes.empty()) return std::string();
  if (bytes.size() > 0x7FFFFFF) return std::nullopt;
  const int n = int(bytes.size());
  int lengte = MultiByteToWideChar(codetabel, MB_ERR_INVALID_CHARS, bytes.data(), n, nullptr, 0);
  if (lengte <= 0) return std::nullopt;
  std::wstring breed(std::size_t(lengte), L'\0');
  if (MultiByteToWideChar(codetabel, MB_ERR_INVALID_CHARS, bytes.data(), n, breed.data(), lengte) != lengte)
    return std::nullopt;
  std::u16string eenheden(breed.begin(), breed.end());
  return utf8::uit_utf16(eenheden);
}
