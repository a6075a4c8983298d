#pragma once
// A phone's photo of a page in poor light, made from a rendered page: the
// page on a darker table around it, a lamp's light falling off towards one
// side, and grain of about 18 grey levels on every pixel.
#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "documenten/beeld.h"

// rand: a seed for the grain, so that a test's photos differ from each other
// the same way on every run. tafel: the table's width around the page, as a
// share of the page's width in thousandths (0 for a photo of the page alone).
inline Beeld korrelige_foto(const Beeld& pagina, std::uint32_t rand = 12345, std::uint32_t tafel = 50) {
  const std::uint32_t m = pagina.breedte * tafel / 1000;
  Beeld foto{{}, pagina.breedte + 2 * m, pagina.hoogte + 2 * m};
  foto.pixels.resize(static_cast<std::size_t>(foto.breedte) * foto.hoogte * 4);
  std::uint32_t toeval = rand;
  for (std::uint32_t y = 0; y < foto.hoogte; ++y)
    for (std::uint32_t x = 0; x < foto.breedte; ++x) {
      const bool op_pagina = x >= m && y >= m && x < m + pagina.breedte && y < m + pagina.hoogte;
      const std::size_t i = op_pagina ? (static_cast<std::size_t>(y - m) * pagina.breedte + (x - m)) * 4 + 1 : 0;
      const int papier = op_pagina ? pagina.pixels[i] : 120;
      // From full light on the left to a bit over half on the right.
      const int licht = 1000 - static_cast<int>(450ull * x / foto.breedte);
      int som = 0;
      for (int k = 0; k < 4; ++k) {
        toeval = toeval * 1103515245u + 12345u;
        som += static_cast<int>(toeval >> 24);
      }
      const int g = papier * 235 / 255 * licht / 1000 + (som - 510) / 8;
      std::uint8_t* p = &foto.pixels[(static_cast<std::size_t>(y) * foto.breedte + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
      p[3] = 255;
    }
  return foto;
}

// Whether b is the photo a, kept as a JPEG: the same size, and the grey of
// each block of 8 x 8 pixels (which a JPEG keeps, its grain aside) within a
// few levels of a's on average.
inline bool is_dezelfde_foto(const Beeld& a, const Beeld& b) {
  if (a.breedte != b.breedte || a.hoogte != b.hoogte || a.pixels.size() != b.pixels.size()) return false;
  std::uint64_t verschil = 0, blokken = 0;
  for (std::uint32_t by = 0; by + 8 <= a.hoogte; by += 8)
    for (std::uint32_t bx = 0; bx + 8 <= a.breedte; bx += 8, ++blokken) {
      int som = 0;
      for (std::uint32_t y = by; y < by + 8; ++y)
        for (std::uint32_t x = bx; x < bx + 8; ++x) {
          const std::size_t i = (static_cast<std::size_t>(y) * a.breedte + x) * 4;
          som += a.pixels[i] - b.pixels[i];
        }
      verschil += static_cast<std::uint64_t>(std::abs(som)) / 64;
    }
  return verschil <= 3 * blokken;
}
