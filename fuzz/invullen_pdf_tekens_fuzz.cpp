// Characters of a PDF text line, as any text layer may report them (codes
// that are no characters, boxes with NaN, infinite or the largest float
// edges), turned into a recognised line and handed to the place finder: the
// characters are emptied, at most one line is added, its text is valid
// UTF-8 made of its words, its height is at least 1, and the finder ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/hulp/bytelezer.h"
#include "invullen/plat_lezen.h"
#include "invullen/antwoordplekken.h"
#include "kern/utf8.h"

namespace {

// A code point: mostly a letter, sometimes a space of another kind, a box,
// or a code that is no character.
std::uint32_t teken(Bytelezer& l) {
  static const std::uint32_t BIJZONDER[] = {' ', '\t', 0xA0, 0x3000, 0x2610, 0x25A1, 0xD800, 0xDFFF, 0x110000,
                                            0xFFFFFFFF, ':', '.', 0x2026, 0xE9, 0x1F600, 0};
  const std::uint8_t b = l.byte();
  if (b >= 0xF0) return BIJZONDER[b & 0x0F];
  return 'A' + b % 58;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  Bytelezer l{data, grootte};
  std::vector<OcrRegel> regels;
  while (l.pos < grootte && regels.size() < 16) {
    std::vector<PdfTeken> tekens(l.byte() % 40);
    for (auto& t : tekens) {
      t.teken = teken(l);
      t.links = l.maat(2.0f);
      t.rechts = l.maat(2.0f);
      t.boven = l.maat(2.0f);
      t.onder = l.maat(2.0f);
    }
    const std::size_t voor = regels.size();
    pdf_tekens_naar_regels(regels, tekens);
    if (!tekens.empty() || regels.size() > voor + 1) __builtin_trap();
    if (regels.size() == voor) continue;
    const OcrRegel& r = regels.back();
    if (!utf8::is_geldig(r.tekst) || r.woorden.empty() || !(r.hoogte >= 1)) __builtin_trap();
    std::string samen;
    for (const auto& w : r.woorden) {
      if (w.tekst.empty()) __builtin_trap();
      if (!samen.empty()) samen += ' ';
      samen += w.tekst;
    }
    if (samen != r.tekst) __builtin_trap();
  }
  Grijsbeeld beeld;
  beeld.breedte = 64;
  beeld.hoogte = 64;
  beeld.pixels.assign(64 * 64, 255);
  for (const Plek& p : zoek_plekken_op_pagina(0, beeld, regels))
    if (p.pagina != 0) __builtin_trap();
  return 0;
}
