#pragma once
// How much recognised lines look like real Dutch or English text: readings of
// one page are compared by this score, the highest wins.

#include <cstdint>
#include <vector>

#include "documenten/ocr.h"

std::uint64_t tekst_score(const std::vector<OcrRegel>& regels);
