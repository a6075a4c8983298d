#pragma once
// Saving a filled-in form: the background job that writes the answers (and
// the signature) into a new file, and the fill-in window's Save command with
// its follow-ups.

#include <vector>

#include "invullen/formulier_pdf.h"
#include "invullen/handtekening.h"
#include "invullen/invulvenster.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// What the save job works on: copies, so that the window is not shared.
struct OpslagOpdracht {
  std::vector<Veld> velden;
  fs::path doel;
  InvulBron bron;
};

// Answers equal to the signature marker are written empty; where one stood
// the stored signature is put, when there is one. The result is built whole
// and only then takes the target's place, so a failure leaves the target as
// it was. Runs on a worker thread.
Resultaat<void> werk_formulier_opslaan(const OpslagOpdracht& opdracht);

// The places of the signature: every field whose answer is the marker, its
// first widget and its rectangle.
std::vector<HandtekeningPlek> handtekening_plekken(const std::vector<Veld>& velden);

// The Save command of the open fill-in window (Ctrl+S).
void bewaar_ingevuld();
