// JPEG pictures decoded to pixels: the same bytes as the decoder gives when
// it turns each pixel's YCbCr into RGB one at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/pdfmotor/hulp.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace pdfmotor_test;

namespace {

void schrijf(void* context, void* data, int grootte) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(grootte));
}

// Random colours (or greys), so that the decoded samples take nearly every
// value; a width that is no multiple of eight leaves a rest to each row.
std::string maak_jpeg(int b, int h, int kanalen, int kwaliteit) {
  std::mt19937 toeval(7);
  std::vector<unsigned char> px(static_cast<size_t>(b) * h * kanalen);
  for (auto& p : px) p = static_cast<unsigned char>(toeval() & 0xFF);
  std::string uit;
  stbi_write_jpg_to_func(schrijf, &uit, b, h, kanalen, px.data(), kwaliteit);
  return uit;
}

// The picture's pixels (BGRA) as the engine decodes it for its page object.
std::string beeldpixels(const std::string& pdf) {
  std::string uit;
  FPDF_DOCUMENT d = open_mem(pdf);
  if (!d) return uit;
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  for (int i = 0; p && i < FPDFPage_CountObjects(p); ++i) {
    FPDF_PAGEOBJECT o = FPDFPage_GetObject(p, i);
    if (FPDFPageObj_GetType(o) != FPDF_PAGEOBJ_IMAGE) continue;
    FPDF_BITMAP bm = FPDFImageObj_GetBitmap(o);
    if (!bm) continue;
    const int b = FPDFBitmap_GetWidth(bm), h = FPDFBitmap_GetHeight(bm), stride = FPDFBitmap_GetStride(bm);
    for (int y = 0; y < h; ++y)
      uit.append(static_cast<const char*>(FPDFBitmap_GetBuffer(bm)) + static_cast<size_t>(y) * stride, 4u * b);
    FPDFBitmap_Destroy(bm);
  }
  if (p) FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return uit;
}

TEST(PdfmotorJpeg, PixelsAlsPerPixelOmgezet) {
  struct Geval {
    const char* naam;
    int kanalen, kwaliteit;
    const char* ruimte;
    const char* extra;  // a /Decode sends the samples the ordinary road
  };
  const Geval gevallen[] = {
      {"kleur, alle monsters", 3, 95, "/DeviceRGB", ""},
      {"kleur, kleur gehalveerd", 3, 60, "/DeviceRGB", ""},
      {"kleur met /Decode", 3, 95, "/DeviceRGB", " /Decode [0 1 0 1 0 1]"},
      {"kleur gehalveerd met /Decode", 3, 60, "/DeviceRGB", " /Decode [0 1 0 1 0 1]"},
      {"grijs", 1, 90, "/DeviceGray", ""},
      {"grijs met /Decode", 1, 90, "/DeviceGray", " /Decode [0 1]"},
  };
  const int b = 203, h = 37;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string jpeg = maak_jpeg(b, h, g.kanalen, g.kwaliteit);
    ASSERT_FALSE(jpeg.empty());
    // Asked for the samples as stored, three or one a pixel, the decoder
    // turns YCbCr into RGB one pixel at a time.
    int w = 0, hh = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(jpeg.data()),
                                              static_cast<int>(jpeg.size()), &w, &hh, &n, g.kanalen);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, b);
    ASSERT_EQ(hh, h);
    std::string verwacht;
    for (size_t i = 0; i < static_cast<size_t>(b) * h; ++i) {
      const unsigned char* q = px + i * g.kanalen;
      const unsigned char r = q[0], gr = g.kanalen == 3 ? q[1] : q[0], bl = g.kanalen == 3 ? q[2] : q[0];
      verwacht += static_cast<char>(bl);
      verwacht += static_cast<char>(gr);
      verwacht += static_cast<char>(r);
      verwacht += '\xFF';
    }
    stbi_image_free(px);
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 203 37] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
         stroom("q 203 0 0 37 0 0 cm /I Do Q"),
         stroom(jpeg, std::string(" /Type /XObject /Subtype /Image /Width 203 /Height 37 /ColorSpace ") + g.ruimte +
                          " /BitsPerComponent 8 /Filter /DCTDecode" + g.extra)});
    EXPECT_TRUE(beeldpixels(pdf) == verwacht);
  }
}

// A JPEG's samples for pictures that convert them (here by a /Decode) are
// decoded once for pictures of the same bytes: each picture of a page of
// the same JPEG (as it is, inverted), another JPEG of its size, and the
// first again, has the pixels it has alone.
TEST(PdfmotorJpeg, ZelfdeJpegVoorTweeBeelden) {
  const std::string a = maak_jpeg(61, 23, 3, 90), b = maak_jpeg(61, 23, 3, 70), grijs = maak_jpeg(61, 23, 1, 90);
  ASSERT_NE(a, b);
  struct Beeld {
    const std::string* jpeg;
    const char* woorden;
  };
  const Beeld beelden[] = {{&a, "/ColorSpace /DeviceRGB /Decode [0 1 0 1 0 1]"},
                           {&a, "/ColorSpace /DeviceRGB /Decode [1 0 1 0 1 0]"},
                           {&b, "/ColorSpace /DeviceRGB /Decode [0 1 0 1 0 1]"},
                           {&grijs, "/ColorSpace /DeviceGray /Decode [1 0]"},
                           {&a, "/ColorSpace /DeviceRGB /Decode [0 1 0 0 0 1]"}};
  auto pdf_van = [](const std::vector<Beeld>& lijst) {
    std::string namen, inhoud;
    std::vector<std::string> objecten = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "",
                                         ""};
    for (size_t i = 0; i < lijst.size(); ++i) {
      namen += " /I" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R";
      inhoud += "q 61 0 0 23 0 " + std::to_string(23 * i) + " cm /I" + std::to_string(i) + " Do Q ";
      objecten.push_back(stroom(*lijst[i].jpeg, std::string(" /Type /XObject /Subtype /Image /Width 61 /Height 23 ") +
                                                    lijst[i].woorden + " /BitsPerComponent 8 /Filter /DCTDecode"));
    }
    objecten[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 61 200] /Contents 4 0 R /Resources << /XObject <<" + namen +
                  " >> >> >>";
    objecten[3] = stroom(inhoud);
    return maak_pdf(objecten);
  };
  std::string alleen;
  for (const auto& beeld : beelden) alleen += beeldpixels(pdf_van({beeld}));
  ASSERT_EQ(alleen.size(), std::size(beelden) * 61 * 23 * 4);
  EXPECT_TRUE(beeldpixels(pdf_van(std::vector<Beeld>(std::begin(beelden), std::end(beelden)))) == alleen);
}

}  // namespace
