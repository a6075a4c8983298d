#pragma once
// The data codewords of a PDF417 symbol as text: text compaction (its four
// sub-modes and the byte shift), byte and numeric compaction, ECI, and the
// macro control block of structured append, which adds nothing to the text.

#include <optional>
#include <span>
#include <string>

// woorden starts with the length codeword. None for codewords that break
// the rules, an unknown ECI or bytes invalid in their set.
std::optional<std::string> lees_pdf417_codering(std::span<const int> woorden);
