#pragma once
// The finder of rows of boxes that take one character each (a postcode, a
// date, an account number) in the grey image of a form.

#include <cstddef>
#include <span>
#include <vector>

#include "documenten/ocr.h"
#include "invullen/plat.h"

// Rows of four or more boxes of one size on one baseline with no option
// between them, appended to the page's places (h the page's median line
// height): one text place each, whose answer goes one character in a box
// (Plek::kam), labelled by the words on its left or the line above.
void zoek_kammen(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken);
