// Rendering a page into a 32-bit BGRA bitmap.
#pragma once

#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"

namespace pdfmotor {

// An image XObject's pixels as PDFium's FPDFImageObj_GetBitmap gives them
// (BGRA, unscaled); false when the image cannot be decoded.
bool decodeer_beeldobject(Document& doc, const ObjPtr& stroom, BitmapHandvat& uit);

void teken_pagina(BitmapHandvat& bm, Document& doc, const PaginaInfo& p, int start_x, int start_y, int size_x,
                  int size_y, int draai, int vlaggen, bool alleen_formulieren);

}  // namespace pdfmotor
