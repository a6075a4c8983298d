#pragma once
// A grey picture, one byte per pixel, rows top-down with no gap: what the
// code reader works on, and what a page is drawn into for the code search.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Grijsbeeld {
  std::vector<std::uint8_t> pixels;  // 0 black .. 255 white
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  std::uint8_t op(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * breedte + x]; }
};
