#pragma once
// The place analysis of the PDF reader's code search, as far as it pairs
// boxes: which marks stand in a row as a code's do, and which paths touch.
// Both are worked out without comparing every two boxes; what they give is
// what comparing every two gives.

#include <cstddef>
#include <vector>

// A box in page space (y up), as the library's rectangles.
struct Plekdoos {
  float links = 0, onder = 0, rechts = 0, boven = 0;
};

// Two marks (i < j) standing in a row along x (or in a column), and the step
// between their middles.
struct Rijpaar {
  float stap = 0;
  std::size_t i = 0, j = 0;
  bool operator==(const Rijpaar&) const = default;
};

// The step between two marks of nearly the same size standing in a row
// (langs_x) or a column, close enough for a code's marks; 0 when they do not.
float plek_stap_op_rij(const Plekdoos& a, const Plekdoos& b, bool langs_x);
// Every pair of marks with a step (plek_stap_op_rij above 0), in no set order.
std::vector<Rijpaar> plek_rijparen(const std::vector<Plekdoos>& vormen, bool langs_x);
// Whether two paths' boxes touch (within a few points).
bool plekken_raken(const Plekdoos& a, const Plekdoos& b);
// For every box, the first box (in the given order) of the group it
// belongs to: boxes that touch, directly or through others, are one group.
std::vector<std::size_t> raakgroepen(const std::vector<Plekdoos>& dozen);
