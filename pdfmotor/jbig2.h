// JBIG2 decoding, as PDF embeds it: a stream of segments without a file
// header, with optional global segments from a stream of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdfmotor {

// One decoded page: rows of packed bits, most significant bit first, each
// row starting on a byte; a set bit is a black pixel.
struct Jbig2Pagina {
  int breedte = 0, hoogte = 0;
  std::string rijen;
};

// The first page of `data` (segments of page 1 and the globals' segments of
// page 0). nullopt when the stream holds no page or is damaged before the
// page could be made; a damaged region ends the decoding but keeps what was
// drawn so far. The work (pixels decoded or combined) is capped by the
// stream's length; werkgrens, when not 0, caps it lower still and caps the
// page's pixels too (the fuzz target uses it to keep each input short).
std::optional<Jbig2Pagina> jbig2_decodeer(std::string_view data, std::string_view globalen = {},
                                          std::uint64_t werkgrens = 0);

}  // namespace pdfmotor
