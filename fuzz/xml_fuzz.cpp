// The XML event reader on arbitrary text: every call moves on or ends, and
// attribute and reference handling never fails hard. The streaming reader,
// given the same text in pieces, gives the same events and errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kern/xml.h"

namespace {

std::string beschrijf(const xml::Gebeurtenis& g) {
  std::string uit(1, static_cast<char>('0' + static_cast<int>(g.soort)));
  uit += g.naam;
  uit += '\x01';
  uit += g.inhoud;
  return uit;
}

// The events of the streaming reader over pieces of the given size.
std::vector<std::string> in_stukken(std::string_view invoer, std::size_t stuk) {
  std::vector<std::string> uit;
  auto l = xml::maak_stroomlezer({.max_diepte = 256});
  bool af = false;
  auto lees = [&] {
    while (!af) {
      auto g = xml::volgende(l);
      if (!g) {
        uit.push_back("FOUT " + g.error());
        af = true;
      } else if (!*g) {
        return;
      } else {
        uit.push_back(beschrijf(**g));
        af = (*g)->soort == xml::Soort::EindeInvoer;
        if (xml::diepte(l) > 256) std::abort();
      }
    }
  };
  for (std::size_t p = 0; p < invoer.size(); p += stuk) {
    xml::voer(l, invoer.substr(p, stuk));
    lees();
  }
  xml::sluit_invoer(l);
  lees();
  return uit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  auto l = xml::maak_lezer(invoer, {.max_diepte = 256});
  std::vector<std::string> heel;
  // Every event but the end takes at least one byte.
  for (std::size_t n = 0; n <= size + 1; ++n) {
    std::size_t voor = l.positie;
    auto g = xml::volgende(l);
    if (!g) {
      if (xml::volgende(l)) std::abort();  // the error stays
      heel.push_back("FOUT " + g.error());
      break;
    }
    heel.push_back(beschrijf(*g));
    if (g->soort == xml::Soort::EindeInvoer) break;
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
    if (n == size + 1) std::abort();  // more events than bytes: the reader stands still
  }
  // Pieces of a size the input's last byte chooses, and of one byte.
  const std::size_t stuk = size ? 1 + data[size - 1] % 17 : 1;
  if (in_stukken(invoer, stuk) != heel) std::abort();
  if (in_stukken(invoer, 1) != heel) std::abort();
  return 0;
}
