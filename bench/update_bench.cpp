// Runs one update check against an address and prints how long it took and
// how it ended; the whole process (peak memory) is measured from outside, for
// example with /usr/bin/time -v. The downloaded archive goes to the temporary
// folder ($TMPDIR), which should be a throw-away one.
//
//   update_bench ADDRESS     e.g. http://127.0.0.1:8765/groot.zip

#include <chrono>
#include <cstdio>
#include <string>

#include "kern/update.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "gebruik: update_bench ADRES\n");
    return 2;
  }
  auto begin = std::chrono::steady_clock::now();
  auto gevonden = zoek_update_op(argv[1], [](const fs::path&) -> Resultaat<void> { return {}; });
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ruim_updatemap_op();
  if (!gevonden) {
    std::printf("seconden=%.3f fout=%s\n", s, gevonden.error().c_str());
  } else {
    std::printf("seconden=%.3f update=%s\n", s, *gevonden ? "ja" : "nee");
  }
  return 0;
}
