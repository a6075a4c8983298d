// Annotations drawn on a page: their normal appearance streams placed on
// their rectangles, and the border of a link that has none.
#pragma once

#include "pdfmotor/document.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Doek;

// The page's annotations that are shown (not hidden, not pop-ups): form
// widgets when widgets is set, the others when anderen is.
void teken_annotaties(Doek& doek, Document& doc, const PaginaInfo& p, const Matrix& naar_apparaat, bool widgets,
                      bool anderen);

}  // namespace pdfmotor
