// ZXing-C++ on one picture, for the tests and the benchmark of our own code
// reader (never part of either build): tryHarder, several codes, every
// format. Prints "tijd_ms T" (decoding only), then one line per code: the
// format, a tab and the text in hexadecimal.
//
// Usage: zxing_orakel [--zonder-draaien] PICTURE
// Debian's library is built with assertions on and aborts on some pictures
// with several one-dimensional codes; callers run this once per picture and
// try again with --zonder-draaien (tryRotate off) after an abort.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool draaien = true;
  const char* bestand = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--zonder-draaien") == 0)
      draaien = false;
    else
      bestand = argv[i];
  }
  if (!bestand) return 2;
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(bestand, &w, &h, &n, 1);
  if (!p) return 3;
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(draaien);
  auto begin = std::chrono::steady_clock::now();
  auto codes = ZXing::ReadBarcodes(ZXing::ImageView(p, w, h, ZXing::ImageFormat::Lum), hints);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  std::printf("tijd_ms %.3f\n", ms);
  for (const auto& c : codes) {
    if (!c.isValid()) continue;
    std::string tekst = c.text();
    std::printf("%s\t", ZXing::ToString(c.format()));
    for (unsigned char b : tekst) std::printf("%02x", b);
    std::printf("\n");
  }
  stbi_image_free(p);
  return 0;
}
