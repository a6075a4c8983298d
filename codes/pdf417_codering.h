#pragma once
// The data codewords of a PDF417 symbol as text: text compaction (its four
// sub-modes and the byte shift), byte and numeric compaction, ECI, and the
// macro control block of structured append, which adds nothing to the text.

#include <optional>
#include <span>
#include <string>
#include <vector>

// woorden starts with the length codeword. None for codewords that break
// the rules, an unknown ECI or bytes invalid in their set.
std::optional<std::string> lees_pdf417_codering(std::span<const int> woorden);

// The macro block of one segment of a structured message.
struct Pdf417Macro {
  int segment = 0;             // the segment's index, from 0
  std::vector<int> bestand;    // the file id, as its codewords
  std::optional<int> aantal;   // the number of segments, when the block gives it
  bool laatste = false;        // the block marks the last segment
};

// The macro block of the data codewords (starting with the length
// codeword); none when there is none or it breaks the rules.
std::optional<Pdf417Macro> lees_pdf417_macro(std::span<const int> woorden);
