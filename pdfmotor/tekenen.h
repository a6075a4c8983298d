// Rendering a page into a 32-bit BGRA bitmap (or a grey one): its content
// drawings, then its annotations. The canvas is doek.h; paths and strokes
// paden.h; small glyphs glyphbeelden.h; images beelden.h; shadings,
// patterns, groups and soft masks verven.h; annotations annotaties.h.
#pragma once

#include <optional>
#include <vector>

#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"

namespace pdfmotor {

struct Doek;

// Page space to the pixels of a page drawn at (start_x, start_y) in size_x by
// size_y, turned by draai quarter turns beside the page's own; absent for a
// page without area.
std::optional<Matrix> pagina_naar_apparaat(const PaginaInfo& p, int start_x, int start_y, int size_x, int size_y,
                                           int draai);
void teken_pagina(BitmapHandvat& bm, Document& doc, const PaginaInfo& p, int start_x, int start_y, int size_x,
                  int size_y, int draai, int vlaggen, bool alleen_formulieren);

// Content drawings onto the canvas through naar_apparaat (page space to
// device pixels), each within its clip and soft mask; patroon_diepte counts
// the pattern cells and soft masks around them (which draw their contents
// through this too).
void teken_inhoud(Doek& basis, Document& doc, const std::vector<Tekening>& tekeningen, const Matrix& naar_apparaat,
                  int patroon_diepte = 0);

}  // namespace pdfmotor
