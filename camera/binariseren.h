#pragma once
// Black and white from grey with a threshold of its own for every 8 x 8
// block: the midpoint between the darkest and lightest values around it,
// where there is enough contrast there, otherwise one threshold for the
// whole image. Uneven light and low contrast stay readable.

#include <cstdint>
#include <vector>

#include "camera/grijsbeeld.h"

struct Drempelkaart {
  std::vector<std::uint8_t> waarden;  // one threshold per block
  std::uint32_t kolommen = 0;          // blocks across
  std::uint32_t rijen = 0;             // blocks down
  static constexpr std::uint32_t blok = 8;
  std::uint8_t bij(std::uint32_t x, std::uint32_t y) const {
    return waarden[std::size_t(y / blok) * kolommen + x / blok];
  }
};

struct Binair {
  Bitbeeld beeld;
  Drempelkaart drempels;  // a grey value below its threshold is dark
};

Binair binariseer(const Grijsbeeld& grijs);

// The threshold between the two classes of the whole histogram (Otsu).
std::uint8_t globale_drempel(const Grijsbeeld& grijs);

