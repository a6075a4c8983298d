// The decoders behind the error correction get whatever bits a damaged or
// hostile symbol holds: QR segments (first byte 0), Data Matrix codewords
// (1), Code 128 values (2) and PDF417 codewords, two bytes each, through
// the error correction at the level of the second byte (3), with their macro
// block, and GS1 DataBar Expanded bits, one per byte (4). No crash, no hang,
// and any text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "camera/code128.h"
#include "camera/databar_codering.h"
#include "camera/datamatrix_codering.h"
#include "camera/pdf417_codering.h"
#include "camera/pdf417_zoeker.h"
#include "camera/qr_segmenten.h"
#include "kern/utf8.h"

namespace {
void controleer(const std::optional<std::string>& t) {
  if (t && !utf8::is_geldig(*t)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::span<const std::uint8_t> rest(data + 2, size - 2);
  switch (data[0] % 5) {
    case 0: {
      auto q = lees_qr_segmenten(rest, data[1] % 40 + 1);
      controleer(q ? std::optional<std::string>(q->tekst) : std::nullopt);
      break;
    }
    case 1: {
      auto d = lees_dm_codering(rest);
      controleer(d ? std::optional<std::string>(d->tekst) : std::nullopt);
      break;
    }
    case 3: {
      std::vector<int> woorden, wissen;
      for (std::size_t i = 0; i + 1 < rest.size(); i += 2) {
        const int w = (rest[i] << 8 | rest[i + 1]) % 1000;
        if (w >= 929) wissen.push_back(int(woorden.size()));
        woorden.push_back(w >= 929 ? 0 : w);
      }
      controleer(lees_pdf417_codering(woorden));
      (void)lees_pdf417_macro(woorden);
      auto hersteld = pdf417_herstelde_woorden(woorden, data[1] % 9, wissen);
      if (!hersteld.empty()) controleer(lees_pdf417_codering(hersteld));
      break;
    }
    case 4: {
      std::vector<std::uint8_t> bits;
      for (auto b : rest) bits.push_back(b & 1u);
      controleer(lees_databar_bits(bits));
      break;
    }
    default: {
      std::vector<int> waarden = {103 + data[1] % 3};
      for (auto b : rest) waarden.push_back(b % 107);
      controleer(lees_code128_waarden(waarden));
      break;
    }
  }
  return 0;
}
