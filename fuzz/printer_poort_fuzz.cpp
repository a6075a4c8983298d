// The address in a printer's port name, on arbitrary text: an address found
// is local and occurs in the text as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scannen/printers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view poort(reinterpret_cast<const char*>(data), size);
  auto adres = poort_adres(poort);
  if (!adres) return 0;
  if (!is_lokaal_ipv4(*adres) || poort.find(ipv4_tekst(*adres)) == std::string_view::npos) std::abort();
  return 0;
}
