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

// Captures the window as it stands on the screen and writes the file
// (created or replaced). Fails with "GetDIBits lukte niet" when the pixels
// cannot be read, or the system's text when the file cannot be written.
Resultaat<void> bewaar_schermafbeelding(Venster venster, const fs::path& pad);

// The number of pixel bytes of a w x h picture (4 per pixel), none when it
// does not fit a signed 32-bit number or a side is not positive.
std::optional<std::int32_t> pixelbytes(std::int32_t breedte, std::int32_t hoogte);
// The BITMAPINFOHEADER (40 bytes) of a 32-bit bottom-up picture.
std::string bmp_infokop(std::int32_t breedte, std::int32_t hoogte);
// The whole file: "BM", the file size, 0, the offset 54, the info header and
// the pixels (the bottom row first).
std::string bmp_bestand(std::string_view infokop, std::span<const std::uint8_t> pixels);
