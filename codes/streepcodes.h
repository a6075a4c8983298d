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
  // Where its bars lie, the same rectangle round the ends of the reads of
  // every row of a stacked GS1 DataBar symbol (the reads are counted on its
  // first row).
  Vierhoek vlak{};
};

// The rows and columns come from lijnen, which PDF417 shares.
std::vector<Streepresultaat> lees_streepcodes(Lijnruns& lijnen, bool harder);
// The columns lees_streepcodes will read, asked for ahead (kolommen_erbij),
// so that they are worked out in the pass down the rows PDF417 makes.
void streepkolommen_erbij(Lijnruns& lijnen, bool harder);
