#pragma once
// Aztec symbols in a picture: the bull's-eye is found by its runs of
// equal width (dark, light, dark, light, dark) across and down the
// picture; rays from its centre trace its rings, whose corners give the
// map from modules to the picture, so that turned, mirrored and skewed
// symbols read. The orientation marks and the mode message then say how
// the symbol lies and how large it is.

#include <vector>

#include "camera/aztec_codering.h"
#include "camera/binariseren.h"
#include "camera/zoekbudget.h"

std::vector<AztecInhoud> lees_aztec_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder, Zoekbudget& budget);
