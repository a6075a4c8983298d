#pragma once
// The reading window's commands that act on the shown document: its codes,
// saving it as text, PDF or picture, mailing and printing it. Each works on
// a copy of the reading window's state; without a document the saving,
// mailing and printing do nothing, and Ctrl+Q says that there are no codes.
// Windows only; the reading window calls them from its command handler.

#include "kern/dialogen.h"

// Ctrl+Q: choose one of the document's codes, then open its link or copy
// one of its details.
void codes_in_document(Venster eigenaar);

// Ctrl+S and Ctrl+Shift+S.
void bewaar_als_tekst();
void bewaar_als_pdf_of_beeld();
// Ctrl+M.
void mail_document(Venster eigenaar);
// Ctrl+P.
void druk_document_af();
