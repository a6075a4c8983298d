#pragma once
// The one-dimensional codes of a picture: scan lines across it (and, when
// trying harder, down it), each read from both ends; a code counts only when
// several lines give the same text.

#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/codeformaat.h"
#include "codes/streep_lijn.h"

struct Streepresultaat {
  Codeformaat formaat;
  std::string tekst;
  // Where it was read: the rectangle round the ends of its reads, along
  // and across the lines most of them were read on.
  Vierhoek hoeken{};
};

// The rows and columns come from lijnen, which PDF417 shares.
std::vector<Streepresultaat> lees_streepcodes(Lijnruns& lijnen, bool harder);
