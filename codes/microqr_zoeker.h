#pragma once
// Finds Micro QR codes: a symbol has one finder pattern, so the finder's
// own square gives the first map and which of its sides the timing
// patterns leave by; the format information then gives the size, and the
// timing patterns along the top row and left column fix the map over the
// whole symbol.

#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/grijsbeeld.h"
#include "codes/qr_zoeker.h"
#include "codes/zoekbudget.h"

// The Micro QR codes around the given finder patterns (best first); each
// finder tried spends from the budget. The grey picture and its thresholds
// (those `b` was made with) set the map right over the whole symbol.
struct MicroQrVondst {
  std::string tekst;
  Vierhoek hoeken{};
};

std::vector<MicroQrVondst> lees_microqr_codes(const Bitbeeld& b, const Grijsbeeld& g, const Drempelkaart& d,
                                            const std::vector<Vinderpatroon>& vinders, Zoekbudget& budget);
