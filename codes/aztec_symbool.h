#pragma once
// One Aztec symbol from its modules: the mode message in the ring around
// the bull's-eye (its orientation marks, layers and data codeword count,
// checked over GF(16)), the layers read in their spiral order, past the
// reference grid of full-range symbols, their error correction and bit
// stuffing, and the text. Runes carry one byte in the mode message.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "codes/aztec_codering.h"
#include "codes/modulerooster.h"

struct AztecModus {
  bool compact = true;
  int lagen = 0;        // 0 for a rune
  int datawoorden = 0;  // for a rune: its value
};

// The ring of the mode message lies this many modules from the centre.
inline int aztec_modusring(bool compact) { return compact ? 5 : 7; }

// Modules on a side (compact 15..27, full 19..151).
int aztec_zijde(bool compact, int lagen);

// The places (relative to the centre, x right, y down) of the twelve
// orientation modules with whether each is dark, and of the mode message
// bits in reading order.
struct AztecPlek {
  int x, y;
  bool donker;
};
const std::vector<AztecPlek>& aztec_orientatie(bool compact);
std::vector<std::pair<int, int>> aztec_modusplekken(bool compact);

// The mode message from its 28 (compact) or 40 bits; none beyond repair
// or for an impossible symbol. A compact message may be a rune's.
std::optional<AztecModus> lees_aztec_modus(std::span<const std::uint8_t> bits, bool compact);

// The symbol's text from its modules (the side aztec_zijde gives, upright:
// the three-module orientation mark top left).
std::optional<AztecInhoud> lees_aztec_rooster(const Modulerooster& r, const AztecModus& m);
