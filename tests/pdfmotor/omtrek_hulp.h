// Helper of the glyph program tests: the count of an outline's pieces of one
// kind (pdfmotor::pad_doos gives the box around it).
#pragma once

#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor_test {

inline int tel(const std::vector<pdfmotor::PadDeel>& pad, pdfmotor::PadDeel::Soort s) {
  int n = 0;
  for (const auto& d : pad) n += d.soort == s;
  return n;
}

}  // namespace pdfmotor_test
