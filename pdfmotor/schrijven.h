// Writing: objects as PDF syntax, a whole document as a new file, and the
// content added by new page objects.
#pragma once

#include <string>

#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

std::string schrijf_document(Document& doc);
std::string schrijf_object(const ObjPtr& o);
void genereer_inhoud(PaginaHandvat& p);
ObjPtr beeld_uit_bitmap(Document& doc, const BitmapHandvat& b);

}  // namespace pdfmotor
