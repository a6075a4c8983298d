#include "pdfmotor/geheugen.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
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
  });
}

}  // namespace pdfmotor
