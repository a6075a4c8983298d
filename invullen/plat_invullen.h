#pragma once
// Filling in a document without form fields (a scan, or a PDF whose
// questions are only printed): its places found in a background job become
// the questions of the fill-in window.

#include <optional>
#include <string>
#include <vector>

#include "documenten/document.h"
#include "invullen/formulier_pdf.h"
#include "invullen/gegevens.h"
#include "invullen/plat.h"
#include "kern/venster.h"

// The questions of the places, one per place in the same order, with their
// answers prefilled from My details (a signature question with the marker
// when a signature is stored; check boxes never); the flags say which.
struct PlatteVragen {
  std::vector<Veld> velden;
  std::vector<bool> automatisch;
};
PlatteVragen velden_van_plekken(const std::vector<Plek>& plekken, const MijnGegevens& gegevens,
                                bool handtekening_bestaat);

// The flow (Windows build): searches the places of the document's page
// images, or else of the PDF file, behind a progress dialog, tells what it
// found and opens the fill-in window; an open fill-in window is brought to
// the front instead.
void vul_plat_formulier_in(Venster eigenaar, const Document& document, const std::optional<std::string>& pdf);
