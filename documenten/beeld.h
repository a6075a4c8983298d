#pragma once
// Bitmaps: every picture the program handles travels as one Beeld, a top-down
// bitmap of 32-bit pixels (blue, green, red, alpha), and image files.
//
// Sizes are computed in 64 bits and no image may hold more than
// MAX_BEELDPIXELS pixels: a file that declares a larger picture is refused
// before anything is allocated, and the pixel operations hand back an empty
// Beeld rather than build such a canvas.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codes/grijsbeeld.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

struct Beeld {
  std::vector<std::uint8_t> pixels;  // 4 bytes per pixel, rows top-down, no gap
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
};

// At most 100 megapixels in one image.
inline constexpr std::uint64_t MAX_BEELDPIXELS = 100'000'000;
// At most 400 megapixels over all frames of one file.
inline constexpr std::uint64_t MAX_BEELDPIXELS_SAMEN = 400'000'000;
// Frames read from one file; further frames are ignored.
inline constexpr std::size_t MAX_BEELDFRAMES = 200;

// True when an image of this size stays within MAX_BEELDPIXELS.
bool beeldmaat_toegestaan(std::uint64_t breedte, std::uint64_t hoogte);
// True when the buffer holds exactly 4 x breedte x hoogte bytes and the size
// is allowed. The pixel operations give an empty Beeld for any other.
bool is_geldig_beeld(const Beeld& beeld);
// A new opaque white canvas; none when the size is not allowed.
std::optional<Beeld> wit_beeld(std::uint32_t breedte, std::uint32_t hoogte);

// Image files.
// Reads every frame (at most MAX_BEELDFRAMES), transparency flattened onto
// white and each frame turned upright by its EXIF orientation (all eight,
// mirrored ones included). Failures: the text of "BeeldKanNiet" when the file
// cannot be read or decoded (the reason goes to the logbook), or a Dutch
// technical text, such as for a picture past the size limits.
Resultaat<std::vector<Beeld>> laad_beeld(const fs::path& pad);
// Writes the images in the format the extension names: png, jpg, jpeg, jfif,
// bmp, gif (first image only), tif, tiff (every image as a page), jxr, wdp
// (first image; Windows only). Any other extension gives the text of
// "BeeldSoortOnbekend". The file is encoded in memory first, so no failure
// (that extension, an empty list, an invalid or empty image, a failing
// encoder) touches it.
Resultaat<void> bewaar_beelden(const fs::path& pad, const std::vector<Beeld>& beelden);

// Pixel operations: they never fail and never change their input.
// Quarter turns clockwise; stand is taken modulo 4 (-1 is 3).
Beeld draai_beeld(const Beeld& beeld, int stand);
// Turned by an angle in degrees around the centre, same size, bilinear.
Beeld draai_over_hoek(const Beeld& beeld, double graden);
// Nearest-neighbour reduction so that the longer side is at most max_zijde.
Beeld verklein_beeld(const Beeld& beeld, std::uint32_t max_zijde);
// Twice as wide and twice as high, bilinear; empty when that passes the cap.
Beeld vergroot_beeld(const Beeld& beeld);
// A grey, contrast-stretched copy: the darkest 2 % black, the 60th
// percentile and above white. An image without spread (those two grey values
// equal, such as a blank page) keeps its grey values unstretched.
Beeld grijs_beeld(const Beeld& beeld);
// A grey copy of a grainy photo for recognition: the grain taken down (each
// pixel the median of its 3 x 3) and every pixel set against the paper's
// brightness around it, so that paper is white under a lamp that lights one
// side and ink stands dark against it.
Beeld korrelvrij_beeld(const Beeld& beeld);

// Grey pictures: one grey of a pixel, one conversion of a picture, one
// reduction.

// The grey of a pixel given as blue, green, red: (29 blue + 150 green + 77
// red) / 256.
inline std::uint8_t grijswaarde(const std::uint8_t* bgr) {
  return static_cast<std::uint8_t>((29u * bgr[0] + 150u * bgr[1] + 77u * bgr[2]) >> 8);
}
// The picture in grey, each pixel by grijswaarde; empty (no pixels, size 0)
// when its pixels are fewer than its size says.
Grijsbeeld grijs_van(const Beeld& beeld);

// The pixels of one side of a picture that a reduced pixel averages: from
// van up to tot (exclusive).
struct Pixelreeks {
  std::size_t van = 0;
  std::size_t tot = 0;
};
// Blocks of stap pixels along a side of n pixels, from its start; a last
// block of fewer pixels only with rest.
std::vector<Pixelreeks> blokken_van(std::size_t n, std::size_t stap, bool rest);
// The blocks that reduce a side of n pixels by the factor s (0 < s < 1):
// ceil(n s) of them, block i from i / s up to (i + 1) / s, each at least a
// pixel and within the side.
std::vector<Pixelreeks> blokken_geschaald(std::size_t n, double s);
// The picture reduced: pixel (i, j) the mean of the block of columns
// kolommen[i] and rows rijen[j] (rounded down). With inkt_houden a block
// dark (below 140) for 30 % or more is at most 100, so that a thin rule or a
// dot keeps its ink where the mean would make it light grey. The blocks lie
// within the picture.
Grijsbeeld verklein_grijs(const Grijsbeeld& bron, std::span<const Pixelreeks> kolommen, std::span<const Pixelreeks> rijen,
                          bool inkt_houden = false);

// Each pixel inside the edge the median of its 3 x 3, the edge as it was.
Grijsbeeld mediaan_3x3(const Grijsbeeld& grijs);
// How many pixels of each grey value lie in the block whose top left is
// (x0, y0), blok pixels a side (less at the picture's edge).
std::array<std::size_t, 256> grijstelling_van_blok(const Grijsbeeld& grijs, std::size_t x0, std::size_t y0,
                                                    std::size_t blok);

// The parts of loading and saving, for the platform code, tests and fuzzing.

// Every pixel whose alpha is not 255 mixed onto white, alpha 255.
void maak_ondoorzichtig(Beeld& beeld);
// The EXIF orientation (1 to 8) stored for a frame: the APP1 Exif block of a
// JPEG (frame 0), or the Orientation tag of the frame's IFD in a TIFF. None
// when the file has none or holds no valid 16-bit value.
std::optional<int> exif_orientatie(std::string_view bestand, std::size_t frame);
// The stored picture turned and mirrored so that it shows upright for that
// orientation (1 and unknown values: a copy).
Beeld richt_op(const Beeld& beeld, int orientatie);

// The picture sizes that a PNG, JPEG, GIF, BMP, TIFF or WebP header declares
// (every frame, up to MAX_BEELDFRAMES), checked against the limits before
// any decoder runs. Fails with a Dutch text naming the size.
Resultaat<void> controleer_aangegeven_maat(std::string_view bestand);
// The declared sizes themselves (width, height), in file order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> aangegeven_maten(std::string_view bestand);

enum class Beeldsoort { png, jpeg, bmp, gif, tiff, jxr };
// The format for the extension of a file name (the text after the last dot,
// lower-cased; "naam", ".naam" and ".." have none).
std::optional<Beeldsoort> beeldsoort_voor(const fs::path& pad);

// The platform decoder (beeld_win.cpp: WIC; beeld_posix.cpp: image libraries).
// Frames come back as decoded, alpha not yet flattened and not yet turned.
struct Decodeerfout {
  bool onleesbaar = false;  // the file is no image this build can decode
  std::string melding;      // technical detail (WIC's named codes in the program's language)
};
std::expected<std::vector<Beeld>, Decodeerfout> decodeer_beelden(std::string_view bestand);
// Whether this build writes the format (JPEG XR only through WIC).
bool kan_bewaren(Beeldsoort soort);
// The platform encoder: the bytes of the file. Images are valid and non-empty.
Resultaat<std::string> codeer_beelden(Beeldsoort soort, const std::vector<Beeld>& beelden);

// The failure texts of sizes past the limits, in the program's language.
std::string beeld_te_groot_tekst(std::uint64_t breedte, std::uint64_t hoogte);
std::string beelden_samen_te_groot_tekst();

#ifdef _WIN32
#include "kern/win_eigenaars.h"
struct IWICImagingFactory;
// The WIC imaging factory; COM is first initialised for the calling thread as
// a multithreaded apartment when it has none. Failure: "WIC: {}".
Resultaat<ComPtr<IWICImagingFactory>> wic_fabriek();
#endif
