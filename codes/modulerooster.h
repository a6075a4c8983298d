#pragma once
// The modules of a two-dimensional code as sampled from the picture: one
// byte per module, 1 dark, row by row from the top left.

#include <cstdint>
#include <vector>

struct Modulerooster {
  int breedte = 0;
  int hoogte = 0;
  std::vector<std::uint8_t> m;
  Modulerooster() = default;
  Modulerooster(int b, int h) : breedte(b), hoogte(h), m(std::size_t(b) * std::size_t(h), 0) {}
  bool op(int x, int y) const { return m[std::size_t(y) * std::size_t(breedte) + std::size_t(x)] != 0; }
  void zet(int x, int y, bool donker) { m[std::size_t(y) * std::size_t(breedte) + std::size_t(x)] = donker; }
};
