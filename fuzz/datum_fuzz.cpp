// Dates typed, dictated or found in a letter: whatever the text, a date
// that comes back is a real day of 1900 to 2200, and the dates found in
// running text are non-empty texts that begin with a digit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/datum.h"
#include "kern/utf8.h"

namespace {

// Today is fixed, so that a finding does not depend on the day it is replayed.
LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

void controleer(const std::optional<Datum>& d) {
  if (!d) return;
  if (!is_geldige_datum(d->jaar, d->maand, d->dag)) __builtin_trap();
  if (lees_iso_datum(iso_datum(*d)) != d) __builtin_trap();
  if (datum_in_woorden(*d).empty() || relatieve_dag(*d).empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  controleer(lees_datum(invoer));
  controleer(lees_iso_datum(invoer));
  for (const auto& d : datums_in_tekst(invoer)) {
    if (d.empty() || d[0] < '0' || d[0] > '9' || !utf8::is_geldig(d)) __builtin_trap();
    if (d.size() > size + 16) __builtin_trap();
    controleer(lees_datum(d));
  }
  if (size >= 12) {
    std::uint32_t dag, maand;
    std::int32_t jaar;
    __builtin_memcpy(&dag, data, 4);
    __builtin_memcpy(&maand, data + 4, 4);
    __builtin_memcpy(&jaar, data + 8, 4);
    const Datum vandaag{2026, 5, 10};
    controleer(maak_datum(vandaag, dag, maand, jaar));
    controleer(maak_datum(vandaag, dag, maand, std::nullopt));
    controleer(maak_datum(Datum{2200, 12, 31}, dag % 40, maand % 14, std::nullopt));
  }
  return 0;
}
