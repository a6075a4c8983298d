#pragma once
// The codewords of a MaxiCode symbol as text: the bit places of its 33
// rows of hexagons, error correction of the primary and the secondary
// message, code sets A to E with their shifts, latches and lock-ins, nine
// digits in five codewords, ECI, structured append, and the structured
// carrier message (postcode, country, service class) of modes 2 and 3.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codes/grijsbeeld.h"

struct MaxicodeInhoud {
  std::string tekst;  // UTF-8
  int modus = 0;      // 2 ... 6
  // Structured append: this symbol's place (from 1) among so many; 0 when
  // the symbol stands alone.
  int deel = 0;
  int delen = 0;
  Vierhoek hoeken{};  // where the symbol lies; the finder sets it
};

constexpr int MAXICODE_RIJEN = 33;
constexpr int MAXICODE_KOLOMMEN = 30;
constexpr int MAXICODE_WOORDEN = 144;

// The bit a module holds: codeword * 6 + bit (0 the highest of the six),
// or -1 for the modules that hold none (the orientation marks, the
// bull's-eye and the places outside the grid).
int maxicode_bitplek(int rij, int kolom);

struct MaxicodeMerk {
  int rij, kolom;
  bool donker;
};
// The eighteen modules around the bull's-eye that show how the symbol lies.
std::span<const MaxicodeMerk> maxicode_orientatie();

// Corrects the 144 codewords in place and reads them; none when the errors
// are beyond repair or the mode is not one of 2 to 6.
std::optional<MaxicodeInhoud> lees_maxicode_woorden(std::span<int, MAXICODE_WOORDEN> woorden);

// The codewords of a symbol from its data codewords (94, or 78 in mode 5;
// the first holds the mode), for test symbols.
std::array<int, MAXICODE_WOORDEN> maxicode_met_correctie(std::span<const int> data);
