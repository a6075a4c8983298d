// The kind and sender of any text: always one of the seven kinds, and a
// sender that is one trimmed line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/briefsoort.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  const std::string soort = soort_van_brief(invoer);
  if (std::find(POSTSOORTEN.begin(), POSTSOORTEN.end(), soort) == POSTSOORTEN.end()) __builtin_trap();
  const std::string afzender = afzender_van_brief(invoer);
  if (afzender.find('\n') != std::string::npos || utf8::knip(afzender).size() != afzender.size()) __builtin_trap();
  if (afzender.size() > size) __builtin_trap();
  return 0;
}
