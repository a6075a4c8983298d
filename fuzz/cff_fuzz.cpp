// libFuzzer target for compact font programs: the INDEX and DICT structures,
// charset, encoding, FDArray and FDSelect, and the Type 2 charstring
// interpreter on every glyph. OpenType fonts are read for their CFF table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdfmotor/cff.h"
#include "pdfmotor/inhoud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto binnen = pdfmotor::opentype_cff(bytes)) bytes = std::move(*binnen);
  auto f = pdfmotor::Cff::lees(std::move(bytes));
  if (!f) return 0;
  std::vector<pdfmotor::PadDeel> pad;
  for (uint32_t g = 0; g < std::min<uint32_t>(f->aantal_glyphs(), 400); ++g) f->omtrek(g, pad);
  for (const char* naam : {"A", "a", "eacute", ".notdef", "fi"}) f->omtrek(f->glyph_voor_naam(naam), pad);
  for (uint32_t c : {0u, 1u, 65u, 255u}) f->omtrek(f->glyph_voor_cid(c), pad), f->omtrek(f->glyph_voor_code(c), pad);
  return 0;
}
