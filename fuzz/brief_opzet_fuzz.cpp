// The reply letter's skeleton over any letter: the reference found is a
// trimmed piece of the letter without two spaces in a row, valid UTF-8
// wherever the letter is; the skeleton never ends in a line break.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/brief_opzet.h"
#include "brieven/datum.h"
#include "kern/utf8.h"

namespace {

LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  const std::string_view brief(reinterpret_cast<const char*>(data), size);
  if (auto kenmerk = zoek_kenmerk(brief)) {
    if (kenmerk->empty() || brief.find(*kenmerk) == std::string_view::npos) __builtin_trap();
    if (utf8::knip(*kenmerk).size() != kenmerk->size()) __builtin_trap();
    if (utf8::is_geldig(brief) && !utf8::is_geldig(*kenmerk)) __builtin_trap();
    if (kenmerk->find("  ") != std::string::npos) __builtin_trap();
  }
  const std::string opzet = brief_opzet_met({}, "bezwaar", brief, brief, "titel", brief);
  if (opzet.size() >= 2 && opzet.substr(opzet.size() - 2) == "\r\n") __builtin_trap();
  return 0;
}
