#pragma once
// Grey and black-and-white pictures, one byte per pixel, rows top-down with
// nothing between them: the grey picture of the whole program (the code
// reader's input, the pages that the form finder and the page recognition
// look at), and the code reader's black-and-white pictures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A grey picture. Its pixels may be fewer than its size says where it was
// cut short; whoever reads it checks that first.
struct Grijsbeeld {
  std::vector<std::uint8_t> pixels;  // 0 black .. 255 white
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  std::uint8_t op(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * breedte + x]; }
};

// One byte per pixel: 1 dark, 0 light.
struct Bitbeeld {
  std::vector<std::uint8_t> pixels;
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  bool zwart(int x, int y) const {
    return x >= 0 && y >= 0 && std::uint32_t(x) < breedte && std::uint32_t(y) < hoogte &&
           pixels[std::size_t(y) * breedte + std::uint32_t(x)] != 0;
  }
};

// A point in image pixels (the centre of pixel (x, y) is at x + 0.5, y + 0.5).
struct Punt {
  double x = 0;
  double y = 0;
};

// Where a code lies in the picture: its four corners in turn round it.
using Vierhoek = std::array<Punt, 4>;

// The pixel under a point; a point outside the picture (or not a number, from
// a degenerate map) is light. Checked before the conversion to int, which
// would overflow for points far outside.
inline bool zwart_bij(const Bitbeeld& b, Punt p) {
  if (!(p.x >= 0 && p.y >= 0 && p.x < double(b.breedte) && p.y < double(b.hoogte))) return false;
  return b.zwart(int(p.x), int(p.y));
}
