#pragma once
// Page recognition: one page image (a scan, a photo, an image file, a PDF
// page without text) becomes text in the document being built. The page is
// turned the right way up, read again enhanced when the first reading is
// poor, straightened when skewed; an envelope is recognised; large lines
// become headings and lines are grouped into paragraphs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "documenten/document.h"
#include "documenten/inktvlekken.h"
#include "documenten/ocr_motor.h"
#include "documenten/paginastand.h"
#include "documenten/scaninhoud.h"

using OcrMotorMaker = std::function<Resultaat<OcrMotor>()>;

// The steps of a page's recognition around its readings: the program's own
// by default, stand-ins in tests. The engine is made and reads on the
// caller's thread; the look at the ink and the first look run beside the
// engine's start, and the page's codes and its packed picture beside the
// readings, each on a thread of its own (so those steps must be safe to run
// there). What is read and chosen is the same whatever the threads' timing.
struct Paginastappen {
  OcrMotorMaker maak = maak_ocr_motor;
  std::function<Inktvlekken(const Beeld&)> inktvlekken = [](const Beeld& b) { return bekijk_inktvlekken(b); };
  std::function<EersteBlik(const Beeld&)> eerste_blik = [](const Beeld& b) { return ::eerste_blik(b); };
  std::function<std::vector<GelezenCode>(const Beeld&, std::uint64_t)> codes = lees_paginacodes;
  std::function<Paginabeeld(const Beeld&)> pak_in = [](const Beeld& b) { return ::pak_in(b); };
};

// Recognises the page and appends its text, notices, image and lines to the
// builder. Never fails: a failure becomes text on the page.
void herken_pagina_met(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud,
                       const Paginastappen& stappen);
// The same with an engine from maak (a scripted engine in tests) and the
// program's other steps.
void herken_pagina_met(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud,
                       const OcrMotorMaker& maak);
// The same with the platform's engine.
void herken_paginatekst(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud);

// A page read: its lines, the picture they were read on (the page turned by
// stand quarter turns clockwise, then turned by rechtgezet degrees when it
// was straightened), the text angle the engine reported and the lines'
// plausibility score; stippelrijen says whether rows of leader dots were
// painted out of that picture before it was read (its enlarged and grey
// copies are searched for them only then).
struct BesteLezing {
  std::vector<OcrRegel> regels;
  Beeld beeld;
  double hoek = 0;
  std::uint32_t stand = 0;
  std::uint64_t score = 0;
  double rechtgezet = 0;
  bool stippelrijen = true;
  // The page's time ran out before its readings were done: these lines are
  // what the readings before read.
  bool afgekapt = false;
};

// Reads the page turned by stand quarter turns, within the page's time.
Resultaat<BesteLezing> herken_in_stand(const Beeld& beeld, OcrMotor& motor, std::uint32_t stand,
                                       const OcrPaginatijd& tijd);

// Reads the page the right way up, read again enhanced when the first
// reading is poor and straightened when skewed; an engine's failure is
// returned as its text. All readings share the page's time (OCR_WACHTGRENS_MS):
// once the first reading is done, a reading cut short by it ends the page
// with what was read before.
Resultaat<BesteLezing> lees_pagina(const Beeld& beeld, ScanInhoud inhoud, OcrMotor& motor);

// Whether a notice of the document says how a page lay and was turned
// straight (the other notices tell of codes, envelopes and the like).
bool is_standmelding(std::string_view melding);

// Whether the text names the sender: longer names as whole words in any
// case, names of at most four bytes only as whole words written exactly so.
bool bevat_zonder_hoofdletters(std::string_view tekst, std::string_view naam);
