#pragma once
// The finder of drawn check boxes in the grey image of a form: empty squares
// standing free of the letters around them.

#include <cstddef>
#include <span>
#include <vector>

#include "documenten/ocr.h"
#include "invullen/plat.h"

// Drawn check boxes, appended to the page's places (h the page's median line
// height), each labelled by the words right of it on its row.
void zoek_vakjes(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken);

// Rows y .. y + s - 1 in which column c or c + 1 is dark; rows past the
// bottom are not dark, a column past the right edge gives 0.
std::size_t tel_donkere_rijen(const Grijsbeeld& beeld, std::size_t c, std::size_t y, std::size_t s);
