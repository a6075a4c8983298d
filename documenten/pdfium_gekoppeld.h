#pragma once
// The function table over our engine linked into the program itself, for the
// test and fuzz programs that open PDFs without loading the library.

#include "documenten/pdfium.h"

inline const PdfiumTabel& gekoppelde_pdfium_tabel() {
  static const PdfiumTabel tabel = [] {
    PdfiumTabel t;
#define GEKOPPELD_SLOT(naam) t.naam = &::naam;
    PDFIUM_TABEL_SLOTS(GEKOPPELD_SLOT)
#undef GEKOPPELD_SLOT
    return t;
  }();
  return tabel;
}
