// Image XObjects decoded into pixels, for drawing and for the picture a
// page object gives: their samples through their colour space, decode
// array, colour key and masks, JPEG and JPEG 2000 pictures through their
// own decoders; and the document's store of the images decoded for
// drawing, so that a picture on many pages is decoded once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pdfmotor/document.h"
#include "pdfmotor/geheugen.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

// A decoded image kept by the document for drawing it again: four bytes a
// pixel (red, green, blue, opacity), or for a picture of few colours one
// byte a pixel that numbers its colour in the palette.
struct Beeldpixels {
  ObjPtr stroom, hulpbronnen;
  std::string_view data;  // the stream's stored bytes when decoded
  int b = 0, h = 0;
  Pixelblok pixels;
  std::vector<std::array<uint8_t, 4>> palet;  // empty: four bytes a pixel
  size_t bytes() const { return pixels.size() + 4 * palet.size(); }
};

// The picture of an image drawing, from the document's store when it was
// decoded before (a stencil mask, painted in the fill colour, is decoded
// each time); nothing when it cannot be decoded.
std::shared_ptr<const Beeldpixels> beeld_voor_tekenen(Document& doc, const Tekening& t);

// An image XObject's pixels as PDFium's FPDFImageObj_GetBitmap gives them
// (BGRA, unscaled); false when the image cannot be decoded.
bool decodeer_beeldobject(Document& doc, const ObjPtr& stroom, BitmapHandvat& uit);

// At the drawing of a page (its dictionary): when it is another page than
// the last, the kept images the last pages drawn did not use are let go.
void wissel_van_pagina(Document& doc, const Obj* pagina);
// When the pictures of a page (its dictionary) are looked over or drawn:
// for another page than the last, its JBIG2 pictures have a whole budget.
void jbig2_budget_voor(Document& doc, const Obj* pagina);

// Reads a kept image's pixels as four bytes each, whichever way they are
// kept; a pixel's place is its number times stap.
struct Pixellezer {
  const uint8_t* bron;
  const std::array<uint8_t, 4>* palet;
  size_t stap;
  explicit Pixellezer(const Beeldpixels& px)
      : bron(px.pixels.data()), palet(px.palet.empty() ? nullptr : px.palet.data()), stap(palet ? 1 : 4) {}
  const uint8_t* operator()(const uint8_t* p) const { return palet ? palet[*p].data() : p; }
  const uint8_t* pixel(size_t i) const { return (*this)(bron + i * stap); }
};

}  // namespace pdfmotor
