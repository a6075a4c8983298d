// Times of day and appointments in any letter text: hours up to 23 and
// minutes up to 59, appointments on real days of today or later, an end
// only after a start, and never the same day and start twice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/datum.h"
#include "brieven/afspraken.h"

namespace {

// Today is fixed, so that a finding does not depend on the day it is replayed.
LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

bool geldig(const Tijd& t) { return t.uur <= 23 && t.minuut <= 59; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  for (const auto& t : lees_tijd(invoer))
    if (!geldig(t)) __builtin_trap();

  // The sender is the text's first line, as a letter would give it.
  std::string_view afzender = invoer.substr(0, invoer.find('\n'));
  auto afspraken = zoek_afspraken(invoer, afzender.size() > 60 ? std::string_view() : afzender);
  const std::int64_t vandaag = dagnummer(Datum{2026, 5, 10});
  for (std::size_t i = 0; i < afspraken.size(); ++i) {
    const Afspraak& a = afspraken[i];
    if (!is_geldige_datum(a.datum.jaar, a.datum.maand, a.datum.dag) || dagnummer(a.datum) < vandaag) __builtin_trap();
    if (a.tijd && !geldig(*a.tijd)) __builtin_trap();
    if (a.eind && (!a.tijd || !geldig(*a.eind) || a.eind->uur * 60 + a.eind->minuut <= a.tijd->uur * 60 + a.tijd->minuut))
      __builtin_trap();
    if (a.wat.empty() || afspraak_wanneer(a).empty()) __builtin_trap();
    for (std::size_t j = 0; j < i; ++j)
      if (afspraken[j].datum == a.datum && afspraken[j].tijd == a.tijd) __builtin_trap();
  }
  return 0;
}
