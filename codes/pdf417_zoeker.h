#pragma once
// PDF417 symbols in a picture, compact ones included: scan lines across
// and down the picture (each read from both ends) find the start pattern
// and read the codewords behind it; the row indicators place every
// codeword in its row, the readings of many lines vote per place, and the
// error correction over GF(929) repairs what the votes got wrong or left
// empty.

#include <optional>
#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/pdf417_codering.h"
#include "codes/streep_lijn.h"
#include "codes/zoekbudget.h"

struct Pdf417Vondst {
  std::string tekst;
  std::optional<Pdf417Macro> macro;  // a segment of a structured message
  // The symbol's corners in the picture (top left, top right, bottom right,
  // bottom left as the symbol reads): from its start and stop patterns on
  // the first and last lines that saw them.
  std::optional<Vierhoek> hoeken;
};

// The rows and columns come from lijnen, which the line codes share.
std::vector<Pdf417Vondst> lees_pdf417_codes(Lijnruns& lijnen, bool harder, Zoekbudget& budget);

// Whether a line's runs (against the thresholds) may hold a start or stop
// pattern, from either end: only such lines are read further.
bool pdf417_lijn_kandidaat(const Runs& runs);

// The messages of the symbols read: the segments of one file id joined in
// their order into one text; when segments are missing, what is there
// followed by a sentence that says which parts are missing. A message lies
// where its first segment read lies.
struct Pdf417Bericht {
  std::string tekst;
  std::optional<Vierhoek> hoeken;
};
std::vector<Pdf417Bericht> pdf417_berichten(const std::vector<Pdf417Vondst>& vondsten);

// The codewords of one symbol (length codeword first, rows top to bottom)
// and its error correction level as text; none beyond repair.
std::vector<int> pdf417_herstelde_woorden(std::vector<int> woorden, int niveau, const std::vector<int>& wissen);
