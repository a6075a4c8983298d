#pragma once
// Finds Data Matrix symbols in a black-and-white picture: every connected
// dark shape that is nearly a four-sided figure is a candidate; its sides
// are fitted to the edge, and the solid L and the alternating clock tracks
// decide which corner is which and how many modules it has.

#include <string>
#include <vector>

#include "codes/grijsbeeld.h"
#include "codes/zoekbudget.h"

struct DmVondst {
  std::string tekst;
  bool gs1 = false;
  Punt midden;
  Vierhoek hoeken{};
};

// Shapes already looked at are marked in the picture itself: it is of no
// further use to the caller, but its buffer is.
std::vector<DmVondst> lees_datamatrix_codes(Bitbeeld& b, bool harder, Zoekbudget& budget);
