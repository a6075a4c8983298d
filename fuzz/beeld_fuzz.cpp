// Image bytes of any kind: the EXIF orientation parser, the size check of
// the headers and the Linux decoders must end in a value or a failure text,
// within the size limits, never in a crash or a hang. Decoded frames then go
// through the loader's own steps and the pixel operations. A JPEG that a
// scan would keep as it came must declare a size within the limits, and its
// kept form must give back its own size or nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <webp/decode.h>

#include "documenten/beeld.h"
#include "documenten/paginabeeld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view bytes(reinterpret_cast<const char*>(data), grootte);
  for (std::size_t frame : {0u, 1u, 7u}) {
    if (auto o = exif_orientatie(bytes, frame); o && (*o < 1 || *o > 8)) __builtin_trap();
  }
  {
    std::string kopie(bytes);
    if (auto p = jpeg_als_paginabeeld(kopie)) {
      if (!kopie.empty() || p->bytes != bytes || !beeldmaat_toegestaan(p->breedte, p->hoogte)) __builtin_trap();
      if (static_cast<std::uint64_t>(p->breedte) * p->hoogte <= 1'000'000) {
        const Beeld terug = pak_uit(*p);
        if (!terug.pixels.empty() && (terug.breedte != p->breedte || terug.hoogte != p->hoogte)) __builtin_trap();
      }
    } else if (kopie != bytes) {
      __builtin_trap();
    }
  }
  // Decoded only where the loader would decode it, and only small pictures:
  // a large one costs time, not coverage.
  if (!controleer_aangegeven_maat(bytes)) return 0;
  for (auto [b, h] : aangegeven_maten(bytes)) {
    if (b * h > 1'000'000) return 0;
  }
  // libwebp also takes a bare bitstream after "WEBP"; ask it for the size.
  int webp_b = 0, webp_h = 0;
  if (WebPGetInfo(data, grootte, &webp_b, &webp_h) && static_cast<std::uint64_t>(webp_b) * webp_h > 1'000'000) return 0;
  auto frames = decodeer_beelden(bytes);
  if (!frames) return 0;
  if (frames->size() > MAX_BEELDFRAMES) __builtin_trap();
  for (std::size_t i = 0; i < frames->size(); ++i) {
    Beeld& b = (*frames)[i];
    if (!is_geldig_beeld(b)) __builtin_trap();
    maak_ondoorzichtig(b);
    Beeld recht = richt_op(b, exif_orientatie(bytes, i).value_or(1));
    if (recht.pixels.size() != b.pixels.size()) __builtin_trap();
    // The pixel operations on small frames only, to keep each run short.
    if (static_cast<std::uint64_t>(b.breedte) * b.hoogte <= 4096) {
      (void)grijs_beeld(draai_over_hoek(verklein_beeld(recht, 32), 3.5));
      (void)vergroot_beeld(recht);
    }
  }
  return 0;
}
