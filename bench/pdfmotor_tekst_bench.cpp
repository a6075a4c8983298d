// Benchmark (not a test): prints the text layer of every page of the PDFs
// named, in the lines of tests/orakels/pdfium_tekst.mjs (which prints the
// same from PDFium), one file after the other, each after a line
// "bestand PATH". bench/pdfmotor_tekst_bench.py compares the two and times
// them.
//   pdfmotor_tekst_bench FILE...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pdfmotor/fpdf_api.h"
#include "tests/pdfmotor/feiten.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "gebruik: %s BESTAND...\n", argv[0]);
    return 2;
  }
  FPDF_InitLibrary();
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string uit = "bestand " + std::string(argv[i]) + "\n";
    uit += in ? pdfmotor_test::tekst_feiten_van(bytes.str()) : "fout niet te lezen\n";
    std::fwrite(uit.data(), 1, uit.size(), stdout);
  }
  FPDF_DestroyLibrary();
  return 0;
}
