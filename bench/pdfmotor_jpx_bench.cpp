// The engine's JPEG 2000 decoder on one file, as a whole process, to be
// timed beside opj_decompress (Debian's libopenjp2-tools):
//
//   cmake --build build/linux --target pdfmotor_jpx_bench
//   pdftoppm -r 300 -f 1 -l 1 SOME.pdf /tmp/pagina        # a colour A4 page
//   opj_compress -i /tmp/pagina-1.ppm -o /tmp/pagina.jp2          # 5/3
//   opj_compress -i /tmp/pagina-1.ppm -o /tmp/pagina_97.jp2 -I -r 20  # 9/7
//   /usr/bin/time -v build/linux/bench/pdfmotor_jpx_bench /tmp/pagina.jp2 /tmp/uit.ppm
//   /usr/bin/time -v opj_decompress -i /tmp/pagina.jp2 -o /tmp/uit_opj.ppm
//
// Use a Release build for figures. Writes the first three components as an
// 8-bit PPM (the same work as opj_decompress's PPM output) when given an
// output path; prints the size and whether the stream was damaged.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pdfmotor/jpx.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "use: %s IN.jp2 [OUT.ppm]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string data = ss.str();
  std::string fout;
  auto beeld = pdfmotor::jpx::decodeer(data, {}, &fout);
  if (!beeld) {
    std::fprintf(stderr, "%s\n", fout.c_str());
    return 1;
  }
  std::printf("%dx%d, %zu components%s\n", beeld->b, beeld->h, beeld->comps.size(),
              beeld->beschadigd ? ", damaged" : "");
  if (argc > 2 && beeld->comps.size() >= 3) {
    const auto& c = beeld->comps;
    std::FILE* uit = std::fopen(argv[2], "wb");
    if (!uit) return 1;
    std::fprintf(uit, "P6\n%d %d\n255\n", c[0].b, c[0].h);
    std::string rij(static_cast<size_t>(c[0].b) * 3, '\0');
    for (int y = 0; y < c[0].h; ++y) {
      for (int x = 0; x < c[0].b; ++x)
        for (int k = 0; k < 3; ++k) {
          int v = (c[k].b == c[0].b && c[k].h == c[0].h) ? c[k].w[static_cast<size_t>(y) * c[0].b + x] : 0;
          rij[static_cast<size_t>(x) * 3 + k] = static_cast<char>(v);
        }
      std::fwrite(rij.data(), 1, rij.size(), uit);
    }
    std::fclose(uit);
  }
  return 0;
}
