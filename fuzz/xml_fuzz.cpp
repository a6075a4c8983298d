// The XML event reader on arbitrary text: every call moves on or ends, and
// attribute and reference handling never fails hard.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kern/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  auto l = xml::maak_lezer(invoer, {.max_diepte = 256});
  // Every event but the end takes at least one byte.
  for (std::size_t n = 0; n <= size + 1; ++n) {
    std::size_t voor = l.positie;
    auto g = xml::volgende(l);
    if (!g) {
      if (xml::volgende(l)) std::abort();  // the error stays
      return 0;
    }
    if (g->soort == xml::Soort::EindeInvoer) return 0;
    if (l.positie <= voor || l.positie > size) std::abort();
    if (l.open.size() > 256) std::abort();
    switch (g->soort) {
      case xml::Soort::Start:
      case xml::Soort::Leeg:
        for (const auto& a : xml::attributen(*g)) {
          (void)xml::ontsnap(a.waarde);
          (void)xml::attribuut(*g, xml::lokale_naam(a.naam));
          (void)xml::attribuut_volledig(*g, a.naam);
        }
        break;
      case xml::Soort::Tekst:
      case xml::Soort::CData:
        (void)xml::tekst(*g);
        break;
      default:
        break;
    }
  }
  std::abort();  // more events than bytes: the reader stands still
}
