// Benchmark (not a test): renders every page of a PDF at 100 dpi with the
// engine, as pdftoppm -r 100 -gray does, and writes the pages as PGM files
// when a folder is given (scripts/pdfmotor_teken_bench.py compares them).
// Usage: pdfmotor_teken_bench FILE.pdf [FOLDER]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/lettervormen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "gebruik: %s BESTAND.pdf [MAP]\n", argv[0]);
    return 2;
  }
  pdfmotor::zet_lettertypen_map(std::string(QUORVEL_ONDERDELEN) + "/lettertypen");
  std::ifstream in(argv[1], std::ios::binary);
  std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FPDF_InitLibrary();
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  if (!d) {
    std::fprintf(stderr, "niet te openen: %s\n", argv[1]);
    return 1;
  }
  int n = FPDF_GetPageCount(d);
  for (int i = 0; i < n; ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    if (!p) continue;
    int b = static_cast<int>(std::ceil(FPDF_GetPageWidth(p) * 100 / 72 - 1e-6));
    int h = static_cast<int>(std::ceil(FPDF_GetPageHeight(p) * 100 / 72 - 1e-6));
    FPDF_BITMAP bm = FPDFBitmap_Create(b, h, 0);
    FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bm, p, 0, 0, b, h, 0, FPDF_ANNOT);
    if (argc > 2) {
      std::string naam = std::string(argv[2]) + "/p-" + std::to_string(i + 1) + ".pgm";
      if (FILE* f = std::fopen(naam.c_str(), "wb")) {
        std::fprintf(f, "P5\n%d %d\n255\n", b, h);
        auto* buf = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bm));
        int stride = FPDFBitmap_GetStride(bm);
        std::vector<unsigned char> rij(static_cast<size_t>(b));
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < b; ++x) {
            const unsigned char* q = buf + y * stride + 4 * x;
            rij[x] = static_cast<unsigned char>((q[0] * 114 + q[1] * 587 + q[2] * 299) / 1000);
          }
          std::fwrite(rij.data(), 1, rij.size(), f);
        }
        std::fclose(f);
      }
    }
    FPDFBitmap_Destroy(bm);
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
  return 0;
}
