#pragma once
// Aztec symbols in a picture: the bull's-eye is found by its runs of
// equal width (dark, light, dark, light, dark) across and down the
// picture; rays from its centre trace its rings, whose corners give the
// map from modules to the picture, so that turned, mirrored and skewed
// symbols read. The orientation marks and the mode message then say how
// the symbol lies and how large it is.

#include <vector>

#include "codes/aztec_codering.h"
#include "codes/binariseren.h"
#include "codes/roos.h"
#include "codes/zoekbudget.h"

// A bull's-eye's centre and its module width in pixels. Blur fills in the
// light ring round the one dark module at the centre, or makes the centre
// light with it: a light centre three modules wide inside the dark ring at
// two modules is a bull's-eye too.
struct AztecKandidaat {
  Punt midden;
  double module;
  bool licht_midden = false;
};

// The candidate centres a row's runs show, added to `kandidaten` (a
// centre found twice counts once); false once no more are wanted.
bool aztec_kandidaten_in_rij(const Drempelbeeld& b, const Rijruns& rij, std::vector<AztecKandidaat>& kandidaten);

// The symbols read at the candidates, in their order, while the budget lasts.
std::vector<AztecInhoud> lees_aztec_bij(const Drempelbeeld& b, const std::vector<AztecKandidaat>& kandidaten,
                                        Zoekbudget& budget);

// Whether the picture can hold an Aztec symbol at all.
bool aztec_past(const Grijsbeeld& g, const Drempelkaart& d);

// The picture's rows searched for Aztec symbols alone, and the symbols read.
std::vector<AztecInhoud> lees_aztec_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder, Zoekbudget& budget);
