// Image bytes as a scanned signature and as the stored payload: within the
// size limits every picture gives a signature or none; a signature is at
// most 900 pixels wide, no wider than its source, with no colour channel
// above 120; a stored PNG decodes to a valid image or to none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "documenten/beeld.h"
#include "invullen/handtekening.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), grootte);
  if (!controleer_aangegeven_maat(bytes)) return 0;
  // Large pictures cost time, not coverage.
  for (auto [b, h] : aangegeven_maten(bytes))
    if (b * h > 4'000'000) return 0;
  if (auto opgeslagen = handtekening_uit_png(bytes); opgeslagen && !is_geldig_beeld(*opgeslagen)) __builtin_trap();
  auto frames = decodeer_beelden(bytes);
  if (!frames) return 0;
  for (const Beeld& frame : *frames) {
    if (static_cast<std::uint64_t>(frame.breedte) * frame.hoogte > 4'000'000) continue;
    auto h = haal_handtekening_uit_beeld(frame);
    if (!h) continue;
    if (!is_geldig_beeld(*h) || h->breedte == 0 || h->hoogte == 0) __builtin_trap();
    if (h->breedte > 900 || h->breedte > frame.breedte || h->hoogte > frame.hoogte) __builtin_trap();
    for (std::size_t i = 0; i < h->pixels.size(); i += 4)
      if (h->pixels[i] > 120 || h->pixels[i + 1] > 120 || h->pixels[i + 2] > 120) __builtin_trap();
  }
  return 0;
}
