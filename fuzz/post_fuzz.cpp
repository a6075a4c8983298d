// The payload of "mijn-post.dat" as an attacker or a broken disk may leave
// it: reading never throws or crashes, what it reads writes back and reads
// again the same, and the search gives positions within the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/datum.h"
#include "brieven/post.h"
#include "kern/utf8.h"

namespace {

// Today is fixed, so that a finding does not depend on the day it is replayed.
LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  auto stukken = post_uit_json(invoer);
  if (stukken) {
    const std::string json = post_naar_json(*stukken);
    if (!utf8::is_geldig(json)) __builtin_trap();
    if (post_uit_json(json) != stukken) __builtin_trap();
    for (const auto& s : *stukken) (void)post_regel(s);
  }
  // The search over what was read, or over one entry holding the input.
  std::vector<Poststuk> lijst = stukken ? *stukken : std::vector<Poststuk>{{"", "", "", "", std::string(invoer), ""}};
  const std::string_view zoek = invoer.substr(size > 16 ? size - 16 : 0);
  std::size_t vorige = 0;
  bool eerste = true;
  for (std::size_t p : zoek_in_post(lijst, zoek)) {
    if (p >= lijst.size() || (!eerste && p <= vorige)) __builtin_trap();
    vorige = p;
    eerste = false;
  }
  if (!utf8::is_geldig(zonder_accenten(invoer))) __builtin_trap();
  return 0;
}
