#pragma once
// Writing the answers of a form without form fields where its places are:
// as text objects on a copy of a flat PDF, or as visible texts over the page
// images of a scan (which the PDF writer puts on the pages).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/pdf_schrijver.h"
#include "documenten/pdfium.h"
#include "invullen/handtekening.h"
#include "invullen/plat.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// A place with the user's answer; for a check box any non-empty answer ticks.
struct PlekAntwoord : Plek {
  std::string antwoord;
};

// One visible answer on a page image: the left end of its baseline and its
// size, in pixels of the image, y from the top.
using AntwoordTekst = ZichtbareTekst;

// Where and how large one answer is written; nothing for an unticked box and
// an answer of only white space. A tick is an "X" of 0.95 of the box's
// height, centred; a text sits on the place's bottom at 1.25 of its height
// (at least 6), shrunk to fit its width at 0.52 of the size per character
// but never below 0.45 of the height. Line breaks become spaces. A row of
// boxes (Plek::kam) gets one character in each box from the left, centred
// at 0.75 of the box's height (less in a narrow box), without the answer's
// white space, and without its dashes, slashes and dots when only that
// makes it fit; an answer with more characters than boxes is written along
// the row as a text, so that nothing of it is lost.
std::vector<AntwoordTekst> antwoord_opmaak(const PlekAntwoord& antwoord);

// An answer as it goes onto a PDF page (pixels at 2 per point, y down): laid
// out by antwoord_opmaak, for a place of a photo (Plek::schuin) in the
// place's own length and height, then moved along its baseline: the left end
// of each text's baseline and the direction it runs in (a unit vector; 1, 0
// for a level place).
struct AntwoordOpPagina {
  AntwoordTekst tekst;
  float richting_x = 1;
  float richting_y = 0;
};
std::vector<AntwoordOpPagina> antwoord_langs_plek(const PlekAntwoord& antwoord);

// The answers per page image (index = page), in the order given; answers of
// pages beyond the images are dropped.
std::vector<std::vector<AntwoordTekst>> teken_antwoorden_op_beeld(const std::vector<PlekAntwoord>& antwoorden,
                                                                  std::size_t paginas);

// Writes the answers into a copy of the flat PDF at bron, each along its
// place (antwoord_langs_plek), and puts it at doel (written beside it and
// renamed over it, so a failure leaves doel as it was; the source is never
// changed). Failures: "LezenGeenPdfium", the
// source's read failure, "LezenKapot", "OpslaanMislukt", the write failure.
Resultaat<void> schrijf_plat_formulier(const fs::path& bron, const std::vector<PlekAntwoord>& antwoorden,
                                       const fs::path& doel);
// The filled-in copy as bytes; the caller holds pdfium_slot().
Resultaat<std::string> plat_formulier_met_antwoorden(const PdfiumTabel& tabel, std::string bron,
                                                     const std::vector<PlekAntwoord>& antwoorden);

// The height in points of every page of a PDF in memory (0 for a page that
// does not load); the caller holds pdfium_slot().
std::vector<float> pagina_hoogtes(const PdfiumTabel& tabel, const std::string& pdf);

// A place of a flat PDF page (pixels at 2 per point, y down) as a signature
// place in points of a page hp points high.
HandtekeningPlek handtekening_plek_van(const Plek& plek, float hp);

// Draws the signature into a page image at the place (pixels of the image,
// y down), sized as on a PDF page the image fills 595 points wide, blended
// by its transparency; pixels outside the image are left out.
void teken_handtekening_in_beeld(Beeld& pagina, const Plek& plek, const Beeld& handtekening);
