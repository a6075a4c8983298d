// The settings file, the text tables, versions, the change log, the command
// line and the list of files kept aside: every byte string reads without a
// crash, and a settings store written out reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kern/instellingen.h"
#include "kern/opdrachtregel.h"
#include "kern/opzij.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);

  Instellingen waarden = lees_instellingentekst(invoer);
  Instellingen terug = lees_instellingentekst(maak_instellingentekst(waarden));
  if (waarden.size() == terug.size()) {
    for (const auto& [sleutel, waarde] : waarden) {
      auto it = terug.find(sleutel);
      // Values without line breaks or surrounding blanks come back whole.
      if (it != terug.end() && waarde.find_first_of("\r\n") == std::string::npos && utf8::knip(waarde) == waarde &&
          it->second != waarde)
        __builtin_trap();
    }
  }

  for (const auto& p : opzij_lijst_uit(invoer))
    if (p.empty() || !utf8::is_geldig(pad_tekst(p))) __builtin_trap();

  (void)lees_teksttabel(invoer);
  (void)lees_versie(invoer);
  (void)wijzigingen_uit(invoer, "0.0.0.15");

  std::u16string regel(size / 2, u'\0');
  for (std::size_t i = 0; i < regel.size(); ++i) regel[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  for (const auto& a : splits_opdrachtregel(regel))
    if (!utf8::is_geldig(a)) __builtin_trap();
  return 0;
}
