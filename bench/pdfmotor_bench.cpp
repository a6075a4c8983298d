// Benchmark (not a test): extracts the text of a generated PDF of many pages
// and reports the time, next to pdftotext's when that tool is installed.
// Usage: pdfmotor_bench [pages] [file to keep the PDF in]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pdfmotor/filters.h"
#include "pdfmotor/fpdf_api.h"

namespace {

// Builds the PDF in memory in two passes: first the object bodies, then the file around them with
// its cross-reference table. An object's number is its index in objecten plus one, so the order of
// the push_backs fixes every reference: 1 catalog, 2 page tree, 3 font, then a page and its
// content in turn.
std::string maak_boek(int paginas) {
  std::vector<std::string> objecten;
  objecten.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Page p is object 4 + 2p and its content 5 + 2p: the third page (p = 2) is object 8 with
  // content 9.
  for (int i = 0; i < paginas; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objecten.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(paginas) +
                     " /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> >>");
  objecten.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
  const char* woorden[] = {"het", "verslag", "over", "een", "jaar", "werk", "in", "de", "stad", "met", "veel", "mensen"};
  for (int p = 0; p < paginas; ++p) {
    std::string inhoud = "BT /F1 10 Tf 12 TL 50 800 Td\n";
    // Sixty lines, 12 points apart from y = 800, put the last at 800 - 59 * 12 = 92, still on the
    // page.
    for (int r = 0; r < 60; ++r) {
      std::string regel;
      // The start word shifts with page and line: p = 1, r = 2, w = 0 gives 13 % 12 = 1,
      // "verslag". No word holds a bracket or backslash, so the string needs no escaping.
      for (int w = 0; w < 14; ++w) regel += std::string(woorden[(p * 7 + r * 3 + w) % 12]) + " ";
      inhoud += "(" + regel + ") Tj T*\n";
    }
    inhoud += "ET\n";
    std::string gepakt = pdfmotor::deflate(inhoud);
    objecten.push_back("<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(5 + 2 * p) + " 0 R >>");
    // /Length counts the packed bytes, so the content is compressed before its dictionary is
    // written.
    objecten.push_back("<< /Length " + std::to_string(gepakt.size()) + " /Filter /FlateDecode >>\nstream\n" + gepakt +
                       "\nendstream");
  }
  std::string uit = "%PDF-1.7\n";
  std::vector<size_t> pos;
  for (size_t i = 0; i < objecten.size(); ++i) {
    // The offset must be taken before the object is appended, as the table points at its first
    // byte.
    pos.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n" + objecten[i] + "\nendobj\n";
  }
  size_t xref = uit.size();
  uit += "xref\n0 " + std::to_string(objecten.size() + 1) + "\n0000000000 65535 f\r\n";
  char regel[24];
  for (size_t p : pos) {
    // A table entry is exactly 20 bytes, the two-byte line end included; the buffer also holds the
    // terminator.
    std::snprintf(regel, sizeof regel, "%010zu 00000 n\r\n", p);
    uit += regel;
  }
  uit += "trailer\n<< /Size " + std::to_string(objecten.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return uit;
}

}  // namespace

int main(int argc, char** argv) {
  int paginas = argc > 1 ? std::atoi(argv[1]) : 300;
  std::string pad = argc > 2 ? argv[2] : "pdfmotor_bench.pdf";
  std::string pdf = maak_boek(paginas);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // pdftotext reads it.
  std::ofstream(pad, std::ios::binary) << pdf;
  // Generating and writing the PDF stay outside the measured time; loading and closing fall within
  // it.
  auto begin = std::chrono::steady_clock::now();
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  if (!d) {
    std::printf("kon het document niet openen\n");
    return 1;
  }
  long long tekens = 0;
  for (int i = 0; i < FPDF_GetPageCount(d); ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
    int n = FPDFText_CountChars(t);
    for (int k = 0; k < n; ++k) {
      // What the PDF reader asks of every character.
      FS_RECTF r;
      FS_MATRIX m;
      FPDFText_GetUnicode(t, k);
      FPDFText_GetFontSize(t, k);
      FPDFText_GetMatrix(t, k, &m);
      FPDFText_GetFontWeight(t, k);
      FPDFText_GetLooseCharBox(t, k, &r);
    }
    tekens += n;
    FPDFText_ClosePage(t);
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  std::printf("pdfmotor: %d pagina's, %lld tekens in %.0f ms\n", paginas, tekens, ms);
  std::string opdracht = "pdftotext \"" + pad + "\" /dev/null";
  auto b2 = std::chrono::steady_clock::now();
  // This time includes starting a shell and a process, which the engine's figure does not.
  int rc = std::system(opdracht.c_str());
  double ms2 = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b2).count();
  if (rc == 0) std::printf("pdftotext: %.0f ms\n", ms2);
  else std::printf("pdftotext niet beschikbaar\n");
  return 0;
}
