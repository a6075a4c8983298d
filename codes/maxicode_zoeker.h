#pragma once
// MaxiCode symbols in a picture: the bull's-eye is found by its runs
// (dark, light, dark, the light centre, dark, light, dark) across and down
// the picture; rays from its centre trace its rings, whose ellipse gives
// the scale and the skew, and the eighteen orientation modules around it
// give the turn (and a mirrored print). The grid of hexagons is sampled
// through that map.

#include <vector>

#include "codes/binariseren.h"
#include "codes/maxicode_codering.h"
#include "codes/roos.h"
#include "codes/zoekbudget.h"

// A bull's-eye's light centre and a ring's width in pixels.
struct MaxicodeKandidaat {
  Punt midden;
  double ring;
};

// The candidate centres a row's runs show, added to `kandidaten` (a
// centre found twice counts once); false once no more are wanted.
bool maxicode_kandidaten_in_rij(const Drempelbeeld& b, const Rijruns& rij, std::vector<MaxicodeKandidaat>& kandidaten);

// The symbols read at the candidates, in their order, while the budget lasts.
std::vector<MaxicodeInhoud> lees_maxicode_bij(const Drempelbeeld& b, const std::vector<MaxicodeKandidaat>& kandidaten,
                                              Zoekbudget& budget);

// Whether the picture can hold a MaxiCode symbol at all.
bool maxicode_past(const Grijsbeeld& g, const Drempelkaart& d);

// The picture's rows searched for MaxiCode symbols alone, and the symbols
// read.
std::vector<MaxicodeInhoud> lees_maxicode_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder,
                                                Zoekbudget& budget);
