// Which way up the page recognition puts pictures of pages, and what it
// costs: per picture the stand it keeps, what the first look at the ink
// said, how many readings it took and its time. bench/pagina_stand_bench.py
// makes the pictures and compares the stands with the truth and with
// Tesseract's own orientation detection.
//
//   stand_bench FILE...
//
// Prints per picture "STAND file stand look readings ms", tab-separated:
// stand the quarter turns clockwise that the page was given, look what the
// ink said before any recognition (L or S for lines across or down, then
// the stand the ink named or "-"; "-" alone when it could not tell),
// readings the engine's readings of the page and ms the time of the page
// recognition (turned, read again enhanced, straightened); then what the
// first look counted (Inktburen: beside, below, up, down, left, right).
#include <chrono>
#include <cstdio>
#include <string>

#include "documenten/ocr_motor.h"
#include "documenten/pagina_herkenning.h"
#include "documenten/paginastand.h"
#include "kern/bestand.h"

int main(int argc, char** argv) {
  auto motor = maak_ocr_motor();
  if (!motor) {
    std::fprintf(stderr, "geen tekstherkenning: %s\n", motor.error().c_str());
    return 1;
  }
  int lezingen = 0;
  OcrMotor tellend = *motor;
  tellend.herken = [&lezingen, echt = motor->herken](const Beeld& b) {
    ++lezingen;
    return echt(b);
  };
  int fouten = 0;
  for (int i = 1; i < argc; ++i) {
    auto beelden = laad_beeld(pad(argv[i]));
    if (!beelden || beelden->empty()) {
      std::fprintf(stderr, "%s: geen beeld\n", argv[i]);
      ++fouten;
      continue;
    }
    const Beeld& beeld = beelden->front();
    const Inktburen buren = tel_inktburen(beeld);
    const EersteBlik blik = eerste_blik(buren);
    std::string oordeel = blik.richting == Regelrichting::Liggend ? "L" : blik.richting == Regelrichting::Staand ? "S" : "";
    oordeel += blik.stand ? std::to_string(*blik.stand) : "-";
    lezingen = 0;
    const auto begin = std::chrono::steady_clock::now();
    auto lezing = lees_pagina(beeld, ScanInhoud::Brief, tellend);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (!lezing) {
      std::fprintf(stderr, "%s: %s\n", argv[i], lezing.error().c_str());
      ++fouten;
      continue;
    }
    std::printf("STAND\t%s\t%u\t%s\t%d\t%.0f\t%u %u %u %u %u %u\n", argv[i], lezing->stand, oordeel.c_str(), lezingen, ms,
                buren.naast, buren.onder, buren.op, buren.neer, buren.links, buren.rechts);
    std::fflush(stdout);
  }
  return fouten == 0 ? 0 : 1;
}
