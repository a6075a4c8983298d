#include "pdfmotor/geheugen.h"

namespace pdfmotor {

// Large pages on Windows need a privilege that a user's program does not
// hold; the bitmap keeps ordinary pages.
void vraag_grote_paginas(void*, std::size_t) {}

// The Windows heap has no such setting for a program; it keeps its own rules.
void richt_heap_in() {}

}  // namespace pdfmotor
