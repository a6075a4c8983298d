// The payload of "herinneringen.dat" as an attacker or a broken disk may
// leave it: reading never throws or crashes, every reminder read has a valid
// date and a number of its own, the list is sorted, and what it reads writes
// back and reads again the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "brieven/herinneringen.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  auto lijst = herinneringen_uit_json(invoer);
  if (!lijst) return 0;
  std::set<std::uint64_t> ids;
  for (std::size_t i = 0; i < lijst->size(); ++i) {
    const Herinnering& h = (*lijst)[i];
    if (!lees_iso_datum(h.datum) || h.id == 0 || !ids.insert(h.id).second) __builtin_trap();
    if (i > 0 && (*lijst)[i - 1].datum > h.datum) __builtin_trap();
  }
  const std::string json = herinneringen_naar_json(*lijst);
  if (!utf8::is_geldig(json)) __builtin_trap();
  if (herinneringen_uit_json(json) != lijst) __builtin_trap();
  return 0;
}
