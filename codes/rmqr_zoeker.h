#pragma once
// Finds rectangular Micro QR codes: a symbol has one finder pattern, whose
// square gives the first map and the way round (the timing pattern leaves
// it along the top row); the format information beside it gives the size,
// and the alignment patterns along both long edges and the sub-finder in
// the far corner, each looked for near where the map so far puts it, fix
// the map over the whole length.

#include <string>
#include <vector>

#include "codes/grijsbeeld.h"
#include "codes/qr_zoeker.h"
#include "codes/zoekbudget.h"

// The rectangular Micro QR codes around the given finder patterns; each
// finder tried spends from the budget. `gelezen`, when given, gets for
// each finder whether a code was read around it.
struct RmqrVondst {
  std::string tekst;
  Vierhoek hoeken{};
};

std::vector<RmqrVondst> lees_rmqr_codes(const Bitbeeld& b, const std::vector<Vinderpatroon>& vinders,
                                        Zoekbudget& budget, std::vector<bool>* gelezen = nullptr);
