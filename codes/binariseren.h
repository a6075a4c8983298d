#pragma once
// Black and white from grey with a threshold of its own for every 8 x 8
// block: the midpoint between the darkest and lightest values around it,
// where there is enough contrast there, otherwise one threshold for the
// whole image. Uneven light and low contrast stay readable.

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "codes/grijsbeeld.h"

struct Drempelkaart {
  std::vector<std::uint8_t> waarden;  // one threshold per block
  std::uint32_t kolommen = 0;          // blocks across
  std::uint32_t rijen = 0;             // blocks down
  static constexpr std::uint32_t blok = 8;
  std::uint8_t bij(std::uint32_t x, std::uint32_t y) const {
    return waarden[std::size_t(y / blok) * kolommen + x / blok];
  }
};

// The grey value at a point, taken between the four nearest pixel centres,
// less the threshold of the place: negative where the point is darker than
// its threshold. None where the four pixels do not all lie in the picture.
inline std::optional<double> grijs_boven_drempel(const Grijsbeeld& g, const Drempelkaart& d, Punt p) {
  const double fx = p.x - 0.5, fy = p.y - 0.5;
  if (!(fx >= 0 && fy >= 0) || d.waarden.empty()) return std::nullopt;
  const double vx = std::floor(fx), vy = std::floor(fy);
  if (!(vx + 1 < double(g.breedte) && vy + 1 < double(g.hoogte))) return std::nullopt;
  const auto x = std::uint32_t(vx), y = std::uint32_t(vy);
  const double ax = fx - vx, ay = fy - vy;
  const std::uint8_t* boven = g.pixels.data() + std::size_t(y) * g.breedte + x;
  const std::uint8_t* onder = boven + g.breedte;
  const double grijs = (double(boven[0]) * (1 - ax) + double(boven[1]) * ax) * (1 - ay) +
                       (double(onder[0]) * (1 - ax) + double(onder[1]) * ax) * ay;
  return grijs - double(d.bij(std::uint32_t(p.x), std::uint32_t(p.y)));
}

struct Binair {
  Bitbeeld beeld;
  Drempelkaart drempels;  // a grey value below its threshold is dark
};

// The block-sized working buffers of one black-and-white step. Kept with
// the result from one picture to the next, a stream of pictures fills no
// fresh memory: every value is written before it is read.
// Each held as narrow as its values allow (a grey value, a sum of 25 of
// them, a count up to 25): a picture's worth of blocks is a third of the
// fresh memory it would be as ints.
struct Binariseerwerk {
  std::vector<std::uint8_t> laag, hoog, midden, contrastrijk, n, lo, hi;
  std::vector<std::uint16_t> som, rij;
  std::vector<std::uint8_t> donkerst, lichtst;
  // The bytes held.
  std::size_t omvang() const;
};

Binair binariseer(const Grijsbeeld& grijs);
// The same into uit, in the buffers uit and werk already hold where they
// are large enough.
void binariseer(const Grijsbeeld& grijs, Binair& uit, Binariseerwerk& werk);

// The darkest and lightest grey value of every block, row by row of blocks
// (the blocks at the right and lower edge may be cut short).
void blok_uitersten(const Grijsbeeld& grijs, std::vector<int>& laag, std::vector<int>& hoog);
void blok_uitersten(const Grijsbeeld& grijs, std::vector<int>& laag, std::vector<int>& hoog, Binariseerwerk& werk);

// The threshold between the two classes of the whole histogram (Otsu).
std::uint8_t globale_drempel(const Grijsbeeld& grijs);

