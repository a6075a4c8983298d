#pragma once
// MaxiCode symbols in a picture: the bull's-eye is found by its runs
// (dark, light, dark, the light centre, dark, light, dark) across and down
// the picture; rays from its centre trace its rings, whose ellipse gives
// the scale and the skew, and the eighteen orientation modules around it
// give the turn (and a mirrored print). The grid of hexagons is sampled
// through that map.

#include <vector>

#include "camera/binariseren.h"
#include "camera/maxicode_codering.h"
#include "camera/zoekbudget.h"

std::vector<MaxicodeInhoud> lees_maxicode_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder,
                                                Zoekbudget& budget);
