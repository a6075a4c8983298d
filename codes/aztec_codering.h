#pragma once
// The data bits of an Aztec symbol as text: the upper, lower, mixed,
// punctuation and digit modes with their latches and shifts, binary shift
// (also with the long length), FLG(n) for ECI and FNC1, and the header of
// structured append.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codes/grijsbeeld.h"

struct AztecInhoud {
  std::string tekst;  // UTF-8; GS1 fields separated by GS (0x1D)
  bool gs1 = false;
  // Structured append: this symbol's place (from 1) among so many, and the
  // message's id; 0 when the symbol stands alone.
  int deel = 0;
  int delen = 0;
  std::string id;
  Vierhoek hoeken{};  // where the symbol lies; the finder sets it
};

// One bit per byte (0 or 1), as the symbol holds them after unstuffing.
// None when the bits break off inside a value, FLG(7) appears, an ECI
// names a set the reader does not know or bytes are invalid in their set.
std::optional<AztecInhoud> lees_aztec_codering(std::span<const std::uint8_t> bits);
