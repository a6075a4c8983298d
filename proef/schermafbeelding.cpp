#include "proef/schermafbeelding.h"

#include <algorithm>
#include <limits>

namespace {
void zet32(std::string& s, std::int64_t w) {
  auto v = static_cast<std::uint32_t>(w);
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void zet16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
}  // namespace

std::optional<std::int32_t> pixelbytes(std::int32_t breedte, std::int32_t hoogte) {
  if (breedte <= 0 || hoogte <= 0) return std::nullopt;
  std::int64_t n = static_cast<std::int64_t>(breedte) * hoogte * 4;
  // The file size (54 more) must fit too.
  if (n > std::numeric_limits<std::int32_t>::max() - 54) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

std::string bmp_infokop(std::int32_t breedte, std::int32_t hoogte) {
  std::string k;
  zet32(k, 40);
  zet32(k, breedte);
  zet32(k, hoogte);  // positive: the bottom row first
  zet16(k, 1);
  zet16(k, 32);
  for (int i = 0; i < 6; ++i) zet32(k, 0);  // BI_RGB, size, resolution, colours
  return k;
}

std::string bmp_bestand(std::string_view infokop, std::span<const std::uint8_t> pixels) {
  std::string b = "BM";
  zet32(b, 54 + static_cast<std::int64_t>(pixels.size()));
  zet32(b, 0);
  zet32(b, 54);
  b += infokop.substr(0, 40);
  b.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  return b;
}

bool is_een_kleur(std::span<const std::uint8_t> pixels, std::int32_t breedte, std::int32_t hoogte, std::int32_t x,
                  std::int32_t y, std::int32_t w, std::int32_t h) {
  // Clip to the picture.
  const std::int64_t x0 = std::max<std::int64_t>(0, x), y0 = std::max<std::int64_t>(0, y);
  const std::int64_t x1 = std::min<std::int64_t>(breedte, static_cast<std::int64_t>(x) + w);
  const std::int64_t y1 = std::min<std::int64_t>(hoogte, static_cast<std::int64_t>(y) + h);
  if (x0 >= x1 || y0 >= y1) return true;
  if (static_cast<std::uint64_t>(breedte) * static_cast<std::uint64_t>(hoogte) * 4 > pixels.size()) return true;
  const std::uint8_t* eerste = nullptr;
  for (std::int64_t rij = y0; rij < y1; ++rij) {
    const std::int64_t regel = hoogte - 1 - rij;  // the bottom row is stored first
    for (std::int64_t k = x0; k < x1; ++k) {
      const std::uint8_t* p = pixels.data() + static_cast<std::size_t>((regel * breedte + k) * 4);
      if (!eerste) eerste = p;
      else if (p[0] != eerste[0] || p[1] != eerste[1] || p[2] != eerste[2]) return false;
    }
  }
  return true;
}
