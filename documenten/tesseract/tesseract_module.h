#pragma once
// The interface of the Linux build's recognition module: plain functions
// found by name once the module is loaded. Both sides are built together,
// so they share these records.

#include "documenten/ocr_motor.h"

struct TesseractUitslag {
  std::vector<RuweRegel> regels;
  double hoek = 0;  // the text angle in degrees, 0 when none was reported
};

extern "C" {
// A recognition engine for a Tesseract language ("nld", "eng"); nullptr when
// that language cannot be used.
using TesseractMaak = void* (*)(const char* taal);
using TesseractVrij = void (*)(void* motor);
// Recognises an 8-bit grey image, rows without padding; false when
// recognition failed.
using TesseractHerken = bool (*)(void* motor, const unsigned char* grijs, int breedte, int hoogte,
                                 TesseractUitslag* uit);
}
