// What the whole page recognition of a picture costs: the processor time of
// herken_pagina_met (turned the right way up, read again enhanced,
// straightened, laid out), the engine made once. Built alike from older
// trees, so that two versions can be timed on the same pictures in one run.
//
//   herkenning_tijd_bench [-n TIMES] FILE...
//
// Prints per picture "TIJD file ms", tab-separated: the least processor
// milliseconds of TIMES runs (default 1).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "documenten/ocr_motor.h"
#include "documenten/pagina_herkenning.h"
#include "kern/bestand.h"

namespace {

double processortijd_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  auto motor = maak_ocr_motor();
  if (!motor) {
    std::fprintf(stderr, "geen tekstherkenning: %s\n", motor.error().c_str());
    return 1;
  }
  int keren = 1, eerste = 1;
  if (argc > 2 && std::string(argv[1]) == "-n") keren = std::max(1, std::atoi(argv[2])), eerste = 3;
  const OcrMotorMaker maak = [&motor]() -> Resultaat<OcrMotor> { return *motor; };
  int fouten = 0;
  for (int i = eerste; i < argc; ++i) {
    auto beelden = laad_beeld(pad(argv[i]));
    if (!beelden || beelden->empty()) {
      std::fprintf(stderr, "%s: geen beeld\n", argv[i]);
      ++fouten;
      continue;
    }
    double minste = 0;
    for (int k = 0; k < keren; ++k) {
      DocumentBouwer bouwer = nieuw_document("tijd");
      const double begin = processortijd_ms();
      herken_pagina_met(bouwer, beelden->front(), 1, ScanInhoud::Brief, maak);
      const double ms = processortijd_ms() - begin;
      if (k == 0 || ms < minste) minste = ms;
    }
    std::printf("TIJD\t%s\t%.1f\n", argv[i], minste);
    std::fflush(stdout);
  }
  return fouten == 0 ? 0 : 1;
}
