// The compound-file reader on arbitrary bytes: opening and reading every
// stream must end in a value or a failure text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "documenten/samengesteld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto b = samengesteld::open_samengesteld(std::string(reinterpret_cast<const char*>(data), size));
  if (!b) return 0;
  for (const auto& item : b->items) {
    auto inhoud = samengesteld::lees_stroom(*b, item);
    if (inhoud && inhoud->size() != item.grootte) std::abort();
    (void)samengesteld::zoek(*b, item.pad);
  }
  return 0;
}
