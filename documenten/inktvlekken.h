#pragma once
// What the marks on a page picture are, before it is recognised: whether any
// of them could be a letter, or the page holds only rules, frames and large
// shapes; and how tall its letters are.

#include <cstddef>
#include <cstdint>

#include "documenten/beeld.h"

struct Inktvlekken {
  // Some mark of about a letter's size and shape: in ink, or as a hole in
  // ink (light letters on a dark field), at any of a few levels of grey.
  bool tekenachtig = false;
  // The letter-like marks at every level where there are any stand in a
  // grid, as the dots of a halftone picture do, not in lines of print.
  bool rooster = false;
  // The median height in pixels of the picture of the letter-like marks in
  // ink at mid-grey, measured when asked for; 0 when there are none.
  std::size_t teken_hoogte = 0;
};

// Looks at the blobs of the picture, reduced to at most 1200 pixels a side
// by averaging (a page of 300 dots per inch thus at 100). A letter-like mark
// has a longer side of at least 3 pixels there and at most a quarter of the
// width, and is no line (its longer side at most 20 times the shorter).
// The letter-like marks stand in a grid when nearly all have one of their
// kind and size beside them in their row and one above or below them in
// their column.
// hoogte: also measure the letters' height, which costs a full look at the
// picture even when a letter was found at once.
Inktvlekken bekijk_inktvlekken(const Beeld& beeld, bool hoogte = false);

// The median grey of the picture (0 black, 255 white), as the look above
// sees it: that of its paper on a page, where most is paper; a photo is
// darker. 255 for an empty picture.
std::uint8_t papiergrijs(const Beeld& beeld);
