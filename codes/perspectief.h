#pragma once
// Plane-to-plane perspective maps: the grid of a code's modules onto the
// picture, from four corresponding points or fitted to many.

#include <optional>
#include <span>

#include "codes/grijsbeeld.h"

struct Perspectief {
  // x' = (a11 x + a12 y + a13) / (a31 x + a32 y + a33), y' likewise with a2*.
  double a11 = 1, a12 = 0, a13 = 0, a21 = 0, a22 = 1, a23 = 0, a31 = 0, a32 = 0, a33 = 1;
  Punt naar(double x, double y) const;
  // The rectangle from (x0, y0) to (x1, y1) in the picture.
  Vierhoek vlak(double x0, double y0, double x1, double y1) const {
    return {naar(x0, y0), naar(x1, y0), naar(x1, y1), naar(x0, y1)};
  }
};

// The map that sends van[i] to naar[i] for four points; none when three of
// them lie on one line.
std::optional<Perspectief> perspectief_tussen(std::span<const Punt, 4> van, std::span<const Punt, 4> naar);

// The least-squares map sending van[i] near naar[i] (at least four pairs).
std::optional<Perspectief> perspectief_passend(std::span<const Punt> van, std::span<const Punt> naar);

// The least-squares affine map (a parallelogram) sending van[i] near
// naar[i] (at least three pairs not on one line): steadier than a
// perspective one where the points cover only part of the symbol or hold
// the noise of traced lines.
std::optional<Perspectief> affien_passend(std::span<const Punt> van, std::span<const Punt> naar);

// Whether p lies inside the four-sided figure h (either way round), or
// within marge pixels of it.
bool binnen_vierhoek(const Vierhoek& h, Punt p, double marge);
