// The text layer of a page in the shape PDFium gives it: characters in
// content order with generated spaces and line breaks, and their boxes.
#pragma once

#include <string>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct TekstTeken {
  char32_t unicode = 0;
  bool gemaakt = false;  // a generated space or line break
  int bron = -1;         // index into Inhoud::tekens, -1 for generated characters
  Rechthoek doos;        // loose box
  Rechthoek strak;       // char box
};

struct TekstPagina {
  Inhoud inhoud;
  int draaiing = 0;  // the page's /Rotate: the order of the objects on a line is as shown
  double breedte = 0, hoogte = 0;  // the page's size as shown
  std::vector<TekstTeken> tekens;
};

void bouw_tekstpagina(TekstPagina& tp);
std::u16string begrensde_tekst(const TekstPagina& tp, double links, double boven, double rechts, double onder);

}  // namespace pdfmotor
