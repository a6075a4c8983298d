#pragma once
// Saving a filled-in form: the background job that writes the answers (and
// the signature) into a new file, and the fill-in window's Save command with
// its follow-ups.

#include <vector>

#include "invullen/formulier_pdf.h"
#include "invullen/handtekening.h"
#include "invullen/invulvenster.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// What the save job works on: copies, so that the window is not shared.
struct OpslagOpdracht {
  std::vector<Veld> velden;
  fs::path doel;
  InvulBron bron;
};

// The filled-in copy as bytes, written nowhere yet. Answers equal to the
// signature marker are written empty; where one stood the stored signature
// is put, when there is one. A page of the form that cannot be opened is a
// failure ("PaginaNietGeladen"), never an answer left out unseen. Runs on a
// worker thread.
Resultaat<std::string> ingevuld_formulier(const OpslagOpdracht& opdracht);
// The same, written whole to the target and only then taking its place, so
// a failure leaves the target as it was.
Resultaat<void> werk_formulier_opslaan(const OpslagOpdracht& opdracht);

// The body of the Save command's job: ingevuld_formulier. The Save command
// writes its bytes itself once the job is done, so that after Cancel
// nothing reaches the target. A window test puts in a job that waits for
// Cancel (the command is reached only through the window); null puts the
// real one back. Returns the one it replaced.
using Opslaanwerk = Resultaat<std::string> (*)(const OpslagOpdracht& opdracht, Voortgang& voortgang);
Opslaanwerk zet_opslaanwerk(Opslaanwerk werk);
Resultaat<std::string> voer_opslaanwerk_uit(const OpslagOpdracht& opdracht, Voortgang& voortgang);

// The places of the signature: every field whose answer is the marker, its
// first widget and its rectangle.
std::vector<HandtekeningPlek> handtekening_plekken(const std::vector<Veld>& velden);

// The Save command of the open fill-in window (Ctrl+S).
void bewaar_ingevuld();
