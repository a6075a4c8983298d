#pragma once
// Page images as a document keeps them: a read document holds the image of
// every recognised page until it is closed (for saving as a picture or a
// PDF, printing, asking about the picture, the place finder of forms), so
// it keeps them compressed and unpacks one page when it is needed.
//
// An image whose pixels are all grey (blue, green and red equal) is kept with
// one byte a pixel, an opaque one with three, any other with four; each row
// is stored as its difference from the row above and compressed with
// deflate. That form gives the image back exactly. An opaque image for which
// it takes more than one byte for every MAX_PIXELS_PER_BYTE pixels, and more
// than MIN_EXACTE_RUIMTE bytes (a scan with paper grain and noise), is kept
// as a JPEG at the quality the PDF writer uses for its pages when that is
// smaller than the exact form is expected to be (judged from the part
// compressed before it passed that room): its pixels come back within the
// JPEG's rounding.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"

enum class Paginavorm : std::uint8_t { leeg, grijs, kleur, kleur_alfa, jpeg };

struct Paginabeeld {
  std::string bytes;  // the compressed form
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  Paginavorm vorm = Paginavorm::leeg;
};

// Past one byte for every this many pixels the exact form gives way to JPEG.
inline constexpr std::uint64_t MAX_PIXELS_PER_BYTE = 8;
// Small images always keep their exact form.
inline constexpr std::uint64_t MIN_EXACTE_RUIMTE = 4096;

// The compact form; Paginavorm::leeg for an empty or invalid image.
Paginabeeld pak_in(const Beeld& beeld);
// The image again; an empty Beeld for an empty form or damaged bytes.
Beeld pak_uit(const Paginabeeld& pagina);

// A JPEG file, such as a scanner's page, kept as it is (no decoding and no
// second loss) when it can be: a baseline, extended or progressive frame of
// 8 bits with one (grey) or three (colour) components, a size within the
// limits, no EXIF turn, its segments whole up to the scan and an end marker
// after it. The bytes are taken over (left empty) when they are kept; none
// otherwise, the bytes untouched: the caller decodes them and packs the image.
std::optional<Paginabeeld> jpeg_als_paginabeeld(std::string& bytes);
// The colour components of a JPEG's frame: 1 grey, 3 colour, 4 CMYK; 0 when
// no frame is found.
int jpeg_componenten(std::string_view jpeg);

// bewaar_beelden for page images: only the first is unpacked unless the
// format (TIFF) takes every page.
Resultaat<void> bewaar_paginabeelden(const fs::path& pad, const std::vector<Paginabeeld>& paginas);

// Hands the memory that the work on a page freed back to the system (the
// platform part): reading a page leaves the heap full of freed working space
// between the pages' kept images, which would otherwise stay with the
// process until the document is closed.
void geef_werkgeheugen_terug();
