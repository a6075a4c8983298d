// JBIG2 decoding, as PDF embeds it: a stream of segments without a file
// header, with optional global segments from a stream of their own.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pdfmotor {

// One decoded page: rows of packed bits, most significant bit first, each
// row starting on a byte; a set bit is a black pixel.
struct Jbig2Pagina {
  int breedte = 0, hoogte = 0;
  std::string rijen;
};

// The program's budgets, in the decoder's units of work: for one picture,
// and for the JBIG2 pictures of one page together. A page scanned at 600
// dpi takes a tenth of the first.
inline constexpr std::uint64_t max_jbig2_werk_beeld = 400'000'000;
inline constexpr std::uint64_t max_jbig2_werk_pagina = 600'000'000;

// Why a stream gave no page.
enum class Jbig2Fout {
  onleesbaar,    // no page could be made: no page information, or damaged before it
  te_veel_werk,  // its work passed the cap: refused whole, nothing of it drawn
};

// The first page of `data` (segments of page 1 and the globals' segments of
// page 0). A damaged region ends the decoding but keeps what was drawn so
// far. The work is counted in pixels: those a region decodes, paints or
// combines, and every cell of a halftone's grid each time it is walked
// (its grey-scale planes, its patterns placed). It is capped by the
// stream's length; werkgrens, when not 0, caps it lower still and caps the
// page's pixels too (the program gives each picture and each page a budget;
// the fuzz target keeps each input short). werk, when given, receives the
// work done, also of a stream refused.
std::expected<Jbig2Pagina, Jbig2Fout> jbig2_decodeer(std::string_view data, std::string_view globalen = {},
                                                     std::uint64_t werkgrens = 0, std::uint64_t* werk = nullptr);

}  // namespace pdfmotor
