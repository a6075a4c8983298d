// libFuzzer target for the JBIG2 decoder. The first two bytes give the
// length of the global segments that follow them; the rest is the page's
// stream.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdfmotor/jbig2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  size_t n = static_cast<size_t>(data[0]) << 8 | data[1];
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (n > rest.size()) n = rest.size();
  // A million pixels of work reach every kind of segment; a full page's
  // worth under the sanitizers would only make each input slow.
  pdfmotor::jbig2_decodeer(rest.substr(n), rest.substr(0, n), 1'000'000);
  return 0;
}
