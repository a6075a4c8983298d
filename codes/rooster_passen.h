#pragma once
// A map from a symbol's modules to the picture, set right against the
// modules whose colour the symbol's kind fixes (finder, timing, reference
// grid, quiet zone). A map fitted to a finder alone drifts over a large
// symbol; moving the images of the four corners of the symbol until these
// modules agree best with the picture takes the drift out, so far as the
// picture is a plane seen in perspective.

#include <optional>
#include <span>
#include <array>

#include "codes/binariseren.h"
#include "codes/grijsbeeld.h"
#include "codes/perspectief.h"

struct BekendeModule {
  double x = 0, y = 0;  // the module's centre in module coordinates
  bool donker = false;
};

// Whether a point is dark: its grey value between the four nearest pixel
// centres below the threshold of the place; none outside the picture.
std::optional<bool> donker_op(const Grijsbeeld& g, const Drempelkaart& d, Punt p);

// How well a map agrees with the known modules: per module its grey value
// at the centre against the threshold of the place, signed by the colour it
// should have and bounded, summed. Higher is better.
double roosterscore(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& kaart,
                    std::span<const BekendeModule> bekend);

// The map refined from `begin`: the images of the four module-coordinate
// corners `hoeken` (a parallelogram) move in steps from half a module
// (`module` pixels) down to a sixteenth while the score grows. With
// `affien` the fourth corner follows the other three: where the known
// modules leave one corner free (a Micro QR code's far corner has only its
// quiet zone) the map stays a parallelogram. None when the corners come to
// lie on one line.
std::optional<Perspectief> rooster_passen(const Grijsbeeld& g, const Drempelkaart& d, const Perspectief& begin,
                                          const std::array<Punt, 4>& hoeken, double module,
                                          std::span<const BekendeModule> bekend, bool affien = false);
