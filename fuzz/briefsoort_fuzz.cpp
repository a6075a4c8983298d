// bronnen: brieven/briefsoort.cpp kern/teksten.cpp kern/utf8.cpp kern/unicode.cpp
// zaden: tests/brieven/fixtures
// The kind and sender of any text: always one of the seven kinds, and a
// sender that is one trimmed line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/briefsoort.h"
#include "kern/ingebed.h"
#include "kern/utf8.h"

std::string_view ingebed(std::string_view naam) {
  if (naam == "teksten_en") return "PaginaVan = Page {0} of {1}\nEnvelopKop = Envelope\nEnvelopVan = From: {0}\n";
  return "PaginaVan = Pagina {0} van {1}\nEnvelopKop = Envelop\nEnvelopVan = Van: {0}\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  const std::string soort = soort_van_brief(invoer);
  if (std::find(POSTSOORTEN.begin(), POSTSOORTEN.end(), soort) == POSTSOORTEN.end()) __builtin_trap();
  const std::string afzender = afzender_van_brief(invoer);
  if (afzender.find('\n') != std::string::npos || utf8::knip(afzender).size() != afzender.size()) __builtin_trap();
  if (afzender.size() > size) __builtin_trap();
  return 0;
}
