// Images: drawing a page's pictures onto the canvas. Their decoding, a
// picture's pixels as a page object gives them and the document's store of
// decoded pictures are in beelden_decoderen.h.
#pragma once

#include "pdfmotor/document.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Doek;

// Draws an image drawing (Tekening::Beeld) onto the canvas through
// naar_apparaat, page space to device pixels.
void teken_beeld(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat);

// Pictures along the device's axes drawn, and turned ones stretched, by the
// slow per-pixel sums in doubles only, which the quick way gives the same
// bytes as (for tests that hold the two to each other).
void teken_beelden_precies(bool aan);

}  // namespace pdfmotor
