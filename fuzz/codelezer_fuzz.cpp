// Any grey picture: the first two bytes give the width (little-endian,
// 1 to 1024), the rest are the pixels row by row. The reader must not crash
// or hang, and whatever it reads is UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codes/codelezer.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Grijsbeeld g;
  g.breedte = (std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8) % 1024 + 1;
  g.hoogte = std::uint32_t((size - 2) / g.breedte);
  g.pixels.assign(data + 2, data + 2 + std::size_t(g.breedte) * g.hoogte);
  for (bool harder : {false, true})
    for (const auto& c : lees_codes_uit(g, {.harder = harder}))
      if (c.tekst.empty() || !utf8::is_geldig(c.tekst)) std::abort();
  return 0;
}
