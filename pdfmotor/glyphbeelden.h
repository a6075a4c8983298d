// Small glyphs drawn as screen text is: each glyph's outline rasterised on
// its own at three times the resolution across, smoothed and darkened, and
// the pictures kept per page by glyph, size and third of a pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pdfmotor/doek.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/paden.h"

namespace pdfmotor {

struct GlyphCache;

// Filled text in small glyphs, drawn as screen text is: each glyph on its
// own, its origin on a whole pixel down and a third of a pixel across
// (rounded down), its outline rasterised as maak_glyphbeeld does. Larger
// glyphs (over 50 pixels to the em) are filled as paths.
bool teken_glyphs(Doek& doek, const Tekening& t, const Matrix& naar_apparaat, GlyphCache& cache);

// ---- The cache ----

// A small glyph's picture: the ink of each pixel (as the table gives it)
// over b x h pixels from (x0, y0).
struct GlyphBeeld {
  int x0 = 0, y0 = 0, b = 0, h = 0;
  std::vector<uint8_t> inkt;
};

// A glyph's picture in the cache. One first met outside the canvas's clip
// (most of a page when only an area of it is drawn) keeps its outline, as
// flattened there, and is rasterised from it only when a drawing of it falls
// within the clip: the picture is the one its first drawing would have made.
struct BewaardGlyph {
  GlyphBeeld beeld;  // place and size always; ink once gemaakt
  bool gemaakt = false;
  Veelhoeken omtrek;
  int gx0 = 0, gy0 = 0;  // the device pixels the outline was rasterised over, from its first drawing
};

// Pictures of small glyphs already drawn on a page, by glyph, size and third
// of a pixel; placed relative to the whole pixel of the glyph's origin. The
// fonts are held so that their addresses stay theirs while the pictures live.
struct GlyphSleutel {
  const Lettertype* letter;
  uint32_t code;
  char32_t teken;
  int derde;
  bool evenoneven;
  double a, b, c, d;
  bool operator==(const GlyphSleutel&) const = default;
};

struct GlyphSleutelHash {
  size_t operator()(const GlyphSleutel& k) const {
    size_t h = std::hash<const void*>()(k.letter);
    auto voeg = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    voeg(k.code);
    voeg(k.teken);
    voeg(static_cast<size_t>(k.derde * 2 + k.evenoneven));
    for (double v : {k.a, k.b, k.c, k.d}) voeg(std::hash<double>()(v));
    return h;
  }
};

struct GlyphCache {
  std::unordered_map<GlyphSleutel, BewaardGlyph, GlyphSleutelHash> beelden;
  std::unordered_map<const Lettertype*, std::shared_ptr<const Lettertype>> letters;
  size_t bytes = 0;
  // teken_glyphs' sums per ink value for one fill colour and opacity.
  struct Inkt {
    bool gezet = false;
    double r = 0, g = 0, b = 0, alpha = 0;
    uint8_t vol = 0;
    std::array<double, 256> a{}, kleur{}, rest{};
    std::array<bool, 256> heel{};
  } inkt;
  // Pixels of all pictures kept at most; past it the cache starts again.
  static constexpr size_t max_bytes = 16u * 1024 * 1024;
  // Pixels of one glyph's picture at most to keep it; larger ones are drawn
  // only where the canvas shows them.
  static constexpr int max_beeld = 128 * 128;
};

}  // namespace pdfmotor
