/*
 * Works on pictures held as rows of four-byte pixels, and reads sizes and orientation from the
 * headers of picture files without decoding them. Functions that turn one Beeld into another test
 * it with is_geldig_beeld and answer an invalid one with an empty picture; the result is a new
 * picture, while maak_ondoorzichtig changes its argument in place. Grey work goes through a
 * Grijsbeeld, which grijs_van makes and which the shrinking, median and grain removal use. On the
 * header side aangegeven_maten picks a reader by the first bytes, the readers collect sizes in a
 * Maten, and controleer_aangegeven_maat holds these against the limits per picture and for all
 * together. TiffLezer serves TIFF files as well as the Exif block of a JPEG.
 */
#include "documenten/beeld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "kern/binair.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

std::string beeld_te_groot_tekst(std::uint64_t breedte, std::uint64_t hoogte) {
  return tekst_met("BeeldTeGroot",
                   {std::to_string(breedte), std::to_string(hoogte), std::to_string(MAX_BEELDPIXELS)});
}

std::string beelden_samen_te_groot_tekst() {
  return tekst_met("BeeldenSamenTeGroot", {std::to_string(MAX_BEELDPIXELS_SAMEN)});
}

// The sides are bounded to 32 bits first, so that the product fits in 64 bits and cannot wrap
// round to a small, allowed number. A side of 0 passes, since the product is then 0.
bool beeldmaat_toegestaan(std::uint64_t breedte, std::uint64_t hoogte) {
  if (breedte > 0xFFFF'FFFFull || hoogte > 0xFFFF'FFFFull) return false;
  return breedte * hoogte <= MAX_BEELDPIXELS;
}

static std::uint64_t bytes_voor(std::uint64_t breedte, std::uint64_t hoogte) { return breedte * hoogte * 4; }

// The byte count must match exactly, so code behind this test may index any pixel within the
// sides. A picture with a side of 0 and no bytes is valid too; operations that divide by a side or
// step back from it test for that separately.
bool is_geldig_beeld(const Beeld& beeld) {
  return beeldmaat_toegestaan(beeld.breedte, beeld.hoogte) &&
         beeld.pixels.size() == bytes_voor(beeld.breedte, beeld.hoogte);
}

// The value 255 goes into all four bytes of a pixel, which makes the white opaque as well.
std::optional<Beeld> wit_beeld(std::uint32_t breedte, std::uint32_t hoogte) {
  if (!beeldmaat_toegestaan(breedte, hoogte)) return std::nullopt;
  Beeld b;
  b.breedte = breedte;
  b.hoogte = hoogte;
  b.pixels.assign(static_cast<std::size_t>(bytes_voor(breedte, hoogte)), 255);
  return b;
}

// A white canvas for an operation's result; empty when the size is not allowed.
static Beeld canvas(std::uint64_t breedte, std::uint64_t hoogte) {
  // This test comes before the casts to 32 bits: a side that passes it fits, so the casts lose
  // nothing, and wit_beeld, which applies the same test, has a value to dereference.
  if (!beeldmaat_toegestaan(breedte, hoogte)) return {};
  return *wit_beeld(static_cast<std::uint32_t>(breedte), static_cast<std::uint32_t>(hoogte));
}

// Byte offset of a pixel; rows follow each other without padding. With a width of 10, pixel (3, 2)
// starts at (2 * 10 + 3) * 4 = 92. The width must be that of the picture being indexed, not of the
// one it is made from.
static std::size_t index(std::uint64_t x, std::uint64_t y, std::uint64_t breedte) {
  return static_cast<std::size_t>((y * breedte + x) * 4);
}

// ---------------------------------------------------------------------------
// Quarter turns and the EXIF orientations.

// Where stored pixel (x, y) of a W x H picture goes for an orientation.
struct Afbeelding {
  bool verwissel;  // width and height swap
  // Both functions take the stored position and the stored width and height, also when the sides
  // swap, and give the column and the row in the result.
  std::uint64_t (*x)(std::uint64_t x, std::uint64_t y, std::uint64_t w, std::uint64_t h);
  std::uint64_t (*y)(std::uint64_t x, std::uint64_t y, std::uint64_t w, std::uint64_t h);
};

using U = std::uint64_t;
// The EXIF value is the index, hence the filler at 0. For 6, a picture 2 wide and 3 high becomes 3
// wide and 2 high, and its top left pixel (0, 0) goes to column 3 - 1 - 0 = 2, row 0: the top
// right corner.
static const std::array<Afbeelding, 9> AFBEELDINGEN = {{
    {false, [](U x, U, U, U) { return x; }, [](U, U y, U, U) { return y; }},                  // unused
    {false, [](U x, U, U, U) { return x; }, [](U, U y, U, U) { return y; }},                  // 1
    {false, [](U x, U, U w, U) { return w - 1 - x; }, [](U, U y, U, U) { return y; }},        // 2 mirrored
    {false, [](U x, U, U w, U) { return w - 1 - x; }, [](U, U y, U, U h) { return h - 1 - y; }},  // 3 180
    {false, [](U x, U, U, U) { return x; }, [](U, U y, U, U h) { return h - 1 - y; }},        // 4 upside down
    {true, [](U, U y, U, U) { return y; }, [](U x, U, U, U) { return x; }},                   // 5 transposed
    {true, [](U, U y, U, U h) { return h - 1 - y; }, [](U x, U, U, U) { return x; }},         // 6 90 cw
    {true, [](U, U y, U, U h) { return h - 1 - y; }, [](U x, U, U w, U) { return w - 1 - x; }},  // 7
    {true, [](U, U y, U, U) { return y; }, [](U x, U, U w, U) { return w - 1 - x; }},         // 8 270 cw
}};

// Pushes each stored pixel to its new place. The mappings are one to one, so no pixel of the white
// canvas is left over. Swapping the sides keeps the pixel count, so the canvas of a valid picture
// is within the limit as well.
static Beeld pas_toe(const Beeld& bron, const Afbeelding& a) {
  if (!is_geldig_beeld(bron)) return {};
  const U w = bron.breedte, h = bron.hoogte;
  Beeld doel = a.verwissel ? canvas(h, w) : canvas(w, h);
  // The target's own width, which is the source's height after a swap; with w here the rows would
  // be laid out wrongly.
  const U dw = doel.breedte;
  for (U y = 0; y < h; ++y) {
    for (U x = 0; x < w; ++x) {
      std::memcpy(&doel.pixels[index(a.x(x, y, w, h), a.y(x, y, w, h), dw)], &bron.pixels[index(x, y, w)], 4);
    }
  }
  return doel;
}

// Counts quarter turns clockwise. The mask keeps the last two bits, so 5 acts as 1, and -1 acts as
// 3, a quarter turn back.
Beeld draai_beeld(const Beeld& beeld, int stand) {
  switch (stand & 3) {
    case 1: return pas_toe(beeld, AFBEELDINGEN[6]);
    case 2: return pas_toe(beeld, AFBEELDINGEN[3]);
    case 3: return pas_toe(beeld, AFBEELDINGEN[8]);
    default: return is_geldig_beeld(beeld) ? beeld : Beeld{};
  }
}

// Orientation 1 means upright, and values outside 1 to 8 are treated the same way: the picture
// comes back as it is.
Beeld richt_op(const Beeld& beeld, int orientatie) {
  if (orientatie < 2 || orientatie > 8) return is_geldig_beeld(beeld) ? beeld : Beeld{};
  return pas_toe(beeld, AFBEELDINGEN[static_cast<std::size_t>(orientatie)]);
}

// ---------------------------------------------------------------------------
// Turning by an angle.

static std::uint8_t naar_byte(double v) {
  // Clamped before the cast, because converting a floating-point value outside the range of the
  // target type is undefined.
  double r = std::round(v);
  return static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
}

static std::uint8_t naar_byte(float v) {
  float r = std::round(v);
  return static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

// Turns clockwise about the centre for a positive angle. The result keeps the size, so corners
// that turn out of the frame are lost and places the source doesn't reach stay white. Angles under
// 0.05 degrees return the picture unblurred.
Beeld draai_over_hoek(const Beeld& beeld, double graden) {
  if (!is_geldig_beeld(beeld)) return {};
  if (beeld.breedte == 0 || beeld.hoogte == 0) return {};
  if (std::fabs(graden) < 0.05) return beeld;
  const U w = beeld.breedte, h = beeld.hoogte;
  Beeld doel = canvas(w, h);
  // Degrees to radians.
  const double t = graden * 0.017453292519943295;
  const double s = std::sin(t), c = std::cos(t);
  const double cx = 0.5 * static_cast<double>(w), cy = 0.5 * static_cast<double>(h);
  const double grens_x = static_cast<double>(w) - 1, grens_y = static_cast<double>(h) - 1;
  const std::uint8_t* p = beeld.pixels.data();
  for (U y = 0; y < h; ++y) {
    const double dy = static_cast<double>(y) - cy;
    for (U x = 0; x < w; ++x) {
      const double dx = static_cast<double>(x) - cx;
      // Goes backwards, from the target pixel to the place in the source it comes from, so that
      // rounding leaves no holes. At 90 degrees c is 0 and s is 1: a target pixel right of the
      // centre (dx = 5, dy = 0) reads the source 5 above it.
      const double sx = cx + dx * c + dy * s;
      const double sy = cy - dx * s + dy * c;
      // Also false for NaN, as from an infinite angle.
      if (!(sx >= 0 && sx < grens_x && sy >= 0 && sy < grens_y)) continue;
      // The test above keeps sx under w - 1 and sy under h - 1, so the neighbours at ix + 1 and iy
      // + 1 exist. With a width of 100, sx = 98.7 uses columns 98 and 99.
      const double x0 = std::floor(sx), y0 = std::floor(sy);
      const double fx = sx - x0, fy = sy - y0;
      const U ix = static_cast<U>(x0), iy = static_cast<U>(y0);
      const std::uint8_t* p00 = p + index(ix, iy, w);
      const std::uint8_t* p10 = p + index(ix + 1, iy, w);
      const std::uint8_t* p01 = p + index(ix, iy + 1, w);
      const std::uint8_t* p11 = p + index(ix + 1, iy + 1, w);
      std::uint8_t* d = &doel.pixels[index(x, y, w)];
      for (int k = 0; k < 4; ++k) {
        // Bilinear mix of four neighbours, with weights that add up to 1: for fx = 0.25 and fy =
        // 0.5 they are 0.375, 0.125, 0.375 and 0.125.
        double v = p00[k] * (1 - fx) * (1 - fy) + p10[k] * fx * (1 - fy) + p01[k] * (1 - fx) * fy + p11[k] * fx * fy;
        d[k] = naar_byte(v);
      }
    }
  }
  return doel;
}

// ---------------------------------------------------------------------------
// Shrinking and doubling.

Beeld verklein_beeld(const Beeld& beeld, std::uint32_t max_zijde) {
  if (!is_geldig_beeld(beeld)) return {};
  const U w = beeld.breedte, h = beeld.hoogte;
  const U grootste = std::max(w, h);
  if (max_zijde >= grootste || w == 0 || h == 0) return beeld;
  // A longest side of 0 is taken as 1: the image becomes a single pixel.
  const double f = static_cast<double>(std::max<std::uint32_t>(max_zijde, 1)) / static_cast<double>(grootste);
  // 4000 x 3000 with a longest side of 1000 gives f = 0.25 and 1000 x 750. A very narrow picture
  // would truncate to 0 on its short side, so that is kept at 1.
  const U nw = std::max<U>(1, static_cast<U>(std::trunc(static_cast<double>(w) * f)));
  const U nh = std::max<U>(1, static_cast<U>(std::trunc(static_cast<double>(h) * f)));
  Beeld doel = canvas(nw, nh);
  for (U j = 0; j < nh; ++j) {
    // Takes one source pixel per target pixel without averaging; rows and columns in between are
    // dropped. The minimum guards against a quotient that rounds past the last row.
    const U sy = static_cast<U>(std::min(std::trunc(static_cast<double>(j) / f), static_cast<double>(h - 1)));
    for (U i = 0; i < nw; ++i) {
      const U sx = static_cast<U>(std::min(std::trunc(static_cast<double>(i) / f), static_cast<double>(w - 1)));
      std::memcpy(&doel.pixels[index(i, j, nw)], &beeld.pixels[index(sx, sy, w)], 4);
    }
  }
  return doel;
}

Beeld vergroot_beeld(const Beeld& beeld) {
  if (!is_geldig_beeld(beeld)) return {};
  const U w = beeld.breedte, h = beeld.hoogte;
  if (w == 0 || h == 0) return {};
  Beeld doel = canvas(2 * w, 2 * h);
  // Doubling both sides makes four times as many pixels, so a valid source can still exceed the
  // limit; canvas then returns nothing to write into.
  if (doel.pixels.empty()) return {};
  const U nw = 2 * w, nh = 2 * h;
  const std::uint8_t* p = beeld.pixels.data();
  for (U j = 0; j < nh; ++j) {
    const float sy = static_cast<float>(j) * 0.5f;
    // Target row 5 lies at 2.5, halfway between source rows 2 and 3; even rows fall exactly on a
    // source row. Past the last row y1 equals y0, which repeats the edge instead of reading beyond
    // it.
    const U y0 = std::min(static_cast<U>(std::trunc(sy)), h - 1);
    const U y1 = std::min(y0 + 1, h - 1);
    const float fy = sy - static_cast<float>(y0);
    for (U i = 0; i < nw; ++i) {
      const float sx = static_cast<float>(i) * 0.5f;
      const U x0 = std::min(static_cast<U>(std::trunc(sx)), w - 1);
      const U x1 = std::min(x0 + 1, w - 1);
      const float fx = sx - static_cast<float>(x0);
      const std::uint8_t* p00 = p + index(x0, y0, w);
      const std::uint8_t* p10 = p + index(x1, y0, w);
      const std::uint8_t* p01 = p + index(x0, y1, w);
      const std::uint8_t* p11 = p + index(x1, y1, w);
      std::uint8_t* d = &doel.pixels[index(i, j, nw)];
      for (int k = 0; k < 4; ++k) {
        float v = ((static_cast<float>(p00[k]) * (1 - fx) * (1 - fy) + static_cast<float>(p10[k]) * fx * (1 - fy)) +
                   static_cast<float>(p01[k]) * (1 - fx) * fy) +
                  static_cast<float>(p11[k]) * fx * fy;
        d[k] = naar_byte(v);
      }
    }
  }
  return doel;
}

// ---------------------------------------------------------------------------
// Grey copy.

Grijsbeeld grijs_van(const Beeld& beeld) {
  Grijsbeeld g;
  const std::size_t n = static_cast<std::size_t>(beeld.breedte) * beeld.hoogte;
  // Looser than is_geldig_beeld: surplus bytes are accepted and ignored, and the size limit isn't
  // applied. No pixels, or too few, gives an empty grey picture.
  if (n == 0 || beeld.pixels.size() / 4 < n) return g;
  g.breedte = beeld.breedte;
  g.hoogte = beeld.hoogte;
  g.pixels.resize(n);
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0; i < n; ++i, p += 4) g.pixels[i] = grijswaarde(p);
  return g;
}

// Cuts 0 to n into half-open ranges of stap. For n = 10 and stap = 4 these are 0-4 and 4-8, and
// with rest also the short 8-10. A step of 0 would not advance and gives no ranges.
std::vector<Pixelreeks> blokken_van(std::size_t n, std::size_t stap, bool rest) {
  std::vector<Pixelreeks> uit;
  if (stap == 0) return uit;
  for (std::size_t van = 0; van < n && (rest || n - van >= stap); van += stap) uit.push_back({van, std::min(n, van + stap)});
  return uit;
}

// Ranges for shrinking n pixels by a factor s between 0 and 1, both excluded; other factors, NaN
// among them, give none. For n = 5 and s = 0.5 there are ceil(2.5) = 3 ranges: 0-2, 2-4 and 4-5,
// the last one cut off at n.
std::vector<Pixelreeks> blokken_geschaald(std::size_t n, double s) {
  std::vector<Pixelreeks> uit;
  if (n == 0 || !(s > 0) || s >= 1) return uit;
  const auto aantal = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(static_cast<double>(n) * s)));
  uit.reserve(aantal);
  for (std::size_t i = 0; i < aantal; ++i) {
    const std::size_t van = std::min(n - 1, static_cast<std::size_t>(static_cast<double>(i) / s));
    const std::size_t tot = std::min(n, static_cast<std::size_t>(static_cast<double>(i + 1) / s));
    // A range holds at least one pixel, even after rounding; verklein_grijs divides by the number
    // of pixels in it.
    uit.push_back({van, std::max(tot, van + 1)});
  }
  return uit;
}

// Averages the source over each crossing of a column range and a row range. The ranges must be
// non-empty and lie within the source: an empty one would divide by zero, and neither is tested
// here.
Grijsbeeld verklein_grijs(const Grijsbeeld& bron, std::span<const Pixelreeks> kolommen, std::span<const Pixelreeks> rijen,
                          bool inkt_houden) {
  Grijsbeeld uit;
  if (kolommen.empty() || rijen.empty()) return uit;
  uit.breedte = static_cast<std::uint32_t>(kolommen.size());
  uit.hoogte = static_cast<std::uint32_t>(rijen.size());
  uit.pixels.resize(kolommen.size() * rijen.size());
  // Running totals per output column, cleared for each output row. That lets the source be read
  // row by row, in memory order, instead of block by block.
  std::vector<std::uint64_t> som(kolommen.size()), donker(kolommen.size());
  for (std::size_t j = 0; j < rijen.size(); ++j) {
    std::fill(som.begin(), som.end(), 0);
    std::fill(donker.begin(), donker.end(), 0);
    for (std::size_t r = rijen[j].van; r < rijen[j].tot; ++r) {
      const std::uint8_t* rij = &bron.pixels[r * bron.breedte];
      if (inkt_houden) {
        for (std::size_t i = 0; i < kolommen.size(); ++i)
          for (std::size_t c = kolommen[i].van; c < kolommen[i].tot; ++c) som[i] += rij[c], donker[i] += rij[c] < 140;
      } else {
        for (std::size_t i = 0; i < kolommen.size(); ++i)
          for (std::size_t c = kolommen[i].van; c < kolommen[i].tot; ++c) som[i] += rij[c];
      }
    }
    std::uint8_t* uitrij = &uit.pixels[j * kolommen.size()];
    for (std::size_t i = 0; i < kolommen.size(); ++i) {
      const std::uint64_t n = (rijen[j].tot - rijen[j].van) * (kolommen[i].tot - kolommen[i].van);
      std::uint64_t waarde = som[i] / n;
      // Keeps thin strokes from fading into the paper: when at least three tenths of a block is
      // darker than 140, the result is at most 100. Three pixels of 20 and seven of 250 average
      // 181 and become 100.
      if (inkt_houden && 10 * donker[i] >= 3 * n) waarde = std::min<std::uint64_t>(waarde, 100);
      uitrij[i] = static_cast<std::uint8_t>(waarde);
    }
  }
  return uit;
}

// Makes an opaque grey picture whose contrast is stretched so that ink nears black and paper
// becomes white. It takes two passes, because the stretch depends on the histogram of the whole
// picture.
Beeld grijs_beeld(const Beeld& beeld) {
  if (!is_geldig_beeld(beeld)) return {};
  const std::size_t n = static_cast<std::size_t>(beeld.breedte) * beeld.hoogte;
  Beeld doel;
  doel.breedte = beeld.breedte;
  doel.hoogte = beeld.hoogte;
  doel.pixels.resize(n * 4);
  std::array<std::uint64_t, 256> histogram{};
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* q = &beeld.pixels[i * 4];
    const unsigned g = grijswaarde(q);
    // The first byte holds the grey value until the second pass, which reads it back as d[0] and
    // then fills the whole pixel.
    doel.pixels[i * 4] = static_cast<std::uint8_t>(g);
    ++histogram[g];
  }
  // The lowest grey value at which at least this many thousandths of the pixels are as dark or
  // darker. With 1000 pixels, promille(20) is the grey of the 20th darkest.
  auto promille = [&](std::uint64_t deel) {
    std::uint64_t totaal = 0;
    for (unsigned v = 0; v < 256; ++v) {
      totaal += histogram[v];
      if (totaal * 1000 >= deel * n) return v;
    }
    return 255u;
  };
  // The ink's grey is that of the darkest 2 %, unless that is still paper,
  // as on a form or note with little on it, where the paper's own noise,
  // stretched to black, would be read as letters: then that of the darkest
  // 0.2 %, and when even that is paper, nothing is stretched. Paper is what
  // lies within three times its spread (the 30th to 60th percentile) below
  // its 30th percentile.
  const unsigned midden = promille(300), hi = promille(600);
  // With midden = 200 and hi = 210 the spread is 10 and paper starts at 170. The comparison comes
  // first because the unsigned subtraction would otherwise wrap on dark or uneven pages.
  const unsigned papier_vanaf = midden > 3 * (hi - midden) ? midden - 3 * (hi - midden) : 0;
  // When hi equals midden the paper has no measurable spread to judge by, and any value is
  // accepted as ink.
  const auto inkt = [&](unsigned v) { return v < papier_vanaf || hi == midden; };
  unsigned lo = promille(20);
  if (!inkt(lo)) lo = promille(2);
  // Setting lo equal to hi is the sign for no stretching, which rekken picks up below.
  if (!inkt(lo)) lo = hi;
  // Nor is the paper's noise stretched to more than 16 times its spread: on
  // a worn page of small print the darkest 2 % reaches from the letters into
  // their blurred edges and the paper's darker grain, and stretched from
  // there that grain becomes specks as dark as the letters, which the
  // engine reads as junk, slowly.
  if (lo < hi) lo = std::min(lo, hi > 16 * (hi - midden) ? hi - 16 * (hi - midden) : 0u);
  // Without spread between the ink and the background (a blank page, a
  // page of one colour) stretching would turn the background black: the
  // grey values stay as they are.
  const bool rekken = hi != lo;
  // At least 1, also when lo and hi coincide.
  const float bereik = static_cast<float>(std::max(hi, lo + 1) - lo);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* d = &doel.pixels[i * 4];
    std::uint8_t g = d[0];
    if (rekken) {
      // With lo = 40 and hi = 210, grey 125 gives 85 / 170 = 0.5 and becomes 127. Values from 210
      // up turn white and those from 40 down turn black.
      float v = std::clamp((static_cast<float>(g) - static_cast<float>(lo)) / bereik, 0.0f, 1.0f);
      g = static_cast<std::uint8_t>(std::trunc(v * 255.0f));
    }
    d[0] = d[1] = d[2] = g;
    d[3] = 255;
  }
  return doel;
}

namespace {

// The largest of each run of 2r + 1 values of a line of n values, stride
// apart, the line's ends repeated beyond it (van Herk and Gil-Werman: three
// comparisons per value, whatever r is). hulp holds two lines.
void grootste_in_venster(std::uint8_t* lijn, std::size_t n, std::size_t stride, std::size_t r,
                         std::vector<std::uint8_t>& hulp) {
  // The line is thought of as extended by r values at both ends and cut into stretches of one
  // window long. A window then spans at most two stretches, so two running maxima are enough.
  const std::size_t venster = 2 * r + 1, lang = n + 2 * r;
  hulp.resize(2 * lang);
  std::uint8_t* voor = hulp.data();      // the largest from the start of its window-long stretch
  std::uint8_t* achter = voor + lang;    // the largest up to the end of its stretch
  // Position i in the extended line is position i - r in the real one, held to its ends. The test
  // on i > r avoids an unsigned wrap, and n - 1 requires a line of at least one value.
  auto waarde = [&](std::size_t i) { return lijn[std::min(n - 1, i > r ? i - r : 0) * stride]; };
  for (std::size_t i = 0; i < lang; ++i) voor[i] = i % venster == 0 ? waarde(i) : std::max(voor[i - 1], waarde(i));
  for (std::size_t i = lang; i-- > 0;)
    achter[i] = (i + 1) % venster == 0 || i + 1 == lang ? waarde(i) : std::max(achter[i + 1], waarde(i));
  // The window around x covers extended positions x to x + 2r. With r = 1 and x = 1 that is 1 to
  // 3: achter[1] covers 1 and 2, voor[3] covers 3. Writing in place is possible because both
  // maxima are complete by now.
  for (std::size_t x = 0; x < n; ++x) lijn[x * stride] = std::max(achter[x], voor[x + 2 * r]);
}

// The mean of each run of 2r + 1 values of a line, as above.
void gemiddelde_in_venster(std::uint8_t* lijn, std::size_t n, std::size_t stride, std::size_t r,
                           std::vector<std::uint8_t>& hulp) {
  hulp.resize(n);
  // The line is overwritten as the window slides, while values already passed must still be
  // subtracted; hence the copy.
  for (std::size_t i = 0; i < n; ++i) hulp[i] = lijn[i * stride];
  const auto venster = static_cast<std::uint32_t>(2 * r + 1);
  auto waarde = [&](std::ptrdiff_t i) {
    return hulp[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))];
  };
  std::uint32_t som = 0;
  // The sum for the window around position 0. The positions before the line repeat its first
  // value, so with r = 3 that value counts four times.
  for (std::ptrdiff_t i = -static_cast<std::ptrdiff_t>(r); i <= static_cast<std::ptrdiff_t>(r); ++i) som += waarde(i);
  for (std::size_t x = 0; x < n; ++x) {
    // Adding half a window rounds to the nearest value. For 10, 20, 40 and r = 1 the sums are 40,
    // 70 and 100, which gives 13, 23 and 33.
    lijn[x * stride] = static_cast<std::uint8_t>((som + venster / 2) / venster);
    const auto xi = static_cast<std::ptrdiff_t>(x), ri = static_cast<std::ptrdiff_t>(r);
    som += waarde(xi + ri + 1);
    som -= waarde(xi - ri);
  }
}

}  // namespace

// A lone speck disappears, as eight of the nine values outvote it, while the edges of larger
// shapes stay sharp. The outermost rows and columns keep their values; a picture under 3 x 3 or
// with too few pixels comes back unchanged.
Grijsbeeld mediaan_3x3(const Grijsbeeld& grijs) {
  Grijsbeeld uit = grijs;
  const std::size_t breedte = grijs.breedte, hoogte = grijs.hoogte;
  if (breedte < 3 || hoogte < 3 || grijs.pixels.size() < breedte * hoogte) return uit;
  // The median of nine by the nineteen exchanges of the known network.
  auto ruil = [](std::uint8_t& a, std::uint8_t& b) {
    const std::uint8_t k = std::min(a, b);
    b = std::max(a, b);
    a = k;
  };
  for (std::size_t y = 1; y + 1 < hoogte; ++y) {
    // Neighbours come from the input and not from uit, so that pixels already replaced don't
    // influence the next ones.
    const std::uint8_t* boven = &grijs.pixels[(y - 1) * breedte];
    const std::uint8_t* rij = &grijs.pixels[y * breedte];
    const std::uint8_t* onder = &grijs.pixels[(y + 1) * breedte];
    for (std::size_t x = 1; x + 1 < breedte; ++x) {
      std::uint8_t p[9] = {boven[x - 1], boven[x], boven[x + 1], rij[x - 1], rij[x], rij[x + 1],
                           onder[x - 1], onder[x], onder[x + 1]};
      // The exchanges put the smaller value first. Their order matters: they don't sort all nine,
      // but just enough to bring the median to p[4].
      ruil(p[1], p[2]), ruil(p[4], p[5]), ruil(p[7], p[8]), ruil(p[0], p[1]), ruil(p[3], p[4]), ruil(p[6], p[7]);
      ruil(p[1], p[2]), ruil(p[4], p[5]), ruil(p[7], p[8]), ruil(p[0], p[3]), ruil(p[5], p[8]), ruil(p[4], p[7]);
      ruil(p[3], p[6]), ruil(p[1], p[4]), ruil(p[2], p[5]), ruil(p[4], p[7]), ruil(p[4], p[2]), ruil(p[6], p[4]);
      ruil(p[4], p[2]);
      uit.pixels[y * breedte + x] = p[4];
    }
  }
  return uit;
}

// Histogram of a square block, cut off at the right and bottom edges, so the total can be less
// than blok * blok. A block starting outside the picture counts nothing.
std::array<std::size_t, 256> grijstelling_van_blok(const Grijsbeeld& grijs, std::size_t x0, std::size_t y0,
                                                    std::size_t blok) {
  std::array<std::size_t, 256> telling{};
  const std::size_t breedte = grijs.breedte, hoogte = grijs.hoogte;
  for (std::size_t y = y0; y < std::min(hoogte, y0 + blok); ++y)
    for (std::size_t x = x0; x < std::min(breedte, x0 + blok); ++x) ++telling[grijs.pixels[y * breedte + x]];
  return telling;
}

// Makes an opaque grey picture with white paper and dark ink from a grainy or unevenly lit page.
// It takes the median, estimates the paper's brightness and the grain left around each pixel, and
// then judges each pixel against those two local values rather than one threshold for the page.
Beeld korrelvrij_beeld(const Beeld& beeld) {
  if (!is_geldig_beeld(beeld)) return {};
  const std::size_t w = beeld.breedte, h = beeld.hoogte;
  Beeld doel;
  doel.breedte = beeld.breedte;
  doel.hoogte = beeld.hoogte;
  doel.pixels.resize(w * h * 4);
  if (w == 0 || h == 0) return doel;
  // The grain taken down: each pixel the median of its 3 x 3 (the edge
  // takes that of the pixel inside it).
  Grijsbeeld mediaan = mediaan_3x3(grijs_van(beeld));
  // A reference: the edge repairs below change mediaan itself, and so also reach the block
  // histograms.
  std::vector<std::uint8_t>& m = mediaan.pixels;
  if (w >= 3 && h >= 3) {
    // mediaan_3x3 leaves the border untouched, grain included. After both loops a corner holds the
    // median of the pixel diagonally inside it.
    for (std::size_t x = 0; x < w; ++x) m[x] = m[w + x], m[(h - 1) * w + x] = m[(h - 2) * w + x];
    for (std::size_t y = 0; y < h; ++y) m[y * w] = m[y * w + 1], m[y * w + w - 1] = m[y * w + w - 2];
  }
  // The paper's brightness at each pixel: the brightest within a stroke's
  // reach (wider than the strokes of a heading), then smoothed over as much.
  // Beyond the page's edge the background is its own paper, and turns white.
  const std::size_t r = std::max<std::size_t>(3, std::max(w, h) / 250);
  // papier starts as a copy, because m is still needed for the comparison at the end. A pass over
  // the rows followed by one over the columns equals a square window: at 2500 x 3500 pixels r is
  // 14 and the square 29 wide.
  std::vector<std::uint8_t> papier = m, hulp;
  for (std::size_t y = 0; y < h; ++y) grootste_in_venster(&papier[y * w], w, 1, r, hulp);
  for (std::size_t x = 0; x < w; ++x) grootste_in_venster(&papier[x], h, w, r, hulp);
  for (std::size_t y = 0; y < h; ++y) gemiddelde_in_venster(&papier[y * w], w, 1, r, hulp);
  for (std::size_t x = 0; x < w; ++x) gemiddelde_in_venster(&papier[x], h, w, r, hulp);
  // What is left of the grain, per block larger than a line of text: the
  // spread between the block's middle grey and the grey a tenth of it
  // reaches, which is paper around sparse print.
  const std::size_t blok = std::max<std::size_t>(16, std::min(w, h) / 24);
  // Rounded up, so that partial blocks at the right and bottom are included. At 2500 x 3500 pixels
  // blok is 104, which gives 25 by 34 blocks.
  const std::size_t nx = (w + blok - 1) / blok, ny = (h + blok - 1) / blok;
  std::vector<float> korrel(nx * ny);
  for (std::size_t by = 0; by < ny; ++by)
    for (std::size_t bx = 0; bx < nx; ++bx) {
      const std::array<std::size_t, 256> telling = grijstelling_van_blok(mediaan, bx * blok, by * blok, blok);
      // The pixels really in the block, cut off at the edges just as in the histogram. The running
      // total therefore reaches n, and both tiende and helft are set before the loop ends.
      const std::size_t n = (std::min(w, (bx + 1) * blok) - bx * blok) * (std::min(h, (by + 1) * blok) - by * blok);
      std::size_t onder = 0;
      int tiende = -1, helft = -1;
      for (int v = 0; v < 256; ++v) {
        onder += telling[static_cast<std::size_t>(v)];
        if (helft < 0 && 2 * onder >= n) helft = v;
        if (tiende < 0 && 10 * onder >= 9 * n) tiende = v;
      }
      // A middle of 200 and a tiende of 232 give 32 / 1.28 = 25. The minimum of 1 leaves a
      // completely even block a margin of four grey levels.
      korrel[by * nx + bx] = std::max(1.0f, static_cast<float>(tiende - helft) / 1.28f);
    }
  // Ink is what lies darker than the paper by more than four times the
  // grain, fully black at four tenths of the paper further down.
  constexpr float MARGE = 4.0f, DIEPTE = 0.4f;
  const float b = static_cast<float>(blok);
  // Finds the two blocks whose centres lie on either side of pixel i and the share a of the
  // second, so that the grain runs smoothly instead of jumping at block edges. For blocks of 100,
  // pixel 200 gives f = 1.505: blocks 1 and 2, with a share of 0.505. Beyond the outermost centres
  // the outer block counts alone.
  auto plek = [b](std::size_t i, std::size_t n, std::size_t& i0, std::size_t& i1, float& a) {
    const float f = std::max(0.0f, (static_cast<float>(i) + 0.5f) / b - 0.5f);
    i0 = std::min(n - 1, static_cast<std::size_t>(f));
    i1 = std::min(n - 1, i0 + 1);
    a = std::min(1.0f, f - static_cast<float>(i0));
  };
  for (std::size_t y = 0; y < h; ++y) {
    std::size_t j0, j1;
    float ay;
    plek(y, ny, j0, j1, ay);
    for (std::size_t x = 0; x < w; ++x) {
      std::size_t i0, i1;
      float ax;
      plek(x, nx, i0, i1, ax);
      const float s = (1 - ay) * ((1 - ax) * korrel[j0 * nx + i0] + ax * korrel[j0 * nx + i1]) +
                      ay * ((1 - ax) * korrel[j1 * nx + i0] + ax * korrel[j1 * nx + i1]);
      // Keeps the division below from being by zero where the paper is black.
      const float p = std::max(1.0f, static_cast<float>(papier[y * w + x]));
      const float diep = p - static_cast<float>(m[y * w + x]) - MARGE * s;
      // With paper 200 and grain 2 the margin is 8: grey 192 and lighter turns white, 152 lies 40
      // further down, half of 0.4 * 200, and becomes 127, and 112 and darker turns black.
      const float v = std::clamp(1.0f - diep / (DIEPTE * p), 0.0f, 1.0f);
      std::uint8_t* d = &doel.pixels[(y * w + x) * 4];
      d[0] = d[1] = d[2] = static_cast<std::uint8_t>(v * 255.0f);
      d[3] = 255;
    }
  }
  return doel;
}

// ---------------------------------------------------------------------------
// Transparency and orientation.

void maak_ondoorzichtig(Beeld& beeld) {
  const std::size_t n = beeld.pixels.size() / 4;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* q = &beeld.pixels[i * 4];
    const unsigned a = q[3];
    if (a == 255) continue;
    // Lays the pixel over white: 100 at an alpha of 51 becomes (100 * 51 + 255 * 204) / 255 = 224.
    // A fully transparent pixel turns white whatever colour it holds.
    for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>((q[k] * a + 255 * (255 - a)) / 255);
    q[3] = 255;
  }
}

namespace {

// Reads a TIFF structure (in a JPEG's Exif block or a TIFF file itself).
struct TiffLezer {
  // A view, so the bytes must outlive the reader. Offsets in a TIFF count from its header, so d
  // has to start there.
  std::string_view d;
  // Set by begin(), which must run before the other methods: they read their numbers in this byte
  // order.
  bool intel = true;

  // Positions are 64 bits wide, so an offset near the 32-bit limit plus a few bytes is compared
  // correctly instead of wrapping.
  std::optional<std::uint32_t> u16(std::uint64_t pos) const {
    if (pos + 2 > d.size()) return std::nullopt;
    return intel ? binair::le16(d, pos) : binair::be16(d, pos);
  }
  std::optional<std::uint32_t> u32(std::uint64_t pos) const {
    auto a = u16(pos), b = u16(pos + 2);
    if (!a || !b) return std::nullopt;
    // The two halves are read in file order, so the byte order also decides which is the high one:
    // for the bytes 01 00 02 00 in Intel order, 1 | 2 << 16 = 131073.
    return intel ? *a | *b << 16 : *a << 16 | *b;
  }
  // The offset of the first IFD after a valid header.
  std::optional<std::uint32_t> begin() {
    if (d.size() < 8) return std::nullopt;
    if (d.substr(0, 2) == "II") intel = true;
    else if (d.substr(0, 2) == "MM") intel = false;
    else return std::nullopt;
    // Read after the byte order is known, as it proves that order right. A missing value also
    // differs from 42.
    if (u16(2) != 42u) return std::nullopt;
    return u32(4);
  }
  // The Orientation tag (274) of the IFD at this offset: a SHORT of 1 to 8.
  std::optional<int> orientatie(std::uint32_t ifd) const {
    auto aantal = u16(ifd);
    if (!aantal) return std::nullopt;
    for (std::uint32_t i = 0; i < *aantal; ++i) {
      // An IFD is a two-byte count followed by entries of 12 bytes: tag at 0, type at 2, count at
      // 4 and value at 8.
      std::uint64_t e = static_cast<std::uint64_t>(ifd) + 2 + 12ull * i;
      auto tag = u16(e), soort = u16(e + 2), telling = u32(e + 4);
      if (!tag || !soort || !telling) return std::nullopt;
      if (*tag != 274) continue;
      if (*soort != 3 || *telling < 1) return std::nullopt;
      // A single SHORT stands in the first two of the four value bytes in both byte orders, so u16
      // suffices.
      auto waarde = u16(e + 8);
      if (!waarde || *waarde < 1 || *waarde > 8) return std::nullopt;
      return static_cast<int>(*waarde);
    }
    return std::nullopt;
  }
  std::optional<std::uint32_t> volgende(std::uint32_t ifd) const {
    auto aantal = u16(ifd);
    if (!aantal) return std::nullopt;
    // The link to the next IFD follows the last entry: with three entries at offset 8 it stands at
    // 8 + 2 + 36 = 46. A link of 0 ends the chain, which the callers test.
    return u32(static_cast<std::uint64_t>(ifd) + 2 + 12ull * *aantal);
  }
};

std::optional<int> jpeg_orientatie(std::string_view d) {
  // Past the two bytes of the start marker.
  std::size_t pos = 2;
  while (pos + 4 <= d.size()) {
    if (static_cast<unsigned char>(d[pos]) != 0xFF) return std::nullopt;
    unsigned char marker = static_cast<unsigned char>(d[pos + 1]);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    // These markers stand alone, without a length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data: no more headers
    std::size_t lengte = binair::be16(d, pos + 2);
    // The length counts its own two bytes but not the marker, so the contents are lengte - 2 bytes
    // from pos + 4.
    if (lengte < 2 || pos + 2 + lengte > d.size()) return std::nullopt;
    std::string_view segment = d.substr(pos + 4, lengte - 2);
    if (marker == 0xE1 && segment.size() >= 6 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
      // The six bytes of the Exif signature are cut off, because the offsets inside count from the
      // TIFF header. The first such block decides, even when it has no usable orientation.
      TiffLezer t{segment.substr(6)};
      auto ifd = t.begin();
      return ifd ? t.orientatie(*ifd) : std::nullopt;
    }
    pos += 2 + lengte;
  }
  return std::nullopt;
}

std::optional<int> tiff_orientatie(std::string_view d, std::size_t frame) {
  TiffLezer t{d};
  auto ifd = t.begin();
  std::set<std::uint32_t> gezien;
  // Counts IFDs from 0 until the requested frame. A chain that ends earlier, or a header that
  // begin() rejects, gives none.
  for (std::size_t i = 0; ifd && *ifd != 0; ++i) {
    if (!gezien.insert(*ifd).second || i > MAX_BEELDFRAMES) return std::nullopt;  // a loop in the chain
    if (i == frame) return t.orientatie(*ifd);
    ifd = t.volgende(*ifd);
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> exif_orientatie(std::string_view bestand, std::size_t frame) {
  if (bestand.size() >= 3 && bestand.substr(0, 3) == "\xFF\xD8\xFF") {
    // A JPEG is taken as a single picture, so later frames have no orientation.
    return frame == 0 ? jpeg_orientatie(bestand) : std::nullopt;
  }
  return tiff_orientatie(bestand, frame);
}

// ---------------------------------------------------------------------------
// Sizes declared in file headers.

namespace {

using binair::be16;
using binair::le16;
using binair::le32;

struct Maten {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lijst;
  void neem(std::uint64_t b, std::uint64_t h) {
    // Sizes beyond the maximum number of frames are dropped without an error.
    if (lijst.size() < MAX_BEELDFRAMES) lijst.emplace_back(b, h);
  }
};

void jpeg_maten(std::string_view d, Maten& m) {
  std::size_t pos = 2;
  while (pos + 4 <= d.size()) {
    if (static_cast<unsigned char>(d[pos]) != 0xFF || d[pos + 1] == 0) {
      // Decoders skip stray bytes (a stuffed FF 00 among them) up to the
      // next marker; so does this search.
      ++pos;
      while (pos + 1 < d.size() && (static_cast<unsigned char>(d[pos]) != 0xFF || d[pos + 1] == 0)) ++pos;
      continue;
    }
    unsigned char marker = static_cast<unsigned char>(d[pos + 1]);
    if (marker == 0xFF) {
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;
    std::size_t lengte = be16(d, pos + 2);
    // Start of frame: every SOFn except DHT, JPG and DAC.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC &&
        pos + 9 <= d.size()) {
      // After marker, length and one precision byte the height comes before the width, hence 7
      // before 5. The first frame header settles the size.
      m.neem(be16(d, pos + 7), be16(d, pos + 5));
      return;
    }
    if (lengte < 2) return;
    pos += 2 + lengte;
  }
}

void gif_maten(std::string_view d, Maten& m) {
  if (d.size() < 13) return;
  // The size of the whole canvas counts as the first entry, ahead of the separate frames.
  m.neem(le16(d, 6), le16(d, 8));
  std::size_t pos = 13;
  // The low three bits give the colour table's size: 7 means 3 << 8 = 768 bytes, three for each of
  // 256 colours.
  if (static_cast<unsigned char>(d[10]) & 0x80) pos += 3u << ((static_cast<unsigned char>(d[10]) & 7) + 1);
  // Data comes as sub-blocks with a length byte in front, ended by a length of 0. False means that
  // the file stops before that end; sizes already found are kept.
  auto sla_blokken_over = [&] {
    while (pos < d.size()) {
      std::size_t n = static_cast<unsigned char>(d[pos]);
      pos += 1 + n;
      if (n == 0) return true;
    }
    return false;
  };
  while (pos < d.size() && m.lijst.size() < MAX_BEELDFRAMES) {
    unsigned char soort = static_cast<unsigned char>(d[pos]);
    if (soort == 0x21) {
      // Skips the extension's introducer and its label; the rest is sub-blocks.
      pos += 2;
      if (!sla_blokken_over()) return;
    } else if (soort == 0x2C) {
      if (pos + 10 > d.size()) return;
      m.neem(le16(d, pos + 5), le16(d, pos + 7));
      unsigned char vlag = static_cast<unsigned char>(d[pos + 9]);
      pos += 10;
      if (vlag & 0x80) pos += 3u << ((vlag & 7) + 1);
      pos += 1;  // LZW code size
      if (!sla_blokken_over()) return;
    } else {
      return;
    }
  }
}

void tiff_maten(std::string_view d, Maten& m) {
  TiffLezer t{d};
  auto ifd = t.begin();
  std::set<std::uint32_t> gezien;
  // Inserting the offset doubles as the loop test: an IFD seen before ends the walk, with the
  // sizes so far kept.
  while (ifd && *ifd != 0 && gezien.insert(*ifd).second && m.lijst.size() < MAX_BEELDFRAMES) {
    auto aantal = t.u16(*ifd);
    if (!aantal) return;
    std::uint64_t breedte = 0, hoogte = 0;
    for (std::uint32_t i = 0; i < *aantal; ++i) {
      std::uint64_t e = static_cast<std::uint64_t>(*ifd) + 2 + 12ull * i;
      auto tag = t.u16(e), soort = t.u16(e + 2);
      if (!tag || !soort) return;
      if (*tag != 256 && *tag != 257) continue;
      // Width (256) and height (257) may be stored as SHORT or as LONG. In big-endian files a
      // SHORT read as 32 bits would come out shifted, so the type decides.
      auto waarde = *soort == 3 ? t.u16(e + 8) : t.u32(e + 8);
      if (!waarde) return;
      (*tag == 256 ? breedte : hoogte) = *waarde;
    }
    m.neem(breedte, hoogte);
    ifd = t.volgende(*ifd);
  }
}

void webp_maten(std::string_view d, Maten& m) {
  // Enough for the furthest read below, the four bytes from 27.
  if (d.size() < 32) return;
  std::string_view soort = d.substr(12, 4);
  if (soort == "VP8X") {
    // Sizes are stored minus one in three bytes. le32 reads one byte too many, which the mask
    // removes.
    m.neem(1 + (le32(d, 24) & 0xFFFFFF), 1 + (le32(d, 27) & 0xFFFFFF));
  } else if (soort == "VP8L" && static_cast<unsigned char>(d[20]) == 0x2F) {
    // Two sizes minus one of 14 bits each, packed together: low bits 99 mean a width of 100.
    std::uint32_t v = le32(d, 21);
    m.neem(1 + (v & 0x3FFF), 1 + (v >> 14 & 0x3FFF));
  } else if (soort == "VP8 ") {
    // The upper two bits are a scaling hint and not part of the size.
    m.neem(le16(d, 26) & 0x3FFF, le16(d, 28) & 0x3FFF);
  }
}

}  // namespace

// Goes by the first bytes of the data. An unknown format or a header that is too short gives an
// empty list, not an error.
std::vector<std::pair<std::uint64_t, std::uint64_t>> aangegeven_maten(std::string_view d) {
  using namespace std::literals;
  Maten m;
  if (utf8::begint_met(d, "\xFF\xD8\xFF"sv)) {
    jpeg_maten(d, m);
  } else if (utf8::begint_met(d, "\x89PNG\r\n\x1A\n"sv) && d.size() >= 24) {
    m.neem(static_cast<std::uint64_t>(be16(d, 16)) << 16 | be16(d, 18), static_cast<std::uint64_t>(be16(d, 20)) << 16 | be16(d, 22));
  } else if (utf8::begint_met(d, "GIF8"sv)) {
    gif_maten(d, m);
  } else if (utf8::begint_met(d, "BM"sv) && d.size() >= 26) {
    // A header of 12 bytes is the old kind with 16-bit sizes; the others have 32-bit signed ones.
    if (le32(d, 14) == 12) {
      m.neem(le16(d, 18), le16(d, 20));
    } else {
      auto b = static_cast<std::int32_t>(le32(d, 18)), h = static_cast<std::int32_t>(le32(d, 22));
      // A negative height means that the rows run from top to bottom, so the size is the absolute
      // value. Widening before negating matters for the lowest 32-bit number, whose opposite
      // doesn't fit in 32 bits.
      m.neem(b < 0 ? -static_cast<std::int64_t>(b) : b, h < 0 ? -static_cast<std::int64_t>(h) : h);
    }
  } else if (utf8::begint_met(d, "II*\0"sv) || utf8::begint_met(d, "MM\0*"sv)) {
    tiff_maten(d, m);
  } else if (utf8::begint_met(d, "RIFF"sv) && d.size() >= 16 && d.substr(8, 4) == "WEBP"sv) {
    webp_maten(d, m);
  }
  return m.lijst;
}

Resultaat<void> controleer_aangegeven_maat(std::string_view d) {
  std::uint64_t samen = 0;
  for (auto [b, h] : aangegeven_maten(d)) {
    if (!beeldmaat_toegestaan(b, h)) {
      return Fout(beeld_te_groot_tekst(b, h));
    }
    // The product can't overflow, since this size has just passed its own limit, and testing after
    // each addition keeps the total small. Data without recognised sizes passes.
    samen += b * h;
    if (samen > MAX_BEELDPIXELS_SAMEN) {
      return Fout(beelden_samen_te_groot_tekst());
    }
  }
  return {};
}

