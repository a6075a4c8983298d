#pragma once
// The finders of drawn lines to write on and of drawn leader dots in the
// grey image of a form.

#include <cstddef>
#include <span>
#include <vector>

#include "documenten/ocr.h"
#include "invullen/plat.h"

// Drawn lines with room above them and no text on them, appended to the
// page's places (h the page's median line height); a piece of a line that
// noise broke lengthens the place of the line found before it.
void zoek_lijnplekken(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                      std::vector<Plek>& plekken);

namespace antwoordplekken {

// Leader dots drawn on the page, where recognition reads them as anything
// or not at all: a row of dots at least 3 h long with nothing above it up to
// a line's height. The place lies on the dots, labelled as a drawn line is.
void zoek_stippelplekken(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                         std::vector<Plek>& plekken);

}  // namespace antwoordplekken
