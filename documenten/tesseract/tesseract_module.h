#pragma once
// The interface of the Linux build's recognition module: plain functions
// found by name once the module is loaded. Both sides are built together,
// so they share these records.

#include <atomic>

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
// How a recognition ended.
enum TesseractEinde : int { TESSERACT_KLAAR = 0, TESSERACT_MISLUKT = 1, TESSERACT_AFGEBROKEN = 2, TESSERACT_VERLOPEN = 3 };
// Recognises an 8-bit grey image, rows without padding. The engine reads the
// cancel flag (may be null) between words and gives up after grens_ms
// milliseconds (0: no limit).
using TesseractHerken = TesseractEinde (*)(void* motor, const unsigned char* grijs, int breedte, int hoogte,
                                           const std::atomic<bool>* afbreken, int grens_ms, TesseractUitslag* uit);
}
