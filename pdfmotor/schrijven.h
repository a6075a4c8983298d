// Writing: objects as PDF syntax, a whole document as a new file, and the
// content added by new page objects.
#pragma once

#include <string>

#include "pdfmotor/deelletter.h"
#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

std::string schrijf_document(Document& doc);
std::string schrijf_object(const ObjPtr& o);
void genereer_inhoud(PaginaHandvat& p);
ObjPtr beeld_uit_bitmap(Document& doc, const BitmapHandvat& b);
// The composite font of an embedded subset (Type0 with its descendant,
// descriptor, font file and ToUnicode map) as new objects of the document.
ObjPtr type0_letter(Document& doc, const IngebedLetter& letter);

}  // namespace pdfmotor
