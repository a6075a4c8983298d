// Helpers of the drawing tests: page 0 of a PDF rendered at one pixel per
// point, and where it is inked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/pdfmotor/hulp.h"

namespace pdfmotor_test {

struct Beeld {
  int b = 0, h = 0;
  std::vector<uint8_t> bgra;
  const uint8_t* px(int x, int y) const { return &bgra[(static_cast<size_t>(y) * b + x) * 4]; }
  bool inkt(int x, int y) const { return px(x, y)[0] + px(x, y)[1] + px(x, y)[2] < 3 * 200; }
  int inkt_in(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += inkt(x, y);
    return n;
  }
};

// Renders page 0 at one pixel per point (with the given FPDF_RenderPageBitmap flags).
inline Beeld teken(const std::string& pdf, int vlaggen = 0) {
  Beeld uit;
  FPDF_DOCUMENT d = open_mem(pdf);
  if (!d) return uit;
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  uit.b = static_cast<int>(FPDF_GetPageWidth(p));
  uit.h = static_cast<int>(FPDF_GetPageHeight(p));
  FPDF_BITMAP bm = FPDFBitmap_Create(uit.b, uit.h, 1);
  FPDFBitmap_FillRect(bm, 0, 0, uit.b, uit.h, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bm, p, 0, 0, uit.b, uit.h, 0, vlaggen);
  auto* buf = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bm));
  int stride = FPDFBitmap_GetStride(bm);
  for (int y = 0; y < uit.h; ++y) uit.bgra.insert(uit.bgra.end(), buf + y * stride, buf + y * stride + 4 * uit.b);
  FPDFBitmap_Destroy(bm);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return uit;
}

// A small test page: its content, its resources besides the Helvetica font
// /F1, and further objects numbered 5, 6, ... after the content stream.
struct Punt {
  int x, y;     // page space, y up
  int r, g, b;  // expected colour
};

struct Proefpagina {
  const char* naam;
  std::string inhoud;
  std::string hulpbronnen;
  std::vector<std::string> objecten;
  std::vector<Punt> punten;
};

inline std::string pdf_van(const Proefpagina& g) {
  std::vector<std::string> obj = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 "
                                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> " + g.hulpbronnen + " >> >>",
                                  stroom(g.inhoud)};
  obj.insert(obj.end(), g.objecten.begin(), g.objecten.end());
  return maak_pdf(obj);
}

// Checks each point of a page drawn at one pixel per point, every channel
// within marge.
inline void kijk_punten(const Beeld& b, const std::vector<Punt>& punten, int marge) {
  ASSERT_EQ(b.h, 200);
  for (const auto& p : punten) {
    const uint8_t* px = b.px(p.x, b.h - 1 - p.y);
    EXPECT_NEAR(px[2], p.r, marge) << p.x << "," << p.y;
    EXPECT_NEAR(px[1], p.g, marge) << p.x << "," << p.y;
    EXPECT_NEAR(px[0], p.b, marge) << p.x << "," << p.y;
  }
}

// Draws the page and checks its points.
inline void verwacht_punten(const Proefpagina& g, int marge) {
  SCOPED_TRACE(g.naam);
  kijk_punten(teken(pdf_van(g)), g.punten, marge);
}

// A grey picture as the oracles write it (binary PGM), and where it is inked.
struct Grijs {
  int b = 0, h = 0;
  std::vector<uint8_t> px;
  bool inkt(int x, int y) const { return x >= 0 && y >= 0 && x < b && y < h && px[static_cast<size_t>(y) * b + x] < 160; }
};

// Empty when the file is missing or no 8-bit binary PGM.
inline Grijs lees_pgm(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  Grijs g;
  std::string soort;
  int max = 0;
  in >> soort >> g.b >> g.h >> max;
  in.get();
  if (!in || soort != "P5" || g.b <= 0 || g.h <= 0 || max <= 0 || max > 255) return {};
  g.px.resize(static_cast<size_t>(g.b) * g.h);
  in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
  if (in.gcount() != static_cast<std::streamsize>(g.px.size())) return {};
  return g;
}

}  // namespace pdfmotor_test
