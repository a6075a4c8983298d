// The payload of "mijn-gegevens.dat" as any bytes: it reads as a record, the
// record written out reads back the same (line breaks in values become
// spaces), and every detail and question gives a value or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "invullen/gegevens.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), grootte);
  const MijnGegevens gegevens = lees_gegevens_tekst(bytes);
  const std::string tekst = gegevens_tekst(gegevens);
  const MijnGegevens terug = lees_gegevens_tekst(tekst);
  for (const auto& [sleutel, waarde] : gegevens) {
    if (!utf8::is_geldig(sleutel) || !utf8::is_geldig(waarde)) __builtin_trap();
    if (sleutel.find_first_of("=\r") != std::string::npos) continue;  // read back under another key
    auto it = terug.find(sleutel);
    if (utf8::knip(waarde).empty()) {
      if (it != terug.end()) __builtin_trap();
      continue;
    }
    std::string verwacht = waarde;
    for (char& c : verwacht)
      if (c == '\r') c = ' ';
    if (it == terug.end() || it->second != verwacht) __builtin_trap();
  }
  if (gegevens_tekst(lees_gegevens_tekst(tekst)) != tekst) __builtin_trap();
  const LokaleTijd dag{2026, 3, 5, 12, 0, 0};
  for (auto sleutel : GEGEVEN_SLEUTELS) (void)mijn_gegeven_op(gegevens, sleutel, dag);
  for (std::string_view sleutel : {"naam", "postcode_plaats", "datum"})
    if (auto w = mijn_gegeven_op(gegevens, sleutel, dag); w && utf8::knip(*w).empty()) __builtin_trap();
  if (auto sleutel = gegeven_voor_vraag(utf8::herstel(bytes)); sleutel && sleutel->empty()) __builtin_trap();
  return 0;
}
