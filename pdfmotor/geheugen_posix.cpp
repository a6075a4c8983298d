#include "pdfmotor/geheugen.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace pdfmotor {

void vraag_grote_paginas(void* begin, std::size_t grootte) {
  // Only whole 2 MB stretches inside the block can be large pages.
  constexpr std::uintptr_t groot = std::uintptr_t{2} << 20;
  const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t van = (b + groot - 1) & ~(groot - 1), tot = (b + grootte) & ~(groot - 1);
  if (!begin || tot <= van) return;
  madvise(reinterpret_cast<void*>(van), tot - van, MADV_HUGEPAGE);
}

void richt_heap_in() {
  static std::once_flag eens;
  std::call_once(eens, [] {
    // glibc hands blocks from 128 KB up straight from the system and gives
    // the top of its heap back once 128 KB of it is free; a page of a few
    // thousand strokes then asks for and returns the same memory thousands
    // of times. Blocks up to 32 MB (glibc's own upper bound for this) now
    // come from the heap, which keeps up to 64 MB free at its top; a page
    // bitmap at 300 dpi (35 MB) still comes from the system, with large pages.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // The first 16 MB of the heap is asked for in large pages: a document's
    // pictures, drawings and their working memory are fresh memory, and the
    // system handing it out a small page at a time takes a large share of
    // the reading's time (more so on a virtual machine). The block is taken
    // whole, so the heap reaches that far, and handed back at once, so it
    // stays at the heap's top (below the trim threshold above) for what
    // comes; the system still gives each large page only once it is used.
    if (void* p = std::malloc(std::size_t{16} << 20)) {
      vraag_grote_paginas(p, std::size_t{16} << 20);
      std::free(p);
    }
  });
}

}  // namespace pdfmotor
