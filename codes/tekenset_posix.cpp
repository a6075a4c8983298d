/*
 * Converts through iconv into a buffer sized beforehand and cut to what was written; an invalid or
 * unfinished sequence gives no text.
 */
#include <errno.h>
#include <iconv.h>

#include "codes/tekenset.h"

std::optional<std::string> platform_naar_utf8(std::string_view bytes, unsigned, const char* iconv_naam) {
  iconv_t cd = iconv_open("UTF-8", iconv_naam);
  if (cd == iconv_t(-1)) return std::nullopt;
  std::string uit(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_over = bytes.size();
  char* doel = uit.data();
  std::size_t doel_over = uit.size();
  std::size_t r = iconv(cd, &in, &in_over, &doel, &doel_over);
  bool goed = r != std::size_t(-1) && in_over == 0;
  // A call without input writes out what a stateful set still holds, so it precedes the final
  // length.
  if (goed) goed = iconv(cd, nullptr, nullptr, &doel, &doel_over) != std::size_t(-1);
  iconv_close(cd);
  if (!goed) return std::nullopt;
  uit.resize(uit.size() - doel_over);
  return uit;
}
