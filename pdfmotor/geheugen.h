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

// Sets the C library's heap up for drawing pages, once: memory freed
// between the drawings of a page (a path's edges and pieces, a group's
// canvas, a decoded image) stays with the program for the next drawing
// rather than going back to the system after each one, which would hand
// it out again through a page fault per 4 KB. Only a hint, like the above.
void richt_heap_in();

}  // namespace pdfmotor
