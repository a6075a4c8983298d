// The stored scanner on arbitrary settings text: a record read from it is
// written again and reads back the same record, and that text is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scannen/scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto s = scanner_uit_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!s) return 0;
  const std::string json = scanner_naar_json(*s);
  auto terug = scanner_uit_json(json);
  if (!terug || scanner_naar_json(*terug) != json) std::abort();
  return 0;
}
