#pragma once
// A lone finder pattern's map onto the picture, for the codes that have
// only one (Micro QR, rectangular Micro QR): its four outer corners traced
// by rays from its centre, the parallelogram through them for each way
// round, and the grid sampled through a map.

#include <array>
#include <optional>
#include <vector>

#include "codes/grijsbeeld.h"
#include "codes/modulerooster.h"
#include "codes/perspectief.h"
#include "codes/qr_zoeker.h"

bool punt_donker(const Bitbeeld& b, Punt p);

// The module (x, y) dark through the map (its centre sampled).
bool module_donker(const Bitbeeld& b, const Perspectief& h, double x, double y);

// The finder's four outer corners in the order of increasing angle around
// its centre (clockwise on the picture); none when its rings are not
// found all round or the sides do not meet as a square's.
std::optional<std::array<Punt, 4>> vinderhoeken(const Bitbeeld& b, const Vinderpatroon& f);

// The four parallelograms mapping the finder's square (modules 0 to 7
// each way) onto the corners, corner draai first: one per way round.
std::array<std::optional<Perspectief>, 4> vinderkaarten(const std::array<Punt, 4>& hoeken, const Vinderpatroon& f);

// The maps of the ways round the finder that its surroundings fit, at least
// `minimum` by `score`, the best fitting first; none when its corners are
// not found.
std::vector<Perspectief> passende_vinderkaarten(const Bitbeeld& b, const Vinderpatroon& f,
                                                int (*score)(const Bitbeeld&, const Perspectief&), int minimum);

// The map stretched about the finder's centre (3.5, 3.5) by sx along the
// top row and sy down the left column.
Perspectief gerekt(const Perspectief& g, double sx, double sy);

// The grid of breedte by hoogte modules through the map; none when a
// module's centre falls outside the picture.
std::optional<Modulerooster> bemonster_rooster(const Bitbeeld& b, const Perspectief& h, int breedte, int hoogte);
