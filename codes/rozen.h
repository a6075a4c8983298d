#pragma once
// Aztec and MaxiCode symbols both have a bull's-eye in their middle: one
// walk over the picture's rows finds the candidate centres of both, and
// each kind then reads its own with a budget of its own.

#include <span>
#include <vector>

#include "codes/aztec_zoeker.h"
#include "codes/maxicode_zoeker.h"

struct Roosvondsten {
  std::vector<AztecInhoud> aztec;
  std::vector<MaxicodeInhoud> maxicode;
};

// kleuren, when given, holds each pixel's colour against d (non-zero:
// dark), as the binarisation made it. A centre inside one of the symbols
// read already (`gelezen`) is not tried: two symbols do not overlap.
Roosvondsten lees_roos_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder, Zoekbudget& aztec_budget,
                             Zoekbudget& maxicode_budget, const Bitbeeld* kleuren = nullptr,
                             std::span<const Vierhoek> gelezen = {});
