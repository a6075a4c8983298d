// libFuzzer target for JPEG 2000 images: JP2 boxes, codestream markers,
// packets and code-blocks, and the conversion to RGBA with and without an
// opacity channel.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdfmotor/jpx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string_view d(reinterpret_cast<const char*>(data), size);
  pdfmotor::jpx::Grenzen g;
  g.max_pixels = 1 << 16;
  g.werk_per_pixel = 40;
  auto beeld = pdfmotor::jpx::decodeer(d, g);
  if (!beeld) return 0;
  for (const auto& k : beeld->comps)
    if (k.w.size() != static_cast<size_t>(k.b) * k.h) __builtin_trap();
  if (static_cast<long long>(beeld->b) * beeld->h <= (1 << 20)) {
    pdfmotor::jpx::Weergave w;
    w.smask_in_data = size & 1 ? 1 : 2;
    auto rgba = pdfmotor::jpx::naar_rgba(*beeld, w);
    if (rgba.size() != static_cast<size_t>(beeld->b) * beeld->h * 4) __builtin_trap();
  }
  int b = 0, h = 0, n = 0;
  pdfmotor::jpx::lees_afmetingen(d, b, h, n);
  return 0;
}
