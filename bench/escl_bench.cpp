// A feeder job from an eSCL scanner through escl_scan, timed from outside
// beside scanimage with sane-airscan on the same stand-in:
//   escl_bench BASE [DPI]   prints the number of pages and their size
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scannen/escl_scan.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "gebruik: escl_bench BASISADRES [DPI]\n");
    return 2;
  }
  const auto dpi = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 300);
  auto r = escl_scan(argv[1], true, dpi);
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    return 1;
  }
  std::printf("%zu pagina's", r->beelden.size());
  if (!r->beelden.empty()) std::printf(", %ux%u", r->beelden[0].breedte, r->beelden[0].hoogte);
  std::printf("%s\n", r->fout ? (" (" + *r->fout + ")").c_str() : "");
  return 0;
}
