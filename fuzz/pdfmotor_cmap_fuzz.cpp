// libFuzzer target for CMaps: the parser of embedded CMaps and ToUnicode
// streams, the predefined map the input names with usecmap, and lookups of
// codes through both. The first byte chooses the predefined map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdfmotor/cmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const char* const namen[] = {"90ms-RKSJ-H", "UniGB-UCS2-H", "B5pc-V", "KSCms-UHC-H", "EUC-V", "Onbekend"};
  std::string_view tekst(reinterpret_cast<const char*>(data + 1), size - 1);
  pdfmotor::CMap m = pdfmotor::lees_cmap(tekst);
  if (auto ouder = pdfmotor::voorgedefinieerde_cmap(namen[data[0] % std::size(namen)])) m.gebruik(*ouder);
  if (!m.gebruikt.empty()) pdfmotor::voorgedefinieerde_cmap(m.gebruikt);
  size_t totaal = 0;
  for (uint32_t code : {0u, 0x20u, 0x41u, 0x8140u, 0xFFFFu, 0x10000u, 0xFFFFFFFFu}) {
    for (uint8_t bytes = 0; bytes <= 4; ++bytes) {
      if (auto u = m.zoek_unicode(code, bytes)) totaal += u->size();
      if (auto c = m.zoek_cid(code, bytes)) totaal += pdfmotor::cid_naar_unicode(pdfmotor::Verzameling::Japan1, *c) != 0;
    }
  }
  // One code never stands for more than the bounded number of characters.
  if (totaal > 7 * 5 * pdfmotor::max_unicode_per_code) __builtin_trap();
  return 0;
}
