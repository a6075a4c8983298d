// Calendar files made from the appointments found in any text: every line
// ends in CR LF and holds no control character but tab, whatever the letter
// held (lone CRs, NULs, escape sequences, invalid UTF-8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/agenda.h"
#include "brieven/datum.h"
#include "kern/utf8.h"

namespace {

// Today is fixed, so that a finding does not depend on the day it is replayed.
LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

void toets(const std::string& ics) {
  if (ics.size() < 2 || ics.substr(ics.size() - 2) != "\r\n") __builtin_trap();
  if (!utf8::is_geldig(ics)) __builtin_trap();
  for (std::size_t i = 0; i < ics.size(); ++i) {
    const auto c = static_cast<unsigned char>(ics[i]);
    if (c == '\r') {
      if (i + 1 >= ics.size() || ics[i + 1] != '\n') __builtin_trap();
      ++i;
      continue;
    }
    if ((c < 0x20 && c != '\t') || c == 0x7F) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  const LokaleTijd stempel{2026, 5, 10, 12, 0, 0};
  for (const Afspraak& a : zoek_afspraken(invoer, "Afzender")) toets(maak_ics_op(a, stempel));
  // The texts of the input straight into every escaped field.
  Afspraak zelf;
  zelf.datum = {2026, 12, 31};
  zelf.wat = zelf.waar = zelf.beschrijving = std::string(invoer);
  toets(maak_ics_op(zelf, stempel));
  return 0;
}
