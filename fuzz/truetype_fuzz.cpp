// libFuzzer target for TrueType programs: the table directory, the character
// maps, the post table's names and every glyph's outline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/truetype.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto t = pdfmotor::TrueType::lees(std::string(reinterpret_cast<const char*>(data), size));
  if (!t) return 0;
  std::vector<pdfmotor::PadDeel> pad;
  for (uint32_t g = 0; g < t->aantal_glyphs() && g < 3000; ++g) t->omtrek(g, pad);
  for (uint32_t c : {0u, 0x20u, 0x41u, 0xE9u, 0xF041u, 0xFFFFu, 0x1F600u})
    for (auto [p, e] : {std::pair{3, 1}, std::pair{3, 0}, std::pair{1, 0}, std::pair{3, 10}}) t->glyph_voor(p, e, c);
  t->glyph_voor_naam("A");
  t->glyph_voor_naam(".notdef");
  return 0;
}
