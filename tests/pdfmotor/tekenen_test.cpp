// Rendering into bitmaps, and new page objects written into the content.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "pdfmotor/beelden.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/lettervormen.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

struct Pixel {
  int b, g, r, a;
};

Pixel pixel(FPDF_BITMAP bm, int x, int y) {
  auto* p = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm)) + y * FPDFBitmap_GetStride(bm) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

TEST(PdfmotorTekenen, BitmapMakenEnVullen) {
  FPDF_BITMAP bm = FPDFBitmap_CreateEx(10, 5, FPDFBitmap_BGRA, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(FPDFBitmap_GetWidth(bm), 10);
  EXPECT_EQ(FPDFBitmap_GetHeight(bm), 5);
  EXPECT_GE(FPDFBitmap_GetStride(bm), 40);
  FPDFBitmap_FillRect(bm, 0, 0, 10, 5, 0xFFFFFFFF);
  FPDFBitmap_FillRect(bm, 8, 3, 100, 100, 0xFF0000FF);  // clipped at the edge
  Pixel w = pixel(bm, 0, 0), bl = pixel(bm, 9, 4);
  EXPECT_EQ(w.r + w.g + w.b + w.a, 4 * 255);
  EXPECT_EQ(bl.b, 255);
  EXPECT_EQ(bl.r, 0);
  FPDFBitmap_Destroy(bm);
  EXPECT_EQ(FPDFBitmap_Create(0, 10, 1), nullptr);
  EXPECT_EQ(FPDFBitmap_Create(100000, 10, 1), nullptr);
}

TEST(PdfmotorTekenen, HergebruiktGeheugenIsLeeg) {
  // The memory of a destroyed bitmap serves the next one of about its size,
  // which starts cleared all the same, whatever size comes next.
  for (auto [b, h] : {std::pair{300, 200}, std::pair{300, 200}, std::pair{299, 201}, std::pair{40, 30},
                      std::pair{300, 200}}) {
    FPDF_BITMAP bm = FPDFBitmap_Create(b, h, 1);
    ASSERT_NE(bm, nullptr);
    auto* p = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm));
    size_t n = static_cast<size_t>(FPDFBitmap_GetStride(bm)) * h;
    EXPECT_EQ(std::count(p, p + n, 0), static_cast<long>(n)) << b << "x" << h;
    FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xFFFFFFFF);
    FPDFBitmap_Destroy(bm);
  }
}

TEST(PdfmotorTekenen, RechthoekVullenPerFormaat) {
  // Each format, a colour whose bytes differ (and one whose bytes are
  // alike), a rectangle sticking out at the top left and at the bottom
  // right: the pixels inside get the colour, every other byte (the row
  // padding too) keeps its marker.
  struct Geval {
    int formaat, bpp;
    FPDF_DWORD kleur;
    int links, boven, breedte, hoogte;
  };
  for (const Geval& g : {Geval{FPDFBitmap_Gray, 1, 0xFF336699, -2, 1, 5, 3}, Geval{FPDFBitmap_BGR, 3, 0xFF336699, 3, -1, 9, 9},
                         Geval{FPDFBitmap_BGRx, 4, 0x80336699, 1, 2, 3, 2}, Geval{FPDFBitmap_BGRA, 4, 0x80336699, -5, -5, 8, 7},
                         Geval{FPDFBitmap_BGRA, 4, 0xFFFFFFFF, 2, 0, 1, 1}, Geval{FPDFBitmap_BGR, 3, 0x00000000, 0, 0, 7, 5},
                         Geval{FPDFBitmap_BGRA, 4, 0x80336699, 7, 0, 3, 3}}) {
    FPDF_BITMAP bm = FPDFBitmap_CreateEx(7, 5, g.formaat, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    auto* p = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm));
    const int stride = FPDFBitmap_GetStride(bm);
    std::fill(p, p + static_cast<size_t>(stride) * 5, 0x5A);
    FPDFBitmap_FillRect(bm, g.links, g.boven, g.breedte, g.hoogte, g.kleur);
    unsigned char px[4] = {static_cast<unsigned char>(g.kleur), static_cast<unsigned char>(g.kleur >> 8),
                           static_cast<unsigned char>(g.kleur >> 16), static_cast<unsigned char>(g.kleur >> 24)};
    if (g.formaat == FPDFBitmap_BGRx) px[3] = 255;
    if (g.bpp == 1) px[0] = static_cast<unsigned char>((px[2] * 299 + px[1] * 587 + px[0] * 114) / 1000);
    for (int y = 0; y < 5; ++y)
      for (int i = 0; i < stride; ++i) {
        const int x = i / g.bpp;
        const bool binnen = i < 7 * g.bpp && x >= g.links && x < g.links + g.breedte && y >= g.boven && y < g.boven + g.hoogte;
        ASSERT_EQ(p[y * stride + i], binnen ? px[i % g.bpp] : 0x5A)
            << "formaat " << g.formaat << " rechthoek " << g.links << "," << g.boven << " pixel " << x << "," << y;
      }
    FPDFBitmap_Destroy(bm);
  }
}

TEST(PdfmotorTekenen, PadenEnBeelden) {
  // A page of 100 x 100 points: a blue square at the lower left, a red image
  // with a soft mask at the upper right, a stroked black line across the top.
  std::string pixels(12, '\0');
  for (int i = 0; i < 4; ++i) pixels[3 * i] = '\xFF';
  std::string masker("\xFF\xFF\xFF\xFF", 4);
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
       stroom("0 0 1 rg 0 0 50 50 re f q 40 0 0 40 55 55 cm /I Do Q 0 G 4 w 0 98 m 100 98 l S"),
       stroom(pixels, " /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R"),
       stroom(masker, " /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8")});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_BITMAP bm = FPDFBitmap_Create(200, 200, 1);
  FPDFBitmap_FillRect(bm, 0, 0, 200, 200, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 200, 200, 0, FPDF_ANNOT);
  Pixel blauw = pixel(bm, 50, 150), rood = pixel(bm, 150, 50), wit = pixel(bm, 150, 150), zwart = pixel(bm, 100, 2);
  EXPECT_EQ(blauw.b, 255);
  EXPECT_EQ(blauw.r, 0);
  EXPECT_EQ(rood.r, 255);
  EXPECT_EQ(rood.b, 0);
  EXPECT_EQ(wit.r + wit.g + wit.b, 3 * 255);
  EXPECT_LT(zwart.r, 60);
  // Rotated by 90 degrees clockwise: the blue square is now at the upper left.
  FPDFBitmap_FillRect(bm, 0, 0, 200, 200, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 200, 200, 1, 0);
  EXPECT_EQ(pixel(bm, 50, 50).b, 255);
  EXPECT_EQ(pixel(bm, 50, 50).r, 0);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// The page's pixels drawn into a bitmap of its size in points, moved by
// (dx, dy) device pixels.
std::string pixels_van(FPDF_DOCUMENT d, int pagina, int dx = 0, int dy = 0) {
  FPDF_PAGE p = FPDF_LoadPage(d, pagina);
  if (!p) return {};
  FPDF_BITMAP bm = FPDFBitmap_Create(100, 100, 1);
  FPDFBitmap_FillRect(bm, 0, 0, 100, 100, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, dx, dy, 100, 100, 0, 0);
  std::string uit(static_cast<const char*>(FPDFBitmap_GetBuffer(bm)), 100 * 100 * 4);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  return uit;
}

TEST(PdfmotorTekenen, BeeldOpVeelPaginasTekentElkeKeerGelijk) {
  // Two pages draw the same picture, once under a colour space its page's
  // resources name (RGB on the first page, grey on the second), and the same
  // stencil mask in the fill colour of each page (red, blue). Drawn again
  // and again in turns, each page keeps its own colours.
  std::string rgb;
  for (int i = 0; i < 16; ++i) rgb += std::string("\xFF\x00\x00", 3);
  std::string stencil(4, '\0');  // 4 x 4, one bit a pixel: all painted
  std::string grijs_of_rgb = rgb;  // as grey, its first 16 bytes
  const char* pagina = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents %d 0 R /Resources << /XObject << /I 5 0 R /S 6 0 R /N 7 0 R >> /ColorSpace << /CS0 %s >> >> >>";
  auto maak_pagina = [&](int inhoud, const char* ruimte) {
    char buf[400];
    std::snprintf(buf, sizeof buf, pagina, inhoud, ruimte);
    return std::string(buf);
  };
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       maak_pagina(8, "/DeviceRGB"), maak_pagina(9, "/DeviceGray"),
       stroom(rgb, " /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
       stroom(stencil, " /Type /XObject /Subtype /Image /Width 4 /Height 4 /ImageMask true"),
       stroom(grijs_of_rgb, " /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /CS0 /BitsPerComponent 8"),
       stroom("q 40 0 0 40 0 60 cm /I Do Q 1 0 0 rg q 40 0 0 40 50 60 cm /S Do Q q 40 0 0 40 0 0 cm /N Do Q"),
       stroom("q 40 0 0 40 0 60 cm /I Do Q 0 0 1 rg q 40 0 0 40 50 60 cm /S Do Q q 40 0 0 40 0 0 cm /N Do Q")});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  const std::string eerste = pixels_van(d, 0), tweede = pixels_van(d, 1);
  ASSERT_EQ(eerste.size(), 100u * 100 * 4);
  ASSERT_EQ(tweede.size(), 100u * 100 * 4);
  auto bgr = [](const std::string& px, int x, int y) {
    const auto* p = reinterpret_cast<const unsigned char*>(px.data()) + (y * 100 + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  struct Verwacht {
    int x, y;
    std::array<int, 3> eerste, tweede;  // blue, green, red
  };
  const Verwacht punten[] = {
      {20, 20, {0, 0, 255}, {0, 0, 255}},  // the picture: red on both pages
      {70, 20, {0, 0, 255}, {255, 0, 0}},  // the stencil in each page's fill colour
      // RGB samples on the first page; as grey on the second, its first
      // rows are FF 00 00 FF and 00 00 FF 00.
      {5, 65, {0, 0, 255}, {255, 255, 255}},
      {15, 65, {0, 0, 255}, {0, 0, 0}},
      {25, 75, {0, 0, 255}, {255, 255, 255}},
  };
  for (const auto& v : punten) {
    SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y));
    EXPECT_EQ(bgr(eerste, v.x, v.y), v.eerste);
    EXPECT_EQ(bgr(tweede, v.x, v.y), v.tweede);
  }
  for (int keer = 0; keer < 3; ++keer) {
    EXPECT_EQ(pixels_van(d, 1), tweede);
    EXPECT_EQ(pixels_van(d, 0), eerste);
  }
  // A part of the page that leaves every picture outside is white.
  EXPECT_EQ(pixels_van(d, 0, 0, -100), std::string(100 * 100 * 4, '\xFF'));
  EXPECT_EQ(pixels_van(d, 0), eerste);
  FPDF_CloseDocument(d);
}

// The decoded pixels (BGRA) of each picture on page 0, asked for by its page object.
std::vector<std::string> beelden_van(FPDF_DOCUMENT d) {
  std::vector<std::string> uit;
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  if (!p) return uit;
  for (int i = 0; i < FPDFPage_CountObjects(p); ++i) {
    FPDF_PAGEOBJECT o = FPDFPage_GetObject(p, i);
    if (FPDFPageObj_GetType(o) != FPDF_PAGEOBJ_IMAGE) continue;
    FPDF_BITMAP bm = FPDFImageObj_GetBitmap(o);
    if (!bm) {
      uit.emplace_back("geen");
      continue;
    }
    const int b = FPDFBitmap_GetWidth(bm), h = FPDFBitmap_GetHeight(bm), stride = FPDFBitmap_GetStride(bm);
    std::string px;
    for (int y = 0; y < h; ++y)
      px.append(static_cast<const char*>(FPDFBitmap_GetBuffer(bm)) + static_cast<size_t>(y) * stride, 4u * b);
    uit.push_back(std::to_string(b) + "x" + std::to_string(h) + ":" + px);
    FPDFBitmap_Destroy(bm);
  }
  FPDF_ClosePage(p);
  return uit;
}

// A picture its page object asked for (the page's pictures looked over
// before the page is drawn) is kept for that page's drawings, which may
// each draw a part of it, and let go when another page is drawn; from then
// on it counts as decoded once and is kept at its next decoding. Every
// drawing shows the same pixels.
TEST(PdfmotorTekenen, BeeldBewaardVoorDeTekeningDieVolgt) {
  std::string rgb;
  for (int i = 0; i < 16; ++i) rgb += std::string(i % 2 ? "\x00\x80\xFF" : "\xFF\x00\x00", 3);
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R /Resources << /XObject << /I 4 0 R >> >> >>",
       stroom(rgb, " /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
       stroom("q 80 0 0 80 10 10 cm /I Do Q"), "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  const auto& bewaard = reinterpret_cast<pdfmotor::DocHandvat*>(d)->doc->beeldpixels;
  const std::string zonder_bewaren = pixels_van(d, 0);  // decoded for this drawing alone
  ASSERT_EQ(zonder_bewaren.size(), 100u * 100 * 4);
  EXPECT_EQ(bewaard.size(), 0u);
  const std::string helft = pixels_van(d, 0, 0, -50);
  FPDF_CloseDocument(d);
  d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  const auto& opnieuw = reinterpret_cast<pdfmotor::DocHandvat*>(d)->doc->beeldpixels;
  enum Wat { kijken, tekenen, helft_tekenen, andere_pagina };
  struct Stap {
    Wat wat;
    size_t bewaard;
    bool zelfde;  // the same decoding kept as at the step before
  };
  const Stap stappen[] = {{kijken, 1, false},        {kijken, 1, true},  {tekenen, 1, true},
                          {helft_tekenen, 1, true},  {tekenen, 1, true}, {andere_pagina, 0, false},
                          {tekenen, 1, false},       {andere_pagina, 1, true}, {kijken, 1, true},
                          {tekenen, 1, true}};
  const pdfmotor::Beeldpixels* vorige = nullptr;
  for (size_t i = 0; i < std::size(stappen); ++i) {
    SCOPED_TRACE(i);
    switch (stappen[i].wat) {
      case kijken: ASSERT_EQ(beelden_van(d).size(), 1u); break;
      case tekenen: EXPECT_EQ(pixels_van(d, 0), zonder_bewaren); break;
      case helft_tekenen: EXPECT_EQ(pixels_van(d, 0, 0, -50), helft); break;
      case andere_pagina: EXPECT_EQ(pixels_van(d, 1), std::string(100 * 100 * 4, '\xFF')); break;
    }
    ASSERT_EQ(opnieuw.size(), stappen[i].bewaard);
    const pdfmotor::Beeldpixels* nu = opnieuw.empty() ? nullptr : opnieuw.begin()->second.px.get();
    if (i > 0 && nu) {
      EXPECT_EQ(nu == vorige, stappen[i].zelfde);
    }
    vorige = nu;
  }
  FPDF_CloseDocument(d);
}

// A kept picture that the last pages drawn did not use is let go, and kept
// again at its next decoding; one drawn on every page stays.
TEST(PdfmotorTekenen, BeeldVanVerlatenPaginaGaatWeg) {
  std::string rgb;
  for (int i = 0; i < 16; ++i) rgb += std::string(i % 3 ? "\x10\x80\xF0" : "\xF0\x20\x00", 3);
  auto pagina = [](const char* inhoud) {
    return std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents ") + inhoud +
           " /Resources << /XObject << /I 7 0 R /A 8 0 R >> >> >>";
  };
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>",
       pagina("9 0 R"), pagina("10 0 R"), pagina("10 0 R"), pagina("10 0 R"),
       stroom(rgb, " /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
       stroom(rgb.substr(0, 12) + rgb.substr(0, 12), " /Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
       stroom("q 80 0 0 40 10 50 cm /I Do Q q 80 0 0 40 10 5 cm /A Do Q"), stroom("q 80 0 0 40 10 5 cm /A Do Q")});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  const auto& bewaard = reinterpret_cast<pdfmotor::DocHandvat*>(d)->doc->beeldpixels;
  const std::string eerste = pixels_van(d, 0), tweede = pixels_van(d, 1);
  // Drawn in this order, with the pictures kept after each drawing: I only
  // on page 0, A on every page.
  const std::pair<int, size_t> stappen[] = {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {0, 2}, {0, 2}, {3, 2}, {1, 2}, {2, 1}};
  for (size_t i = 0; i < std::size(stappen); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pixels_van(d, stappen[i].first), stappen[i].first == 0 ? eerste : tweede);
    EXPECT_EQ(bewaard.size(), stappen[i].second);
  }
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekenen, InktnamenZijnGeenHulpbronnen) {
  // Two pages whose resources name CS0 as RGB and as grey draw a picture in
  // a DeviceN space whose alternate is CS0 (red over RGB, white over grey:
  // it differs per page), and one in a separation whose ink is called CS0
  // (red on both). Drawn in turns, each page keeps its own.
  const char* pagina = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 7 0 R /Resources << /XObject << /A 5 0 R /B 6 0 R >> /ColorSpace << /CS0 %s >> >> >>";
  auto maak_pagina = [&](const char* ruimte) {
    char buf[400];
    std::snprintf(buf, sizeof buf, pagina, ruimte);
    return std::string(buf);
  };
  const std::string functie = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >>";
  const std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", maak_pagina("/DeviceRGB"),
       maak_pagina("/DeviceGray"),
       stroom(std::string(4, '\xFF'), " /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/DeviceN [/CS0] /CS0 " + functie + "]"),
       stroom(std::string(4, '\xFF'), " /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/Separation /CS0 /DeviceRGB " + functie + "]"),
       stroom("q 40 0 0 40 0 0 cm /A Do Q q 40 0 0 40 50 0 cm /B Do Q")});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  auto bgr = [](const std::string& px, int x, int y) {
    const auto* p = reinterpret_cast<const unsigned char*>(px.data()) + (y * 100 + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const std::array<int, 3> rood = {0, 0, 255}, wit = {255, 255, 255};
  for (int keer = 0; keer < 3; ++keer) {
    const std::string eerste = pixels_van(d, 0), tweede = pixels_van(d, 1);
    ASSERT_EQ(eerste.size(), 100u * 100 * 4);
    ASSERT_EQ(tweede.size(), 100u * 100 * 4);
    EXPECT_EQ(bgr(eerste, 20, 80), rood);
    EXPECT_EQ(bgr(tweede, 20, 80), wit);
    EXPECT_EQ(bgr(eerste, 70, 80), rood);
    EXPECT_EQ(bgr(tweede, 70, 80), rood);
  }
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekenen, JpegMetOngedefinieerdeTabelGeweigerd) {
  // A 2 x 2 grey JPEG whose scan codes with DC table 0 and AC table 0; the
  // scan then names AC table 1, which the file never defines (found by the
  // fuzzer: the decoder read it from memory it had not written), and then
  // the AC table is defined as number 1 too.
  std::string heel;
  const char* hex =
      "ffd8ffe000104a46494600010100000100010000ffdb004300080606070605080707070909080a0c140d0c0b0b0c1912130f141d1a"
      "1f1e1d1a1c1c20242e2720222c231c1c2837292c30313434341f27393d38323c2e333432ffc0000b080002000201011100ffc4001f"
      "0000010501010101010100000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203"
      "00041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
      "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2"
      "a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8"
      "f9faffda0008010100003f00fbfcffd9";
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) heel += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  const size_t ac = heel.find("\xFF\xC4\x00\xB5\x10", 0, 5) + 4, scan = heel.find("\xFF\xDA\x00\x08\x01\x01\x00", 0, 7) + 6;
  ASSERT_LT(ac, heel.size());
  ASSERT_LT(scan, heel.size());
  std::string zonder = heel, beide = heel;
  zonder[scan] = 0x01;
  beide[scan] = 0x01;
  beide[ac] = 0x11;
  const struct {
    const char* naam;
    std::string jpeg;
    bool getekend;
  } gevallen[] = {{"heel", heel, true}, {"tabel ontbreekt", zonder, false}, {"tabel als nummer 1", beide, true}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
         stroom("q 100 0 0 100 0 0 cm /I Do Q"),
         stroom(g.jpeg, " /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode")});
    FPDF_DOCUMENT d = open_mem(pdf);
    ASSERT_NE(d, nullptr);
    const auto beelden = beelden_van(d);
    ASSERT_EQ(beelden.size(), 1u);
    EXPECT_EQ(beelden[0] != "geen", g.getekend);
    FPDF_CloseDocument(d);
  }
}

TEST(PdfmotorTekenen, BeeldMonstersPerKanaal) {
  // Grey and RGB samples of 1 to 8 bits, with and without /Decode, a row
  // the data runs short of: each sample's value as a byte, per channel.
  struct Geval {
    const char* naam;
    std::string data, woorden;
    std::vector<std::array<int, 3>> rgb;  // per pixel, row after row
  };
  const Geval gevallen[] = {
      {"grijs 2 bits", std::string("\x1B", 1), " /Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2",
       {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}},
      {"grijs 2 bits omgekeerd", std::string("\x1B", 1),
       " /Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2 /Decode [1 0]",
       {{255, 255, 255}, {170, 170, 170}, {85, 85, 85}, {0, 0, 0}}},
      {"grijs 1 bit, rijen op hele bytes", std::string("\xA0\x40", 2),
       " /Width 3 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 1",
       {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
      {"grijs 8 bits, halve decode", std::string("\x00\xFF\x33", 3),
       " /Width 3 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [0.5 1]",
       {{128, 128, 128}, {255, 255, 255}, {153, 153, 153}}},
      {"rgb 4 bits", std::string("\xF0\x8F\x00", 3), " /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 4",
       {{255, 0, 136}, {255, 0, 0}}},
      {"rgb 8 bits, tweede rij half", std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0", 10),
       " /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
       {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0xA0, 0, 0}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pdf =
        maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
                  stroom("q 100 0 0 100 0 0 cm /I Do Q"), stroom(g.data, " /Type /XObject /Subtype /Image" + g.woorden)});
    FPDF_DOCUMENT d = open_mem(pdf);
    ASSERT_NE(d, nullptr);
    const auto beelden = beelden_van(d);
    ASSERT_EQ(beelden.size(), 1u);
    const std::string& px = beelden[0];
    const size_t begin = px.find(':') + 1;
    ASSERT_EQ(px.size() - begin, 4 * g.rgb.size());
    for (size_t i = 0; i < g.rgb.size(); ++i) {
      const auto* q = reinterpret_cast<const unsigned char*>(px.data()) + begin + 4 * i;
      EXPECT_EQ((std::array<int, 4>{q[2], q[1], q[0], q[3]}), (std::array<int, 4>{g.rgb[i][0], g.rgb[i][1], g.rgb[i][2], 255}))
          << "pixel " << i;
    }
    FPDF_CloseDocument(d);
  }
}

// A picture's bitmap is written whole, whatever its memory held before:
// that of the last bitmap destroyed is taken again when it fits, and is
// not cleared first. Each kind of picture (each way its samples become
// pixels) gives the same bytes over memory filled two different ways, with
// the opacity its samples give.
TEST(PdfmotorTekenen, BeeldGeheelGeschrevenOverOudGeheugen) {
  struct Geval {
    const char* naam;
    std::string data, woorden;
    std::string dekking;  // per pixel, 'x' opaque and '.' clear
  };
  std::string rgb8, rgb16, grijs;
  for (int i = 0; i < 15; ++i) {
    rgb8 += std::string{static_cast<char>(i * 17), static_cast<char>(i % 3 ? 0 : 200), static_cast<char>(i % 2 * 99)};
    for (int k = 0; k < 3; ++k) rgb16 += std::string{static_cast<char>(i * 16 + k), static_cast<char>(i)};
    grijs += static_cast<char>(i * 18);
  }
  const std::string maat = " /Type /XObject /Subtype /Image /Width 5 /Height 3";
  const std::string vol(15, 'x');
  const Geval gevallen[] = {
      {"rgb, ongefilterd", rgb8, maat + " /ColorSpace /DeviceRGB /BitsPerComponent 8", vol},
      {"grijs 4 bits, ingepakt", pdfmotor::deflate(std::string("\x01\x23\x40\x56\x78\x90\xAB\xCD\xE0", 9)),
       maat + " /ColorSpace /DeviceGray /BitsPerComponent 4 /Filter /FlateDecode", vol},
      {"lab", rgb8, maat + " /ColorSpace [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>] /BitsPerComponent 8",
       vol},
      {"rgb 16 bits", rgb16, maat + " /ColorSpace /DeviceRGB /BitsPerComponent 16", vol},
      {"palet", std::string("\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01\x00", 15),
       maat + " /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 8", vol},
      {"kleursleutel", rgb8, maat + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 50 0 0 0 255]",
       std::string("x..xxxxxxxxxxxx")},
      {"zacht masker", grijs, maat + " /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
       std::string("..xxxxxxxxxxxxx")},
      {"stencil", std::string("\x50\x50\x00", 3), maat + " /ImageMask true", std::string("x.x.xx.x.xxxxxx")},
  };
  // A soft mask that clears the first two pixels.
  const std::string masker = std::string("\x00\x00", 2) + std::string(13, '\xFF');
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
         stroom("q 100 0 0 100 0 0 cm /I Do Q"), stroom(g.data, g.woorden),
         stroom(masker, maat + " /ColorSpace /DeviceGray /BitsPerComponent 8")});
    std::vector<std::string> keren;
    for (uint32_t vulling : {0x00000000u, 0xA5C3E10Fu}) {
      FPDF_BITMAP oud = FPDFBitmap_Create(5, 3, 1);
      ASSERT_NE(oud, nullptr);
      FPDFBitmap_FillRect(oud, 0, 0, 5, 3, vulling);
      FPDFBitmap_Destroy(oud);
      FPDF_DOCUMENT d = open_mem(pdf);
      ASSERT_NE(d, nullptr);
      const auto beelden = beelden_van(d);
      FPDF_CloseDocument(d);
      ASSERT_EQ(beelden.size(), 1u);
      keren.push_back(beelden[0]);
    }
    EXPECT_EQ(keren[0], keren[1]);
    const std::string& px = keren[0];
    ASSERT_EQ(px.size(), std::string("5x3:").size() + 4 * g.dekking.size());
    std::string dekking;
    for (size_t i = 0; i < g.dekking.size(); ++i) {
      const unsigned char a = static_cast<unsigned char>(px[4 + 4 * i + 3]);
      dekking += a == 255 ? 'x' : a == 0 ? '.' : '?';
    }
    EXPECT_EQ(dekking, g.dekking);
  }
}

TEST(PdfmotorTekenen, BeeldEerstOpgevraagdTekentGelijk) {
  // A page's pictures asked for by their page objects before the page is
  // drawn (a picture in RGB, one under a colour space the page's resources
  // name, a soft-masked one, a stencil mask in the fill colour): the page is
  // drawn as it is without asking, and asked again they are the same.
  std::string rgb, grijs, zacht;
  for (int i = 0; i < 64; ++i) {
    rgb += std::string{static_cast<char>(i * 4), static_cast<char>(255 - i * 4), static_cast<char>(i % 8 * 32)};
    grijs += static_cast<char>(i * 3);
    zacht += static_cast<char>(i % 2 ? 255 : 60);
  }
  const std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R /N 6 0 R /Z 7 0 R /S 8 0 R >> /ColorSpace << /CS0 /DeviceGray >> >> >>",
       stroom("q 45 0 0 45 0 55 cm /I Do Q q 45 0 0 45 55 55 cm /N Do Q q 45 0 0 45 0 0 cm /Z Do Q "
              "0 0 1 rg q 45 0 0 45 55 0 cm /S Do Q"),
       stroom(rgb, " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
       stroom(grijs, " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /CS0 /BitsPerComponent 8"),
       stroom(rgb, " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 9 0 R"),
       stroom(std::string("\x55\xAA\x55\xAA\x55\xAA\x55\xAA", 8), " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true"),
       stroom(zacht, " /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8")});
  FPDF_DOCUMENT zonder = open_mem(pdf), met = open_mem(pdf);
  ASSERT_NE(zonder, nullptr);
  ASSERT_NE(met, nullptr);
  const std::string getekend = pixels_van(zonder, 0);
  const auto beelden = beelden_van(met);
  ASSERT_EQ(beelden.size(), 4u);
  for (const auto& b : beelden) EXPECT_NE(b, "geen");
  for (int keer = 0; keer < 2; ++keer) {
    EXPECT_EQ(pixels_van(met, 0), getekend);
    EXPECT_EQ(beelden_van(met), beelden);
  }
  EXPECT_EQ(beelden_van(zonder), beelden);
  EXPECT_EQ(pixels_van(zonder, 0), getekend);
  FPDF_CloseDocument(zonder);
  FPDF_CloseDocument(met);
}

TEST(PdfmotorTekenen, StencilMaskerPerBitInDeVulkleur) {
  // A stencil mask of 10 x 2 samples (rows padded to whole bytes) whose data
  // holds only its first row, drawn ten points a sample in red: with the
  // default decode a 0 paints, with /Decode [1 0] a 1; the missing row reads
  // as zeros.
  const std::string eerste_rij("\xA0\x40", 2);  // 1 0 1 0 0 0 0 0  0 1
  struct Geval {
    const char* decode;
    const char* boven;  // per sample of the first row: x painted, . not
    const char* onder;
  };
  const Geval gevallen[] = {{"", ".x.xxxxxx.", "xxxxxxxxxx"}, {" /Decode [1 0]", "x.x......x", ".........."}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.decode);
    std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /S 5 0 R >> >> >>",
         stroom("1 0 0 rg q 100 0 0 20 0 0 cm /S Do Q"),
         stroom(eerste_rij, std::string(" /Type /XObject /Subtype /Image /Width 10 /Height 2 /ImageMask true") + g.decode)});
    Beeld b = teken(pdf);
    ASSERT_EQ(b.h, 100);
    for (int x = 0; x < 10; ++x)
      for (int rij = 0; rij < 2; ++rij) {
        const uint8_t* px = b.px(10 * x + 5, 85 + 10 * rij);
        const bool verf = (rij == 0 ? g.boven : g.onder)[x] == 'x';
        EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), (verf ? std::array<int, 3>{0, 0, 255} : std::array<int, 3>{255, 255, 255}))
            << "sample " << x << " of row " << rij;
      }
    // Nothing of it above the image.
    EXPECT_EQ(b.inkt_in(0, 0, 100, 80), 0);
  }
}

TEST(PdfmotorTekenen, VerkleindBeeldMiddeltZijnPixels) {
  // A 40 x 40 grey image, white with a one-pixel black line every ten
  // pixels, drawn into 10 x 10 device pixels: each line falls between the
  // samples of one sample per device pixel, but must stay visible as grey.
  for (bool staand : {false, true}) {
    std::string pixels(40 * 40, '\xFF');
    for (int lijn : {5, 15, 25, 35})
      for (int i = 0; i < 40; ++i) pixels[staand ? i * 40 + lijn : lijn * 40 + i] = '\0';
    std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
         stroom("q 10 0 0 10 20 20 cm /I Do Q"),
         stroom(pixels, " /Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceGray /BitsPerComponent 8")});
    Beeld b = teken(pdf);
    ASSERT_EQ(b.b, 100);
    // Image row or column r lands on device pixel 70 + r / 4 (rows) or 20 + r / 4 (columns).
    for (int i = 0; i < 10; ++i) {
      bool lijn = i == 1 || i == 3 || i == 6 || i == 8;
      int x = staand ? 20 + i : 25, y = staand ? 75 : 70 + i;
      int grijs = b.px(x, y)[1];
      if (lijn) {
        EXPECT_LT(grijs, 230) << staand << " " << i;
        EXPECT_GT(grijs, 100) << staand << " " << i;
      } else {
        EXPECT_EQ(grijs, 255) << staand << " " << i;
      }
    }
  }
}

TEST(PdfmotorTekenen, LinkZonderWeergaveToontZijnRand) {
  // A link over [20 20 80 60] on a page of 200 x 200 points, drawn at one
  // pixel per point: its border lies inside the rectangle, from device row
  // 140 (top) down to 179 (bottom) and from column 20 to 79.
  struct Geval {
    const char* velden;
    int boven, tweede_rij, links, onder;  // grey at (50,140), (50,141), (20,160), (50,179); 255 is blank
    bool dashes = false;
  };
  const Geval gevallen[] = {
      {"/Border [0 0 2] /C [1 0 0]", 76, 76, 76, 76},        // two points wide, red
      {"/C [0 0 1]", 29, 255, 29, 29},                      // no Border: one point wide
      {"/Border [0 0 2]", 29, 29, 29, 29},                  // no colour: blue
      {"/Border [0 0 0] /C [0 0 1]", 255, 255, 255, 255},   // no width: nothing
      {"/BS << /W 3 >> /C [0.5]", 128, 128, 128, 128},      // a grey of one component
      {"/BS << /W 2 /S /U >> /C [0 0 0]", 255, 255, 255, 0},  // underlined only
      {"/Border [0 0 2] /C [0 0 0] /F 2", 255, 255, 255, 255},  // hidden
      {"/Border [0 0 2 [3]] /C [0 0 0]", 255, 255, 255, 255, true},  // dashed: (50,140) falls in a gap
  };
  for (const auto& g : gevallen) {
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
                                std::string("<< /Type /Annot /Subtype /Link /Rect [20 20 80 60] ") + g.velden + " >>"});
    Beeld b = teken(pdf, FPDF_ANNOT);
    ASSERT_EQ(b.b, 200) << g.velden;
    auto grijs = [&](int x, int y) { return (b.px(x, y)[2] * 299 + b.px(x, y)[1] * 587 + b.px(x, y)[0] * 114) / 1000; };
    EXPECT_NEAR(grijs(50, 140), g.boven, 2) << g.velden;
    EXPECT_NEAR(grijs(50, 141), g.tweede_rij, 2) << g.velden;
    EXPECT_NEAR(grijs(20, 160), g.links, 2) << g.velden;
    EXPECT_NEAR(grijs(50, 179), g.onder, 2) << g.velden;
    EXPECT_EQ(grijs(50, 160), 255) << g.velden;  // the inside stays blank
    if (g.dashes) {
      // Dashes of three points with gaps of three: about half of the top edge is inked.
      int inkt = 0;
      for (int x = 20; x < 80; ++x) inkt += grijs(x, 140) < 128;
      EXPECT_GT(inkt, 20);
      EXPECT_LT(inkt, 40);
    }
    // Without FPDF_ANNOT no annotation is drawn.
    EXPECT_EQ(teken(pdf).inkt_in(0, 0, 200, 200), 0) << g.velden;
  }
}

TEST(PdfmotorTekenen, FormulierVeldenMetFFLDraw) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("formulier.pdf"));
  FPDF_FORMFILLINFO info{};
  info.version = 1;
  FPDF_FORMHANDLE f = FPDFDOC_InitFormFillEnvironment(d, &info);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  int b = static_cast<int>(FPDF_GetPageWidthF(p)), h = static_cast<int>(FPDF_GetPageHeightF(p));
  FPDF_BITMAP bm = FPDFBitmap_CreateEx(b, h, FPDFBitmap_BGRA, nullptr, 0);
  FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, b, h, 0, 0);
  FPDF_FFLDraw(f, bm, p, 0, 0, b, h, 0, 0);
  // Something of the widgets was drawn (their borders or backgrounds).
  int niet_wit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      Pixel q = pixel(bm, x, y);
      if (q.r + q.g + q.b < 3 * 250) ++niet_wit;
    }
  EXPECT_GT(niet_wit, 100);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDFDOC_ExitFormFillEnvironment(f);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekenen, NieuweTekstEnBeeldObjecten) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("tekst.pdf"));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 1);
  int oud = FPDFPage_CountObjects(p);
  FPDF_PAGEOBJECT t = FPDFPageObj_NewTextObj(d, "Helvetica", 12);
  ASSERT_NE(t, nullptr);
  const unsigned short tekst[] = {'A', 'n', 't', 'w', 'o', 'o', 'r', 'd', ' ', 0xE9, 0};
  EXPECT_TRUE(FPDFText_SetText(t, tekst));
  FPDFPageObj_Transform(t, 1, 0, 0, 1, 100, 400);
  FPDFPage_InsertObject(p, t);
  // A 2 x 1 image with one transparent pixel.
  FPDF_BITMAP bm = FPDFBitmap_Create(2, 1, 1);
  auto* px = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm));
  const unsigned char waarden[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  std::memcpy(px, waarden, 8);
  FPDF_PAGEOBJECT beeld = FPDFPageObj_NewImageObj(d);
  ASSERT_TRUE(FPDFImageObj_SetBitmap(&p, 1, beeld, bm));
  ASSERT_TRUE(FPDFImageObj_SetMatrix(beeld, 120, 0, 0, 40, 300, 300));
  FPDFPage_InsertObject(p, beeld);
  EXPECT_EQ(FPDFPage_CountObjects(p), oud + 2);
  EXPECT_TRUE(FPDFPage_GenerateContent(p));
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);

  auto bytes = bewaar_kopie(d);
  ASSERT_TRUE(bytes);
  FPDF_CloseDocument(d);

  FPDF_DOCUMENT d2 = open_mem(*bytes);
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(pagina_tekst(d2, 1), "Tweede pagina\r\nAntwoord \\u{233}");
  FPDF_PAGE p2 = FPDF_LoadPage(d2, 1);
  bool beeld_gevonden = false;
  for (int i = 0; i < FPDFPage_CountObjects(p2); ++i)
    if (FPDFPageObj_GetType(FPDFPage_GetObject(p2, i)) == FPDF_PAGEOBJ_IMAGE) beeld_gevonden = true;
  EXPECT_TRUE(beeld_gevonden);
  // The image is drawn red where it is opaque and leaves the page white where not.
  FPDF_BITMAP r = FPDFBitmap_Create(596, 842, 0);
  FPDFBitmap_FillRect(r, 0, 0, 596, 842, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(r, p2, 0, 0, 596, 842, 0, 0);
  double hp = FPDF_GetPageHeight(p2);
  Pixel links = pixel(r, 330, static_cast<int>(hp - 320)), rechts = pixel(r, 390, static_cast<int>(hp - 320));
  EXPECT_EQ(links.r, 255);
  EXPECT_EQ(links.g, 0);
  EXPECT_EQ(rechts.g, 255);
  FPDFBitmap_Destroy(r);
  FPDF_ClosePage(p2);
  FPDF_CloseDocument(d2);
}

}  // namespace

namespace {

// A page of a scan: CCITT Group 4 and JPEG images, compared pixel by pixel
// with the picture they were made from.
TEST(PdfmotorTekenen, GescandePaginaAlsVerwacht) {
  std::string pgm = lees_fixture("scan_verwacht.pgm");
  ASSERT_GT(pgm.size(), 10000u);
  const unsigned char* verwacht = reinterpret_cast<const unsigned char*>(pgm.data()) + pgm.size() - 100 * 100;
  FPDF_DOCUMENT d = open_mem(lees_fixture("scan.pdf"));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_BITMAP bm = FPDFBitmap_Create(100, 100, 1);
  FPDFBitmap_FillRect(bm, 0, 0, 100, 100, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 100, 100, 0, 0);
  int goed = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      Pixel q = pixel(bm, x, y);
      int grijs = (q.r + q.g + q.b) / 3;
      if (std::abs(grijs - verwacht[y * 100 + x]) <= 40) ++goed;
    }
  EXPECT_GE(goed, 9900);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace

namespace {

// Page rendering leaves the form's widgets out; FPDF_FFLDraw adds them.
TEST(PdfmotorTekenen, WidgetsAlleenMetFFLDraw) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("formulier.pdf"));
  FPDF_FORMFILLINFO info{};
  info.version = 1;
  FPDF_FORMHANDLE f = FPDFDOC_InitFormFillEnvironment(d, &info);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_BITMAP bm = FPDFBitmap_Create(596, 842, 0);
  FPDFBitmap_FillRect(bm, 0, 0, 596, 842, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 596, 842, 0, FPDF_ANNOT);
  // Inside the name field (x 150..350, y 740..760 in page space).
  int y = 842 - 750;
  EXPECT_EQ(pixel(bm, 250, y).b + pixel(bm, 250, y).r, 2 * 255);
  FPDF_FFLDraw(f, bm, p, 0, 0, 596, 842, 0, FPDF_ANNOT);
  EXPECT_LT(pixel(bm, 250, y).r, 255);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDFDOC_ExitFormFillEnvironment(f);
  FPDF_CloseDocument(d);
}

}  // namespace

namespace {

// Every bitmap format PDFium offers is filled and drawn into.
TEST(PdfmotorTekenen, BitmapFormaten) {
  FPDF_DOCUMENT d = open_mem(pagina_pdf("0 0 1 rg 0 0 200 200 re f"));
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  struct Geval {
    int formaat, bpp;
    std::vector<int> verwacht;  // bytes of one pixel after drawing
  } gevallen[] = {{FPDFBitmap_Gray, 1, {29}},
                  {FPDFBitmap_BGR, 3, {255, 0, 0}},
                  {FPDFBitmap_BGRx, 4, {255, 0, 0}},
                  {FPDFBitmap_BGRA, 4, {255, 0, 0, 255}}};
  for (const auto& g : gevallen) {
    FPDF_BITMAP bm = FPDFBitmap_CreateEx(8, 8, g.formaat, nullptr, 0);
    ASSERT_NE(bm, nullptr) << g.formaat;
    EXPECT_EQ(FPDFBitmap_GetFormat(bm), g.formaat);
    EXPECT_GE(FPDFBitmap_GetStride(bm), 8 * g.bpp);
    FPDFBitmap_FillRect(bm, 0, 0, 8, 8, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bm, p, 0, 0, 8, 8, 0, 0);
    auto* px = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm)) + 3 * FPDFBitmap_GetStride(bm) + 3 * g.bpp;
    for (size_t i = 0; i < g.verwacht.size(); ++i) EXPECT_NEAR(px[i], g.verwacht[i], 1) << g.formaat << " byte " << i;
    FPDFBitmap_Destroy(bm);
  }
  EXPECT_EQ(FPDFBitmap_CreateEx(8, 8, 99, nullptr, 0), nullptr);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace

namespace {

// Type 3 glyphs are content streams and are drawn; their text stays readable.
TEST(PdfmotorTekenen, Type3Glyphs) {
  std::string pdf = maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> >> >>",
       stroom("0 0 1 rg BT /T3 20 Tf 10 10 Td (aa) Tj ET"),
       "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 97 "
       "/LastChar 97 /Widths [1500] /Encoding << /Differences [97 /a] >> /CharProcs << /a 6 0 R >> >>",
       stroom("1000 0 d0 0 0 1000 1000 re f")});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(pagina_tekst(d, 0), "aa");
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_BITMAP bm = FPDFBitmap_Create(200, 200, 0);
  FPDFBitmap_FillRect(bm, 0, 0, 200, 200, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 200, 200, 0, 0);
  // First glyph at x 10..30, the second (advance 1.5 em) at 40..60, y 10..30.
  EXPECT_EQ(pixel(bm, 20, 180).b, 255);
  EXPECT_EQ(pixel(bm, 20, 180).r, 0);
  EXPECT_EQ(pixel(bm, 35, 180).r, 255);
  EXPECT_EQ(pixel(bm, 50, 180).r, 0);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

}  // namespace

namespace {

// The page's pixels (BGRA) drawn at one pixel a point.
std::vector<unsigned char> teken_200(const std::string& pdf) {
  FPDF_DOCUMENT d = open_mem(pdf);
  if (!d) return {};
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  FPDF_BITMAP bm = FPDFBitmap_Create(200, 200, 0);
  FPDFBitmap_FillRect(bm, 0, 0, 200, 200, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, 200, 200, 0, 0);
  auto* buf = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm));
  std::vector<unsigned char> uit;
  for (int y = 0; y < 200; ++y) uit.insert(uit.end(), buf + y * FPDFBitmap_GetStride(bm), buf + y * FPDFBitmap_GetStride(bm) + 800);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return uit;
}

// Small glyphs drawn again and again (a picture of each kept per page) look
// as each does drawn alone at its place: on every third of a pixel across,
// two sizes, two colours, turned text, and a glyph whose picture the page's
// edge cuts off drawn before whole ones of its kind.
TEST(PdfmotorTekenen, HerhaaldeKleineGlyphsAlsElkAlleen) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  // Each line: its start and its glyphs; with the spacing they fall on other
  // thirds of a pixel (an advance of 14.672) and do not touch.
  const std::vector<std::pair<std::string, std::string>> regels = {
      {"0 0 0 rg BT /F1 12 Tf 8 Tc -3 190 Td", "aaaa"},
      {"0 0 1 rg BT /F1 12 Tf 8 Tc 10 150 Td", "aaae"},
      {"1 0 0 rg BT /F1 16 Tf 8 Tc 10.2 110 Td", "aaae"},
      {"0 0 1 rg BT /F1 12 Tf 8 Tc 0.96 0.28 -0.28 0.96 20 40 Tm", "aaae"}};
  std::string alles;
  for (const auto& [begin, tekst] : regels) alles += begin + " (" + tekst + ") Tj ET\n";
  const auto geheel = teken_200(pagina_pdf(alles));
  ASSERT_EQ(geheel.size(), 200u * 800);
  std::vector<unsigned char> samen(geheel.size(), 255);
  int getekend = 0;
  for (const auto& [begin, tekst] : regels)
    for (size_t i = 0; i < tekst.size(); ++i) {
      // The glyphs before it are shown invisibly (render mode 3): it lands
      // where it lies in the line.
      const auto alleen = teken_200(
          pagina_pdf(begin + " 3 Tr (" + tekst.substr(0, i) + ") Tj 0 Tr (" + tekst.substr(i, 1) + ") Tj ET"));
      ASSERT_EQ(alleen.size(), samen.size());
      for (size_t k = 0; k < alleen.size(); k += 4)
        if (alleen[k] != 255 || alleen[k + 1] != 255 || alleen[k + 2] != 255) {
          std::memcpy(&samen[k], &alleen[k], 4);
          ++getekend;
        }
    }
  EXPECT_GT(getekend, 300);
  size_t anders = 0;
  for (size_t k = 0; k < geheel.size(); ++k) anders += geheel[k] != samen[k];
  EXPECT_EQ(anders, 0u);
}

namespace {

// An area drawn alone (a BGRA bitmap b by h) beside the whole page's
// pixels (stride bytes a row) from (x, y): how many bytes differ, and how
// many are inked.
std::pair<std::size_t, std::size_t> vergelijk_gebied(FPDF_BITMAP bm, int b, int h, const unsigned char* geheel,
                                                     std::size_t stride, int x0, int y0) {
  const auto* buf = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bm));
  std::size_t anders = 0, inkt = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 4 * b; ++x) {
      const unsigned char v = buf[y * FPDFBitmap_GetStride(bm) + x];
      anders += v != geheel[static_cast<std::size_t>(y0 + y) * stride + 4 * static_cast<std::size_t>(x0) + x];
      inkt += v != 255;
    }
  return {anders, inkt};
}

}  // namespace

// An area of a page drawn alone (the page placed so that the area's corner
// falls on the bitmap's) holds the very pixels of the whole page there:
// also the small glyphs whose kind is first drawn outside the area, on
// another third of a pixel, and a glyph the area's edge cuts through. Areas
// along the top, low on the page, across the middle and on its lower edge.
TEST(PdfmotorTekenen, GebiedAlsDeHelePaginaDaar) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string inhoud =
      "0 0 0 rg BT /F1 12 Tf 8 Tc -3 190 Td (aaaa) Tj ET\n"
      "0 0 1 rg BT /F1 12 Tf 8 Tc 10.2 150 Td (aeae) Tj ET\n"
      "0 0 0 rg BT /F1 12 Tf 8 Tc 10 100 Td (aaaa) Tj ET\n"
      "1 0 0 rg BT /F1 16 Tf 8 Tc 0.96 0.28 -0.28 0.96 20 40 Tm (aaae) Tj ET\n"
      "0 0 1 rg BT /F1 12 Tf 8 Tc 10.2 20 Td (eaea) Tj ET";
  const auto geheel = teken_200(pagina_pdf(inhoud));
  ASSERT_EQ(geheel.size(), 200u * 800);
  FPDF_DOCUMENT d = open_mem(pagina_pdf(inhoud));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  struct Gebied {
    int x, y, b, h;
  };
  for (const Gebied g : {Gebied{0, 0, 200, 40}, Gebied{0, 150, 200, 50}, Gebied{30, 95, 70, 12}, Gebied{40, 172, 60, 28}}) {
    SCOPED_TRACE(std::to_string(g.x) + "," + std::to_string(g.y));
    FPDF_BITMAP bm = FPDFBitmap_Create(g.b, g.h, 0);
    FPDFBitmap_FillRect(bm, 0, 0, g.b, g.h, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bm, p, -g.x, -g.y, 200, 200, 0, 0);
    const auto [anders, inkt] = vergelijk_gebied(bm, g.b, g.h, geheel.data(), 800, g.x, g.y);
    EXPECT_GT(inkt, 20u);
    EXPECT_EQ(anders, 0u);
    FPDFBitmap_Destroy(bm);
  }
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// Strokes whose lines pass just outside an area reach into it with their
// width, a square cap, a round dot of no length and a sharp mitre within
// the limit, on a page drawn as it is and one stretched more one way than
// the other (a pen): the area drawn alone holds the very pixels of the
// whole page there.
TEST(PdfmotorTekenen, StrekenBijEenGebiedAlsDeHelePaginaDaar) {
  const std::string inhoud =
      "12 w 105 55 m 135 55 l S\n"
      "4 w 10 M 70 76.6 m 97 80 l 70 83.4 l S\n"
      "6 w 2 J 120 101.5 m 120 115 l S\n"
      "8 w 1 J 98 70 m 98 70 l S\n";
  FPDF_DOCUMENT d = open_mem(pagina_pdf(inhoud));
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  // The page's x 100..140 and y 60..100 on the device.
  struct Geval {
    int b, h, gx, gy, gb, gh;
  };
  for (const Geval g : {Geval{200, 200, 100, 100, 40, 40}, Geval{300, 140, 150, 70, 60, 28}}) {
    SCOPED_TRACE(std::to_string(g.b) + "x" + std::to_string(g.h));
    FPDF_BITMAP geheel = FPDFBitmap_Create(g.b, g.h, 0);
    FPDFBitmap_FillRect(geheel, 0, 0, g.b, g.h, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(geheel, p, 0, 0, g.b, g.h, 0, 0);
    const auto* alles = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(geheel));
    FPDF_BITMAP bm = FPDFBitmap_Create(g.gb, g.gh, 0);
    FPDFBitmap_FillRect(bm, 0, 0, g.gb, g.gh, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bm, p, -g.gx, -g.gy, g.b, g.h, 0, 0);
    const auto [anders, inkt] =
        vergelijk_gebied(bm, g.gb, g.gh, alles, static_cast<std::size_t>(FPDFBitmap_GetStride(geheel)), g.gx, g.gy);
    EXPECT_GT(inkt, 100u);
    EXPECT_EQ(anders, 0u);
    FPDFBitmap_Destroy(bm);
    FPDFBitmap_Destroy(geheel);
  }
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorTekenen, BeeldSnelAlsDePreciezeSommen) {
  // Pictures along the axes (a quarter turned, and turned any way, where
  // the stretched picture is made the same way) enlarged with and
  // without smoothing, reduced, flipped and partly off the bitmap, opaque,
  // soft-masked and as stencils, at a fill opacity of 1 and 0.6, drawn at
  // 1.37 pixels a point into grey, BGR, BGRx and BGRA bitmaps over a
  // backdrop: the quick way lays down the very bytes of the per-pixel sums
  // in doubles. The samples are noise, so every share rounds somewhere near
  // halfway between two bytes.
  uint32_t zaad = 12345;
  auto ruis = [&](size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) zaad = zaad * 1103515245u + 12345u, c = static_cast<char>(zaad >> 23);
    return s;
  };
  std::string masker = ruis(16 * 12);
  for (size_t i = 0; i < masker.size(); i += 5) masker[i] = i % 2 ? '\0' : '\xFF';
  const std::string rgb = " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB /BitsPerComponent 8";
  const std::string beelden[] = {
      stroom(ruis(16 * 12 * 3), rgb + " /Width 16 /Height 12"),
      stroom(ruis(16 * 12 * 3), rgb + " /Width 16 /Height 12 /SMask 7 0 R"),
      stroom(ruis(16 * 12 / 8), " /Type /XObject /Subtype /Image /Width 16 /Height 12 /ImageMask true"),
      stroom(ruis(9 * 3), rgb + " /Width 1 /Height 9"),
      stroom(ruis(16 * 12 * 3), rgb + " /Width 16 /Height 12 /Interpolate true"),
      stroom(ruis(16 * 12), " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray /BitsPerComponent 8 /Width 16 /Height 12"),
  };
  const char* plaatsen[] = {
      "17.6 0 0 13.2 3 4 cm",   // 1.1 times (times 1.37)
      "32 0 0 24 40 30 cm",     // 2 times
      "40 0 0 30 50 60 cm",     // 2.5 times
      "112 0 0 84 -30 -20 cm",  // 7 times, partly off the bitmap
      "9 0 0 7 81 81 cm",       // reduced
      "-33 0 0 25 70 10 cm",    // flipped left to right
      "30 0 0 -26 10 95 cm",    // upside down
      "0 31 -27 0 60 5 cm",     // a quarter turned
      "26 12 -9 20 40 30 cm",   // turned and slanted
      "-14 -9 30 -40 50 90 cm", // turned the other way, enlarged more
      // 1.5 times onto whole pixels: shares of a half and a quarter, so
      // many values lie a hair from halfway.
      "17.5182481752 0 0 13.1386861314 0 86.8613138686 cm",
  };
  const int formaten[] = {FPDFBitmap_Gray, FPDFBitmap_BGR, FPDFBitmap_BGRx, FPDFBitmap_BGRA};
  auto teken_met = [](const std::string& pdf, int formaat, bool precies) {
    pdfmotor::teken_beelden_precies(precies);
    FPDF_DOCUMENT d = open_mem(pdf);
    FPDF_PAGE p = FPDF_LoadPage(d, 0);
    FPDF_BITMAP bm = FPDFBitmap_CreateEx(137, 137, formaat, nullptr, 0);
    FPDFBitmap_FillRect(bm, 0, 0, 137, 137, 0xB0C0906A);
    FPDF_RenderPageBitmap(bm, p, 0, 0, 137, 137, 0, 0);
    const auto* buf = static_cast<const char*>(FPDFBitmap_GetBuffer(bm));
    std::string uit(buf, buf + static_cast<size_t>(FPDFBitmap_GetStride(bm)) * 137);
    FPDFBitmap_Destroy(bm);
    FPDF_ClosePage(p);
    FPDF_CloseDocument(d);
    pdfmotor::teken_beelden_precies(false);
    return uit;
  };
  for (size_t i = 0; i < std::size(beelden); ++i)
    for (const char* plaats : plaatsen)
      for (const char* alpha : {"1", "0.6"}) {
        const std::string pdf = maak_pdf(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> "
             "/ExtGState << /A 6 0 R >> >> >>",
             stroom(std::string("/A gs 0.2 0.7 0.4 rg q ") + plaats + " /I Do Q"), beelden[i],
             std::string("<< /Type /ExtGState /ca ") + alpha + " >>",
             stroom(masker, " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray /BitsPerComponent 8 /Width 16 /Height 12")});
        for (int formaat : formaten) {
          SCOPED_TRACE(std::to_string(i) + " " + plaats + " ca " + alpha + " formaat " + std::to_string(formaat));
          const std::string precies = teken_met(pdf, formaat, true), snel = teken_met(pdf, formaat, false);
          ASSERT_EQ(snel.size(), precies.size());
          size_t anders = 0, getekend = 0;
          const std::string leeg = teken_met(maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}),
                                             formaat, false);
          for (size_t k = 0; k < snel.size(); ++k) anders += snel[k] != precies[k], getekend += precies[k] != leeg[k];
          EXPECT_EQ(anders, 0u);
          EXPECT_GT(getekend, 100u);
        }
      }
}

// A picture of few colours (grey, a page's background of some tints, one
// with a soft mask of a few steps) is kept as one byte a pixel, one of
// many colours as it was decoded. However it is kept, it draws the same:
// the first drawing (not kept), the second (kept then) and the third
// (from the store), along the axes, reduced, a quarter turned and turned
// any way, into grey and colour bitmaps, the quick way and by the sums in
// doubles; and its page object gives the bytes of its samples.
TEST(PdfmotorTekenen, BeeldVanWeinigKleurenBewaardTekentGelijk) {
  uint32_t zaad = 777;
  auto toeval = [&] { return zaad = zaad * 1103515245u + 12345u, static_cast<uint8_t>(zaad >> 23); };
  constexpr int b = 80, h = 64, n = b * h;
  // Each picture's samples, its mask's, and the BGRA bytes they stand for.
  struct Geval {
    const char* naam;
    std::string ruimte, monsters, masker;
    bool weinig_kleuren;
    std::string bgra;
  };
  std::vector<Geval> gevallen = {{"grijs", "/DeviceGray", "", "", true, ""},
                                 {"tinten", "/DeviceRGB", "", "", true, ""},
                                 {"veel kleuren", "/DeviceRGB", "", "", false, ""},
                                 {"doorzichtig", "/DeviceRGB", "", "", true, ""}};
  uint8_t tinten[40][3];
  for (auto& t : tinten)
    for (auto& c : t) c = toeval();
  for (Geval& g : gevallen) {
    const bool doorzichtig = std::string(g.naam) == "doorzichtig";
    for (int i = 0; i < n; ++i) {
      uint8_t c[3] = {toeval(), toeval(), toeval()};
      if (g.weinig_kleuren && g.ruimte == "/DeviceRGB") std::memcpy(c, tinten[toeval() % 40], 3);
      if (g.ruimte == "/DeviceGray") c[1] = c[2] = c[0];
      const uint8_t a = doorzichtig ? "\x00\x60\xFF"[i % 3] : 255;
      g.monsters.append(reinterpret_cast<const char*>(c), g.ruimte == "/DeviceGray" ? 1 : 3);
      if (doorzichtig) g.masker += static_cast<char>(a);
      g.bgra += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), static_cast<char>(a)};
    }
  }
  const char* plaatsen[] = {
      "60 0 0 48 10 20 cm",     // enlarged and smoothed
      "220 0 0 170 -40 -30 cm", // enlarged more, partly off the bitmap
      "37 0 0 23 50 60 cm",     // reduced
      "0 45 -50 0 70 5 cm",     // a quarter turned
      "40 18 -15 35 40 20 cm",  // turned and slanted
  };
  for (const Geval& g : gevallen)
    for (const char* plaats : plaatsen) {
      const std::string soort = " /Type /XObject /Subtype /Image /Width 80 /Height 64 /BitsPerComponent 8 /ColorSpace ";
      const std::string pdf = maak_pdf(
          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
           stroom(std::string("q ") + plaats + " /I Do Q"),
           stroom(g.monsters, soort + g.ruimte + (g.masker.empty() ? "" : " /SMask 6 0 R")),
           stroom(g.masker.empty() ? std::string("x") : g.masker, soort + "/DeviceGray")});
      for (int formaat : {FPDFBitmap_Gray, FPDFBitmap_BGRA})
        for (bool precies : {false, true}) {
          SCOPED_TRACE(std::string(g.naam) + " " + plaats + " formaat " + std::to_string(formaat) + (precies ? " precies" : ""));
          pdfmotor::teken_beelden_precies(precies);
          FPDF_DOCUMENT d = open_mem(pdf);
          ASSERT_NE(d, nullptr);
          FPDF_PAGE p = FPDF_LoadPage(d, 0);
          std::string tekeningen[3];
          for (std::string& uit : tekeningen) {
            FPDF_BITMAP bm = FPDFBitmap_CreateEx(137, 137, formaat, nullptr, 0);
            FPDFBitmap_FillRect(bm, 0, 0, 137, 137, 0xB0C0906A);
            FPDF_RenderPageBitmap(bm, p, 0, 0, 137, 137, 0, 0);
            const auto* buf = static_cast<const char*>(FPDFBitmap_GetBuffer(bm));
            uit.assign(buf, buf + static_cast<size_t>(FPDFBitmap_GetStride(bm)) * 137);
            FPDFBitmap_Destroy(bm);
          }
          FPDF_ClosePage(p);
          pdfmotor::teken_beelden_precies(false);
          EXPECT_EQ(tekeningen[1], tekeningen[0]);
          EXPECT_EQ(tekeningen[2], tekeningen[0]);
          const size_t bytes = reinterpret_cast<pdfmotor::DocHandvat*>(d)->doc->beeldpixels_bytes;
          EXPECT_GT(bytes, 0u);
          EXPECT_EQ(bytes < 2u * n, g.weinig_kleuren) << bytes;
          EXPECT_EQ(beelden_van(d), std::vector<std::string>{"80x64:" + g.bgra});
          FPDF_CloseDocument(d);
        }
    }
}

}  // namespace
