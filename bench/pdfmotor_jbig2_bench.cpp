// The engine's JBIG2 decoder on one embedded stream, as a whole process, to
// be timed beside jbig2dec (Debian):
//
//   python3 bench/pdfmotor_jbig2_maak_bench.py /tmp/jb2
//   cmake --build build/release --target pdfmotor_jbig2_bench
//   build/release/bench/pdfmotor_jbig2_bench /tmp/jb2/tekst.glob.jb2 /tmp/jb2/tekst.jb2 /tmp/uit.pbm
//   jbig2dec -q -t pbm -o /tmp/uit_ref.pbm /tmp/jb2/tekst.glob.jb2 /tmp/jb2/tekst.jb2
//   build/release/bench/pdfmotor_jbig2_bench - /tmp/jb2/generiek.jb2 /tmp/uit.pbm
//   jbig2dec -q -e -t pbm -o /tmp/uit_ref.pbm /tmp/jb2/generiek.jb2
//
// Use a Release build for figures. GLOBALS "-" for a stream without them.
// Writes the page as PBM (jbig2dec's output) when given an output path.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pdfmotor/jbig2.h"

namespace {

std::string lees(const char* pad) {
  std::ifstream in(pad, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "use: %s GLOBALS|- STREAM [OUT.pbm]\n", argv[0]);
    return 2;
  }
  const std::string globalen = std::string(argv[1]) == "-" ? std::string() : lees(argv[1]);
  const std::string data = lees(argv[2]);
  auto pagina = pdfmotor::jbig2_decodeer(data, globalen);
  if (!pagina) {
    std::fprintf(stderr, "no page\n");
    return 1;
  }
  if (argc > 3) {
    std::FILE* uit = std::fopen(argv[3], "wb");
    if (!uit) return 1;
    std::fprintf(uit, "P4\n%d %d\n", pagina->breedte, pagina->hoogte);
    std::fwrite(pagina->rijen.data(), 1, pagina->rijen.size(), uit);
    std::fclose(uit);
  }
  return 0;
}
