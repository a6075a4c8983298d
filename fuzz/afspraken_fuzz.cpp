// bronnen: brieven/afspraken.cpp brieven/datum.cpp brieven/tekens.cpp kern/teksten.cpp kern/utf8.cpp kern/unicode.cpp
// zaden: tests/brieven/fixtures
// Times of day and appointments in any letter text: hours up to 23 and
// minutes up to 59, appointments on real days of today or later, an end
// only after a start, and never the same day and start twice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brieven/afspraken.h"
#include "kern/ingebed.h"

std::string_view ingebed(std::string_view) {
  return "AgendaAfspraak = Appointment\nAgendaAfspraakBij = Appointment with {0}\nAgendaWanneer = {0} at {1}\n";
}
LokaleTijd lokale_tijd() { return {2026, 5, 10, 12, 0, 0}; }

namespace {

bool geldig(const Tijd& t) { return t.uur <= 23 && t.minuut <= 59; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
