// One JPEG 2000 code-block: the arithmetic decoder and the three coding
// passes with their mode switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdfmotor::jpx {

// A run of coding passes whose bytes form one terminated codeword.
struct Segment {
  int begin_pass = 0;
  int passes = 0;
  size_t lengte = 0;
  bool raw = false;  // bypass: significance and refinement bits stored plainly
};

struct BlokIn {
  const uint8_t* data;
  size_t lengte;
  const Segment* segs;
  size_t nsegs;
  int b, h;
  int band;       // 0 LL, 1 HL, 2 LH, 3 HH
  int stijl;      // the code-block style bits
  int vlak;       // index of the most significant bit-plane that is coded
  int passes;
};

// Per sample: twice the magnitude plus the half step of the last bit-plane
// decoded (so the value is reconstructed at the middle of its interval), and
// the sign.
struct BlokWerk {
  std::vector<uint32_t> mag;
  std::vector<uint8_t> neg;
  std::vector<uint32_t> vlag;
  std::vector<uint8_t> strook;
};

// Fills w.mag and w.neg (b*h each). False when the block's data were not
// usable to the end (what was decoded stays).
bool decodeer_blok(const BlokIn& in, BlokWerk& w);

}  // namespace pdfmotor::jpx
