#pragma once
// "--proefstart": checks without a person at the keyboard that this build
// starts and speaks both its languages (text tables, built-in documents,
// version comparison, the main window in both languages, text recognition).

#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"
#include "kern/teksten.h"

// The report of the mode: lines ending in LF, and the number of failures.
struct Startverslag {
  std::string tekst;
  unsigned fouten = 0;
  void regel(std::string_view r);
  void fout(std::string_view r);  // "FOUT: {r}"
};

// The mode: writes the report to the path (its one argument); 1 when any
// check failed, else 0.
int proef_start(const std::vector<std::string>& argumenten);

// The checks, each adding its lines.
void controleer_teksttabellen(const Teksttabel& nl, const Teksttabel& en, Startverslag& v);
// A built-in document of fewer than 200 bytes (byte-order marks and white
// space left out) fails.
void controleer_document(std::string_view naam, std::string_view taal, std::string_view tekst, Startverslag& v);
void controleer_taal(std::string_view taal, Startverslag& v);
void controleer_versies(Startverslag& v);
// The closing line: "GESLAAGD" or "MISLUKT: {n} fout(en)".
void sluit_verslag(Startverslag& v);

// The platform part: makes the main window in the language and lists every
// control that can take the focus by its name.
void controleer_hoofdvenster(std::string_view taal, Startverslag& v);
// Makes a text recognition engine for the interface language, on a thread
// that is ready for it: the language tag it recognises (as the engine chose
// it from ocr_taalvolgorde; empty when that cannot be told), or why there is
// no engine.
Resultaat<std::string> proef_tekstherkenning();
