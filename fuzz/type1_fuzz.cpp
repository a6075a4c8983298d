// libFuzzer target for Type 1 programs: eexec, the private dictionary's
// subroutines and charstrings, and the charstring interpreter. The first two
// bytes give the clear text's length.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/type1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  size_t lengte1 = static_cast<size_t>(data[0]) << 8 | data[1];
  std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  auto t = pdfmotor::Type1::lees(bytes, lengte1 * 16);
  if (!t) return 0;
  std::vector<pdfmotor::PadDeel> pad;
  for (const char* naam : {"A", "a", "e", "eacute", "Aacute", "odieresis", "one", "period", "space", ".notdef", "fi"})
    t->omtrek(naam, pad);
  return 0;
}
