// The plausibility score of recognised text over arbitrary bytes, and the
// look at a page picture's marks before it is recognised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "documenten/inktvlekken.h"
#include "documenten/tekst_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string invoer(reinterpret_cast<const char*>(data), size);
  (void)tekst_score({OcrRegel{invoer}, OcrRegel{invoer.substr(size / 2)}});
  // A picture as wide as the first byte says (up to 256), grey from the
  // bytes after it; rows as many as the bytes fill.
  if (size > 1) {
    const std::uint32_t breedte = data[0] + 1u;
    const std::uint32_t hoogte = static_cast<std::uint32_t>((size - 1) / breedte);
    if (hoogte > 0) {
      Beeld b{std::vector<std::uint8_t>(std::size_t{breedte} * hoogte * 4), breedte, hoogte};
      for (std::size_t i = 0; i < std::size_t{breedte} * hoogte; ++i)
        b.pixels[4 * i] = b.pixels[4 * i + 1] = b.pixels[4 * i + 2] = data[1 + i];
      (void)bekijk_inktvlekken(b, true);
    }
  }
  return 0;
}
