// ZXing-C++ on one picture, for the tests and the benchmark of our own code
// reader (never part of either build): tryHarder, several codes, every
// format. Prints "tijd_ms T" (decoding only), then one line per code: the
// format, a tab and the text in hexadecimal. After each "tijd_ms" comes
// "werk I C": the instructions retired in user space (-1 without a
// counter) and the processor time in ms of that decoding.
//
// Usage: zxing_orakel [--een-voor-een] PICTURE
// Debian's library (1.4) is built with assertions on and aborts when it
// compares a one-dimensional code read on several lines (a GS1 DataBar)
// with another read in the same picture. Callers run this once per picture
// and, after an abort, again with --een-voor-een: the two-dimensional kinds
// read together, the one-dimensional ones one at a time (each code read
// made white before the next reading), on the picture upright and turned a
// quarter (as tryRotate does). Each reading is printed as it comes
// ("tijd_ms" before each), so that an abort in a later one keeps the
// earlier ones.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/hulp/werkteller_posix.h"

namespace {

Werkteller teller;

void druk(const ZXing::Result& c) {
  std::printf("%s\t", ZXing::ToString(c.format()));
  for (unsigned char b : c.text()) std::printf("%02x", b);
  std::printf("\n");
}

double ms_sinds(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// The time and work of one decoding begun at begin (the counter begun then).
void druk_tijd(std::chrono::steady_clock::time_point begin) {
  const Werk w = teller.eind();
  std::printf("tijd_ms %.3f\nwerk %lld %.3f\n", ms_sinds(begin), static_cast<long long>(w.instructies), w.cpu_ms);
}

// The rectangle round a code's position, widened by a quarter of its size
// each way and more each time the same code comes back (a line code's
// position is the stretch of lines it was read on; its bars reach beyond),
// made white.
void wit_maken(unsigned char* p, int w, int h, const ZXing::Position& pos, int keer) {
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (const auto& q : pos) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  const int rand = std::max(x1 - x0, y1 - y0) * keer / 4 + 4;
  x0 = std::max(0, x0 - rand), y0 = std::max(0, y0 - rand);
  x1 = std::min(w - 1, x1 + rand), y1 = std::min(h - 1, y1 + rand);
  for (int y = y0; y <= y1; ++y) std::memset(p + std::size_t(y) * std::size_t(w) + std::size_t(x0), 255, std::size_t(x1 - x0 + 1));
}

// The one-dimensional codes one at a time, without turning.
void een_voor_een(unsigned char* p, int w, int h, ZXing::DecodeHints hints) {
  hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
  hints.setTryRotate(false);
  std::set<std::pair<int, std::string>> gezien;
  for (int i = 0, keer = 1; i < 32 && keer <= 4; ++i) {
    teller.begin();
    auto begin = std::chrono::steady_clock::now();
    auto c = ZXing::ReadBarcode(ZXing::ImageView(p, w, h, ZXing::ImageFormat::Lum), hints);
    druk_tijd(begin);
    if (!c.isValid()) break;
    if (gezien.insert({int(c.format()), c.text()}).second)
      druk(c), keer = 1;
    else
      ++keer;
    std::fflush(stdout);
    wit_maken(p, w, h, c.position(), keer);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool los = false;
  const char* bestand = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--een-voor-een") == 0)
      los = true;
    else
      bestand = argv[i];
  }
  if (!bestand) return 2;
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(bestand, &w, &h, &n, 1);
  if (!p) return 3;
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  if (los) hints.setFormats(ZXing::BarcodeFormat::MatrixCodes);
  teller.begin();
  auto begin = std::chrono::steady_clock::now();
  auto codes = ZXing::ReadBarcodes(ZXing::ImageView(p, w, h, ZXing::ImageFormat::Lum), hints);
  druk_tijd(begin);
  for (const auto& c : codes)
    if (c.isValid()) druk(c);
  std::fflush(stdout);
  if (los) {
    // Turned a quarter clockwise, before the upright one is whited out.
    std::vector<unsigned char> gedraaid(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        gedraaid[std::size_t(x) * std::size_t(h) + std::size_t(h - 1 - y)] = p[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    een_voor_een(p, w, h, hints);
    een_voor_een(gedraaid.data(), h, w, hints);
  }
  stbi_image_free(p);
  return 0;
}
