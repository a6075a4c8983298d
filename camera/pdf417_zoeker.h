#pragma once
// PDF417 symbols in a picture, compact ones included: scan lines across
// and down the picture (each read from both ends) find the start pattern
// and read the codewords behind it; the row indicators place every
// codeword in its row, the readings of many lines vote per place, and the
// error correction over GF(929) repairs what the votes got wrong or left
// empty.

#include <string>
#include <vector>

#include "camera/binariseren.h"
#include "camera/zoekbudget.h"

std::vector<std::string> lees_pdf417_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder,
                                           Zoekbudget& budget);

// The codewords of one symbol (length codeword first, rows top to bottom)
// and its error correction level as text; none beyond repair.
std::vector<int> pdf417_herstelde_woorden(std::vector<int> woorden, int niveau, const std::vector<int>& wissen);
