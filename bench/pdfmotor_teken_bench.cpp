// Benchmark (not a test): renders pages of a PDF with the engine, as
// pdftoppm -gray does, and writes them as PGM files (p-N.pgm, N the page
// number) when a folder is given; bench/pdfmotor_teken_bench.py compares
// them with pdftoppm's.
// Usage: pdfmotor_teken_bench [-r DPI] [-f FIRST] [-l LAST] [-grijs] [-kleur] [-beelden] [-tegen PREFIX] FILE.pdf [FOLDER]
//   -r  resolution in dots per inch (default 100)
//   -grijs  draws into a grey bitmap, as pdftoppm -gray does, rather than
//       into the colour bitmap the reading window uses
//   -kleur  writes a colour page as it is drawn (p-N.ppm) instead of its grey
//   -beelden  before drawing a page, asks for each of its pictures as the
//       reader does (FPDFImageObj_GetBitmap) and writes its bytes as given
//       (b-N-K.pam, K the picture's number on the page)
//   -f  -l  first and last page, counted from 1 (default: every page)
//   -tegen  lays every colour page beside PREFIX-N.ppm (PDFium's own, from
//       tests/orakels/pdfium_teken.mjs with PDFIUM_KLEUR=1) and prints
//       "N share" per page: the share of pixels that no reference pixel
//       within one pixel matches within 16 of 255 on every channel; with a
//       FOLDER it writes the page in colour (p-N.ppm) and the differing
//       pixels (v-N.ppm: ours where alike, faded; red where ours is darker,
//       blue where lighter) instead of the grey page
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
  std::fprintf(stderr, "gebruik: %s [-r DPI] [-f EERSTE] [-l LAATSTE] [-grijs] [-kleur] [-beelden] [-tegen VOORVOEGSEL] BESTAND.pdf [MAP]\n",
               naam);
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

// A bitmap's bytes as they are, behind a header with its size, stride and
// format.
bool schrijf_ruw(const std::string& naam, FPDF_BITMAP bm) {
  FILE* f = std::fopen(naam.c_str(), "wb");
  if (!f) return false;
  const int b = FPDFBitmap_GetWidth(bm), h = FPDFBitmap_GetHeight(bm), stride = FPDFBitmap_GetStride(bm);
  std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nSTRIDE %d\nFORMAT %d\nENDHDR\n", b, h, stride, FPDFBitmap_GetFormat(bm));
  const auto* buf = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bm));
  if (buf && b > 0 && h > 0 && stride > 0) std::fwrite(buf, 1, static_cast<size_t>(stride) * h, f);
  return std::fclose(f) == 0;
}

// Every picture of the page as FPDFImageObj_GetBitmap gives it (a header
// alone for one it gives none).
bool schrijf_beelden(const std::string& map, FPDF_PAGE p, int pagina) {
  bool goed = true;
  int k = 0;
  for (int i = 0; i < FPDFPage_CountObjects(p); ++i) {
    FPDF_PAGEOBJECT o = FPDFPage_GetObject(p, i);
    if (!o || FPDFPageObj_GetType(o) != FPDF_PAGEOBJ_IMAGE) continue;
    const std::string naam = map + "/b-" + std::to_string(pagina) + "-" + std::to_string(++k) + ".pam";
    FPDF_BITMAP bm = FPDFImageObj_GetBitmap(o);
    if (bm) {
      goed = schrijf_ruw(naam, bm) && goed;
      FPDFBitmap_Destroy(bm);
    } else if (FILE* f = std::fopen(naam.c_str(), "wb")) {
      std::fclose(f);
    }
  }
  return goed;
}

struct Rgb {
  int b = 0, h = 0;
  std::vector<unsigned char> px;  // r, g, b
};

Rgb lees_ppm(const std::string& naam) {
  Rgb g;
  std::ifstream in(naam, std::ios::binary);
  std::string soort;
  int max = 0;
  in >> soort >> g.b >> g.h >> max;
  in.get();
  if (!in || soort != "P6" || g.b <= 0 || g.h <= 0 || max != 255) return {};
  g.px.resize(static_cast<size_t>(g.b) * g.h * 3);
  in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
  return in ? g : Rgb{};
}

Rgb als_rgb(FPDF_BITMAP bm, int b, int h) {
  Rgb g{b, h, std::vector<unsigned char>(static_cast<size_t>(b) * h * 3)};
  auto* buf = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bm));
  int stride = FPDFBitmap_GetStride(bm);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      const unsigned char* q = buf + static_cast<size_t>(y) * stride + 4 * x;
      unsigned char* d = &g.px[(static_cast<size_t>(y) * b + x) * 3];
      d[0] = q[2], d[1] = q[1], d[2] = q[0];
    }
  return g;
}

bool schrijf_ppm(const std::string& naam, const Rgb& g) {
  FILE* f = std::fopen(naam.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", g.b, g.h);
  std::fwrite(g.px.data(), 1, g.px.size(), f);
  return std::fclose(f) == 0;
}

// The share of ours that differs from ref (as the drawing test measures it),
// and the picture of where.
double verschil(const Rgb& ons, const Rgb& ref, Rgb* beeld) {
  if (ons.b != ref.b || ons.h != ref.h || ons.px.empty()) return 1;
  size_t anders = 0;
  if (beeld) *beeld = ons;
  for (int y = 0; y < ons.h; ++y)
    for (int x = 0; x < ons.b; ++x) {
      const unsigned char* a = &ons.px[(static_cast<size_t>(y) * ons.b + x) * 3];
      bool gelijk = false;
      for (int dy = -1; dy <= 1 && !gelijk; ++dy)
        for (int dx = -1; dx <= 1 && !gelijk; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= ref.b || yy >= ref.h) continue;
          const unsigned char* r = &ref.px[(static_cast<size_t>(yy) * ref.b + xx) * 3];
          gelijk = std::abs(a[0] - r[0]) <= 16 && std::abs(a[1] - r[1]) <= 16 && std::abs(a[2] - r[2]) <= 16;
        }
      anders += !gelijk;
      if (!beeld) continue;
      unsigned char* d = &beeld->px[(static_cast<size_t>(y) * ons.b + x) * 3];
      if (gelijk) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(191 + d[c] / 4);
      } else {
        const unsigned char* r = &ref.px[(static_cast<size_t>(y) * ref.b + x) * 3];
        bool donkerder = a[0] + a[1] + a[2] < r[0] + r[1] + r[2];
        d[0] = donkerder ? 255 : 0, d[1] = 0, d[2] = donkerder ? 0 : 255;
      }
    }
  return static_cast<double>(anders) / (static_cast<double>(ons.b) * ons.h);
}

}  // namespace

int main(int argc, char** argv) {
  double dpi = 100;
  int eerste = 1, laatste = 0;
  bool grijs = false, kleur = false, beelden = false;
  std::string tegen;
  std::vector<std::string> vrij;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-grijs") {
      grijs = true;
    } else if (a == "-kleur") {
      kleur = true;
    } else if (a == "-beelden") {
      beelden = true;
    } else if (a == "-tegen" && i + 1 < argc) {
      tegen = argv[++i];
    } else if ((a == "-r" || a == "-f" || a == "-l") && i + 1 < argc) {
      double w = std::atof(argv[++i]);
      if (a == "-r") dpi = w;
      else if (a == "-f") eerste = static_cast<int>(w);
      else laatste = static_cast<int>(w);
    } else {
      vrij.push_back(a);
    }
  }
  if (vrij.empty() || vrij.size() > 2 || dpi <= 0 || dpi > 1200 || (grijs && !tegen.empty())) return gebruik(argv[0]);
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
    if (beelden && vrij.size() > 1 && !schrijf_beelden(vrij[1], p, i + 1)) ++fouten;
    int b = static_cast<int>(std::ceil(FPDF_GetPageWidth(p) * dpi / 72 - 1e-6));
    int h = static_cast<int>(std::ceil(FPDF_GetPageHeight(p) * dpi / 72 - 1e-6));
    FPDF_BITMAP bm = grijs ? FPDFBitmap_CreateEx(b, h, FPDFBitmap_Gray, nullptr, 0) : FPDFBitmap_Create(b, h, 0);
    if (bm) {
      FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xFFFFFFFF);
      FPDF_RenderPageBitmap(bm, p, 0, 0, b, h, 0, FPDF_ANNOT);
      if (!tegen.empty()) {
        Rgb ons = als_rgb(bm, b, h), beeld;
        std::string n = std::to_string(i + 1);
        double deel = verschil(ons, lees_ppm(tegen + "-" + n + ".ppm"), vrij.size() > 1 ? &beeld : nullptr);
        std::printf("%d %.6f\n", i + 1, deel);
        if (vrij.size() > 1 && !(schrijf_ppm(vrij[1] + "/p-" + n + ".ppm", ons) && schrijf_ppm(vrij[1] + "/v-" + n + ".ppm", beeld)))
          ++fouten;
      } else if (kleur && !grijs && vrij.size() > 1) {
        if (!schrijf_ppm(vrij[1] + "/p-" + std::to_string(i + 1) + ".ppm", als_rgb(bm, b, h))) ++fouten;
      } else if (vrij.size() > 1 && !schrijf_pgm(vrij[1] + "/p-" + std::to_string(i + 1) + ".pgm", bm, b, h)) ++fouten;
      FPDFBitmap_Destroy(bm);
    } else {
      ++fouten;
    }
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
  return fouten ? 1 : 0;
}
