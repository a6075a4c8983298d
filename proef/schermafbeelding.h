#pragma once
// The screenshot writer: a picture of a window (frame included) as a 32-bit
// bottom-up BMP file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

// Captures the window and writes the file (created or replaced). The window
// is first asked to draw itself (PrintWindow with its full content), so that
// a window standing over it stays out of the picture; when that fails or its
// inside comes out in one colour, the picture is copied from the screen with
// the window brought to the top for the moment. The logbook says which.
// Fails with "GetDIBits lukte niet" when the pixels cannot be read, or the
// system's text when the file cannot be written.
Resultaat<void> bewaar_schermafbeelding(Venster venster, const fs::path& pad);

// True when every pixel of the rectangle (left, top, width, height; top-down
// rows) of a 32-bit bottom-up picture of the given size has the same blue,
// green and red; also for an empty rectangle. The fourth byte is not looked at.
bool is_een_kleur(std::span<const std::uint8_t> pixels, std::int32_t breedte, std::int32_t hoogte, std::int32_t x,
                  std::int32_t y, std::int32_t w, std::int32_t h);

// The number of pixel bytes of a w x h picture (4 per pixel), none when it
// does not fit a signed 32-bit number or a side is not positive.
std::optional<std::int32_t> pixelbytes(std::int32_t breedte, std::int32_t hoogte);
// The BITMAPINFOHEADER (40 bytes) of a 32-bit bottom-up picture.
std::string bmp_infokop(std::int32_t breedte, std::int32_t hoogte);
// The whole file: "BM", the file size, 0, the offset 54, the info header and
// the pixels (the bottom row first).
std::string bmp_bestand(std::string_view infokop, std::span<const std::uint8_t> pixels);
