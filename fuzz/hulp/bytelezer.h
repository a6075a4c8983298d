#pragma once
// Shared by the fuzz targets that build records from raw bytes: numbers and
// coordinates read one byte at a time, zero once the bytes run out.

#include <cstddef>
#include <cstdint>
#include <limits>

struct Bytelezer {
  const std::uint8_t* data;
  std::size_t grootte;
  std::size_t pos = 0;
  std::uint8_t byte() { return pos < grootte ? data[pos++] : 0; }
  // A coordinate: mostly a byte times schaal, sometimes a negative fraction
  // or a float no page has (NaN, infinities, the largest float).
  float maat(float schaal = 1.0f) {
    const std::uint8_t b = byte();
    switch (b) {
      case 250: return std::numeric_limits<float>::quiet_NaN();
      case 251: return std::numeric_limits<float>::infinity();
      case 252: return -std::numeric_limits<float>::infinity();
      case 253: return std::numeric_limits<float>::max();
      case 254: return -std::numeric_limits<float>::max();
      case 255: return -static_cast<float>(byte()) / 7.0f;
      default: return static_cast<float>(b) * schaal;
    }
  }
};
