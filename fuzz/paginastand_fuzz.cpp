// The first look at a page's ink, a grainy photo's copy for recognition and
// the test of a recognised line's shape over arbitrary pixels and boxes:
// counts that add up, never a crash or a read outside the picture. The
// first byte gives the width, the rest are grey pixels.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "documenten/paginastand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  if (grootte < 2) return 0;
  const std::uint32_t breedte = 1 + data[0] % 160;
  const std::uint32_t hoogte = static_cast<std::uint32_t>(std::min<std::size_t>((grootte - 1) / breedte, 4000));
  Beeld beeld;
  beeld.breedte = breedte;
  beeld.hoogte = hoogte;
  beeld.pixels.resize(static_cast<std::size_t>(breedte) * hoogte * 4, 255);
  for (std::size_t i = 0; i < static_cast<std::size_t>(breedte) * hoogte; ++i)
    beeld.pixels[4 * i] = beeld.pixels[4 * i + 1] = beeld.pixels[4 * i + 2] = data[1 + i];
  const Inktburen buren = tel_inktburen(beeld);
  if (buren.op + buren.neer > buren.naast || buren.links + buren.rechts > buren.onder) __builtin_trap();
  // A grainy photo's copy for recognition: as large as the picture, opaque grey.
  const Beeld glad = korrelvrij_beeld(beeld);
  if (glad.breedte != breedte || glad.hoogte != hoogte || glad.pixels.size() != beeld.pixels.size()) __builtin_trap();
  for (std::size_t i = 0; i < glad.pixels.size(); i += 4)
    if (glad.pixels[i] != glad.pixels[i + 1] || glad.pixels[i] != glad.pixels[i + 2] || glad.pixels[i + 3] != 255)
      __builtin_trap();
  const EersteBlik blik = eerste_blik(buren);
  if (blik.stand && (*blik.stand > 3 || blik.richting == Regelrichting::Onbekend)) __builtin_trap();
  // The letters lean only on a page on its side, and where a stand is named, to it.
  if (blik.neiging && (*blik.neiging % 2 != 1 || blik.richting != Regelrichting::Staand)) __builtin_trap();
  if (blik.stand && blik.richting == Regelrichting::Staand && blik.neiging != blik.stand) __builtin_trap();
  // A line whose box and words are taken from the bytes, NaN and infinity included.
  if (grootte >= 1 + 6 * sizeof(float)) {
    float f[6];
    std::memcpy(f, data + 1, sizeof f);
    OcrRegel regel;
    regel.tekst = "Geachte heer";
    regel.x = f[0], regel.breedte = f[1], regel.y = 0, regel.hoogte = f[2];
    regel.woorden = {{"Geachte", f[3], f[4]}, {"heer", f[5], f[4]}};
    if (!is_liggende_regel(regel) && liggende_score(std::vector<OcrRegel>{regel}) != 0) __builtin_trap();
  }
  return 0;
}
