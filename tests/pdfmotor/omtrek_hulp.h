// Helpers of the glyph program tests: the box around an outline and the
// count of its pieces of one kind.
#pragma once

#include <algorithm>
#include <vector>

#include "pdfmotor/motor.h"

namespace pdfmotor_test {

inline pdfmotor::Rechthoek doos_van(const std::vector<pdfmotor::PadDeel>& pad) {
  using pdfmotor::PadDeel;
  pdfmotor::Rechthoek r{1e300, 1e300, -1e300, -1e300};
  for (const auto& d : pad) {
    int n = d.soort == PadDeel::Bezier ? 3 : d.soort == PadDeel::Sluit ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      r.links = std::min(r.links, d.x[i]);
      r.rechts = std::max(r.rechts, d.x[i]);
      r.onder = std::min(r.onder, d.y[i]);
      r.boven = std::max(r.boven, d.y[i]);
    }
  }
  return r;
}

inline int tel(const std::vector<pdfmotor::PadDeel>& pad, pdfmotor::PadDeel::Soort s) {
  int n = 0;
  for (const auto& d : pad) n += d.soort == s;
  return n;
}

}  // namespace pdfmotor_test
