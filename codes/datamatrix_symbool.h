#pragma once
// Data Matrix ECC 200: the symbol sizes, the placement of codewords in the
// module grid and the interleaved Reed-Solomon blocks.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codes/modulerooster.h"

struct DmMaat {
  int rijen, kolommen;              // the whole symbol in modules
  int gebied_rijen, gebied_kolommen;  // the data area of one region
  int data, correctie, blokken;     // codewords
};

// Every ECC 200 size, square and rectangular.
std::span<const DmMaat> dm_maten();

// The data codewords of a sampled symbol (finder and clock tracks
// included in the grid); none when the size is unknown or the errors are
// beyond repair.
std::optional<std::vector<std::uint8_t>> lees_dm_rooster(const Modulerooster& r);
