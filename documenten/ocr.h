#pragma once
// Text recognition of page images: the records in which recognised text
// travels, and the page recognition that documents made from page images go
// through (replaceable, for tests).

#include <cstdint>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/scaninhoud.h"

struct DocumentBouwer;

// One recognised word; its vertical extent is that of its line.
struct OcrWoord {
  std::string tekst;
  float x = 0;        // left edge, pixels of the page image
  float breedte = 0;  // width
};

// One recognised line; the box is in pixels of the page image, y downwards.
struct OcrRegel {
  std::string tekst;
  std::vector<OcrWoord> woorden;
  float y = 0;
  float hoogte = 1;
  float x = 0;
  float breedte = 1;
};

// Recognises one page and appends its text, notices, image and lines to the
// builder; every failure ends up as text on the page.
using PaginaHerkenner = void (*)(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina,
                                 ScanInhoud inhoud);

// Replaces the page recognition (nullptr puts back the real one). Global, as
// the tests that need it reach it through open_document and the fill-in
// window, floors above the readers.
void zet_paginaherkenner(PaginaHerkenner herkenner);
// The page recognition in use.
void herken_pagina(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud);
