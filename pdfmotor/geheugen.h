// Memory for large bitmaps.
#pragma once

#include <cstddef>

namespace pdfmotor {

// Asks the system to back the memory at begin (grootte bytes, not yet
// touched) with large pages where it can. A page bitmap of tens of
// megabytes is otherwise filled in thousands of small page faults, which at
// 300 dpi cost about as much as drawing the page. Only a hint: without it
// everything works the same.
void vraag_grote_paginas(void* begin, std::size_t grootte);

}  // namespace pdfmotor
