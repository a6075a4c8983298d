// Rendering a page into a 32-bit BGRA bitmap.
#pragma once

#include <optional>

#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"

namespace pdfmotor {

// An image XObject's pixels as PDFium's FPDFImageObj_GetBitmap gives them
// (BGRA, unscaled); false when the image cannot be decoded.
bool decodeer_beeldobject(Document& doc, const ObjPtr& stroom, BitmapHandvat& uit);

// Pictures along the device's axes drawn, and turned ones stretched, by the
// slow per-pixel sums in doubles only, which the quick way gives the same
// bytes as (for tests that hold the two to each other).
void teken_beelden_precies(bool aan);

// Page space to the pixels of a page drawn at (start_x, start_y) in size_x by
// size_y, turned by draai quarter turns beside the page's own; absent for a
// page without area.
std::optional<Matrix> pagina_naar_apparaat(const PaginaInfo& p, int start_x, int start_y, int size_x, int size_y,
                                           int draai);
void teken_pagina(BitmapHandvat& bm, Document& doc, const PaginaInfo& p, int start_x, int start_y, int size_x,
                  int size_y, int draai, int vlaggen, bool alleen_formulieren);

}  // namespace pdfmotor
