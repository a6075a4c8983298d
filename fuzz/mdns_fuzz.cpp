// The mDNS reader on arbitrary datagrams: reading records into the tables,
// turning them into scanners and reading a name at any offset must end
// without reading past the datagram, and every scanner made must have a
// port and a base address of the fixed form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "scannen/mdns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bericht(data, size);
  MdnsTabellen t;
  mdns_lees_bericht(t, bericht);
  // The same datagram twice, as when a responder repeats itself.
  mdns_lees_bericht(t, bericht);
  if (t.diensten.size() > MDNS_MAX_ITEMS || t.hostadressen.size() > MDNS_MAX_ITEMS) std::abort();
  for (const auto& s : mdns_resultaten(t)) {
    if (!s.adres.starts_with("http://" + s.host + ":") && !s.adres.starts_with("https://" + s.host + ":")) std::abort();
    if (s.adres.ends_with("/")) std::abort();
  }
  for (std::size_t begin = 0; begin < size && begin < 64; ++begin) {
    auto naam = mdns_naam(bericht, begin);
    if (naam && naam->na > size) std::abort();
  }
  return 0;
}
