// Benchmark (not a test): renders pages of a PDF with the engine, as
// pdftoppm -gray does, and writes them as PGM files (p-N.pgm, N the page
// number) when a folder is given; bench/pdfmotor_teken_bench.py compares
// them with pdftoppm's.
// Usage: pdfmotor_teken_bench [-r DPI] [-f FIRST] [-l LAST] [-grijs] FILE.pdf [FOLDER]
//   -r  resolution in dots per inch (default 100)
//   -grijs  draws into a grey bitmap, as pdftoppm -gray does, rather than
//       into the colour bitmap the reading window uses
//   -f  -l  first and last page, counted from 1 (default: every page)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/lettervormen.h"

namespace {

int gebruik(const char* naam) {
  std::fprintf(stderr, "gebruik: %s [-r DPI] [-f EERSTE] [-l LAATSTE] [-grijs] BESTAND.pdf [MAP]\n", naam);
  return 2;
}

bool schrijf_pgm(const std::string& naam, FPDF_BITMAP bm, int b, int h) {
  FILE* f = std::fopen(naam.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P5\n%d %d\n255\n", b, h);
  auto* buf = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bm));
  int stride = FPDFBitmap_GetStride(bm);
  std::vector<unsigned char> rij(static_cast<size_t>(b));
  if (FPDFBitmap_GetFormat(bm) == FPDFBitmap_Gray) {
    for (int y = 0; y < h; ++y) std::fwrite(buf + static_cast<size_t>(y) * stride, 1, rij.size(), f);
    return std::fclose(f) == 0;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < b; ++x) {
      const unsigned char* q = buf + static_cast<size_t>(y) * stride + 4 * x;
      rij[x] = static_cast<unsigned char>((q[0] * 114 + q[1] * 587 + q[2] * 299) / 1000);
    }
    std::fwrite(rij.data(), 1, rij.size(), f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  double dpi = 100;
  int eerste = 1, laatste = 0;
  bool grijs = false;
  std::vector<std::string> vrij;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-grijs") {
      grijs = true;
    } else if ((a == "-r" || a == "-f" || a == "-l") && i + 1 < argc) {
      double w = std::atof(argv[++i]);
      if (a == "-r") dpi = w;
      else if (a == "-f") eerste = static_cast<int>(w);
      else laatste = static_cast<int>(w);
    } else {
      vrij.push_back(a);
    }
  }
  if (vrij.empty() || vrij.size() > 2 || dpi <= 0 || dpi > 1200) return gebruik(argv[0]);
  pdfmotor::zet_lettertypen_map(std::string(QUORVEL_ONDERDELEN) + "/lettertypen");
  // Read in one piece, as a reader program would (a character at a time was a third of a short run).
  std::ifstream in(vrij[0], std::ios::binary | std::ios::ate);
  std::string pdf(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  FPDF_InitLibrary();
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  if (!d) {
    std::fprintf(stderr, "niet te openen: %s\n", vrij[0].c_str());
    return 1;
  }
  int n = FPDF_GetPageCount(d);
  if (laatste <= 0 || laatste > n) laatste = n;
  int fouten = 0;
  for (int i = std::max(eerste, 1) - 1; i < laatste; ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    if (!p) {
      ++fouten;
      continue;
    }
    int b = static_cast<int>(std::ceil(FPDF_GetPageWidth(p) * dpi / 72 - 1e-6));
    int h = static_cast<int>(std::ceil(FPDF_GetPageHeight(p) * dpi / 72 - 1e-6));
    FPDF_BITMAP bm = grijs ? FPDFBitmap_CreateEx(b, h, FPDFBitmap_Gray, nullptr, 0) : FPDFBitmap_Create(b, h, 0);
    if (bm) {
      FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xFFFFFFFF);
      FPDF_RenderPageBitmap(bm, p, 0, 0, b, h, 0, FPDF_ANNOT);
      if (vrij.size() > 1 && !schrijf_pgm(vrij[1] + "/p-" + std::to_string(i + 1) + ".pgm", bm, b, h)) ++fouten;
      FPDFBitmap_Destroy(bm);
    } else {
      ++fouten;
    }
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
  return fouten ? 1 : 0;
}
