// The decoders behind the error correction get whatever bits a damaged or
// hostile symbol holds: QR segments (first byte 0), Data Matrix codewords
// (1), Code 128 values (2) and PDF417 codewords, two bytes each, through
// the error correction at the level of the second byte (3), with their macro
// block, and Micro QR segments of the version in the second byte, or a Micro
// QR grid of the rest's bits when they fill one (4); Aztec data bits, mode
// messages and codewords (0xA2); rectangular Micro QR segments of the version
// in the second byte, and a grid of that size from the rest's bits when they
// fill one (0xB7); GS1 DataBar Expanded bits, one per byte (0xDB); and
// MaxiCode codewords, as read or as data given their correction (0x4D). No
// crash, no hang, and any text is UTF-8.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codes/aztec_codering.h"
#include "codes/aztec_correctie.h"
#include "codes/aztec_symbool.h"
#include "codes/code128.h"
#include "codes/databar_codering.h"
#include "codes/datamatrix_codering.h"
#include "codes/maxicode_codering.h"
#include "codes/microqr_symbool.h"
#include "codes/pdf417_codering.h"
#include "codes/pdf417_zoeker.h"
#include "codes/qr_segmenten.h"
#include "codes/rmqr_symbool.h"
#include "kern/utf8.h"

namespace {
void controleer(const std::optional<std::string>& t) {
  if (t && !utf8::is_geldig(*t)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::span<const std::uint8_t> rest(data + 2, size - 2);
  // Aztec (first byte 0xA2): the bits as data, as a mode message, and as
  // codewords through the error correction of the field the second byte
  // names.
  if (data[0] == 0xA2) {
    std::vector<std::uint8_t> bits;
    for (std::uint8_t b : rest)
      for (int i = 7; i >= 0; --i) bits.push_back(std::uint8_t((b >> i) & 1));
    auto a = lees_aztec_codering(bits);
    controleer(a ? std::optional<std::string>(a->tekst) : std::nullopt);
    if (bits.size() >= 40) {
      lees_aztec_modus(std::span<const std::uint8_t>(bits.data(), 28), true);
      lees_aztec_modus(std::span<const std::uint8_t>(bits.data(), 40), false);
    }
    const int veld[] = {4, 6, 8, 10, 12};
    const int b = veld[data[1] % 5];
    std::vector<int> woorden;
    for (std::size_t i = 0; i + 1 < rest.size(); i += 2) woorden.push_back((rest[i] << 8 | rest[i + 1]) & ((1 << b) - 1));
    herstel_aztec_blok(woorden, int(data[1] >> 3) + 1, b);
    return 0;
  }
  if (data[0] == 0xB7) {
    const int versie = data[1] % RMQR_VERSIES;
    auto q = lees_rmqr_segmenten(rest, versie);
    controleer(q ? std::optional<std::string>(q->tekst) : std::nullopt);
    const int b = rmqr_breedte(versie), h = rmqr_hoogte(versie);
    if (rest.size() * 8 >= std::size_t(b * h)) {
      Modulerooster r(b, h);
      for (int i = 0; i < b * h; ++i) r.zet(i % b, i / b, (rest[std::size_t(i / 8)] >> (7 - i % 8)) & 1);
      if (auto d = lees_rmqr_rooster(r)) {
        auto t = lees_rmqr_segmenten(d->data, d->formaat.versie);
        controleer(t ? std::optional<std::string>(t->tekst) : std::nullopt);
      }
    }
    return 0;
  }
  // GS1 DataBar Expanded (first byte 0xDB): the low bit of each byte.
  if (data[0] == 0xDB) {
    std::vector<std::uint8_t> bits;
    for (auto b : rest) bits.push_back(b & 1u);
    controleer(lees_databar_bits(bits));
    return 0;
  }
  // MaxiCode (0x4D): 144 codewords as read, or the data codewords of mode 5
  // or another mode with their correction added.
  if (data[0] == 0x4D) {
    std::array<int, MAXICODE_WOORDEN> woorden{};
    if (data[1] & 1) {
      std::vector<int> d(data[1] & 2 ? 78 : 94, 33);
      for (std::size_t i = 0; i < rest.size() && i < d.size(); ++i) d[i] = rest[i] & 63;
      woorden = maxicode_met_correctie(d);
    } else {
      for (std::size_t i = 0; i < rest.size() && i < woorden.size(); ++i) woorden[i] = rest[i] & 63;
    }
    auto m = lees_maxicode_woorden(woorden);
    controleer(m ? std::optional<std::string>(m->tekst) : std::nullopt);
    return 0;
  }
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
      const int versie = data[1] % 4 + 1;
      const std::size_t bits = rest.size() * 8 - std::min<std::size_t>(rest.size() * 8, (data[1] / 4) % 8);
      auto q = lees_microqr_segmenten(rest, bits, versie);
      controleer(q ? std::optional<std::string>(q->tekst) : std::nullopt);
      const int n = microqr_zijde(versie);
      if (rest.size() * 8 >= std::size_t(n * n)) {
        Modulerooster r(n, n);
        for (int i = 0; i < n * n; ++i) r.zet(i % n, i / n, (rest[std::size_t(i / 8)] >> (7 - i % 8)) & 1);
        if (auto d = lees_microqr_rooster(r)) {
          auto t = lees_microqr_segmenten(d->data, d->bits, d->formaat.versie);
          controleer(t ? std::optional<std::string>(t->tekst) : std::nullopt);
        }
      }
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
