#pragma once
// How much recognised lines look like real Dutch or English text: readings of
// one page are compared by this score, the highest wins. Common words, numbers
// and plausible words earn points; a line's points count by the square of the
// share of its characters that stand in real-looking words, and every token
// of letters or digits that makes no word costs a point. Paper grain read as
// many short junk "words" so earns nothing and costs, and cannot outweigh
// fewer real words.

#include <cstdint>
#include <vector>

#include "documenten/ocr.h"

std::uint64_t tekst_score(const std::vector<OcrRegel>& regels);
