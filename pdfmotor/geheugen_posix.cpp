#include "pdfmotor/geheugen.h"

#include <sys/mman.h>

#include <cstdint>

namespace pdfmotor {

void vraag_grote_paginas(void* begin, std::size_t grootte) {
  // Only whole 2 MB stretches inside the block can be large pages.
  constexpr std::uintptr_t groot = std::uintptr_t{2} << 20;
  const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t van = (b + groot - 1) & ~(groot - 1), tot = (b + grootte) & ~(groot - 1);
  if (!begin || tot <= van) return;
  madvise(reinterpret_cast<void*>(van), tot - van, MADV_HUGEPAGE);
}

}  // namespace pdfmotor
