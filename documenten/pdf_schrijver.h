#pragma once
// The program's own PDF writer: one page per image (as a JPEG), an invisible
// text layer from the recognised lines and optional visible text.

#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// One piece of visible text, in pixels of the page image (y from the top,
// at the baseline).
struct ZichtbareTekst {
  std::string tekst;
  float x = 0;
  float y = 0;
  float grootte = 0;
};

// Writes a PDF 1.4 file of the images to pad (written beside it and renamed
// over it, so a failure leaves an earlier file as it was). ocr_regels and
// teksten are per page and may be shorter than beelden.
Resultaat<void> maak_pdf(const fs::path& pad, const std::vector<Beeld>& beelden,
                         const std::vector<std::vector<OcrRegel>>& ocr_regels,
                         const std::vector<std::vector<ZichtbareTekst>>& teksten);
// The same of a document's page images, unpacked one page at a time.
Resultaat<void> maak_pdf(const fs::path& pad, const std::vector<Paginabeeld>& beelden,
                         const std::vector<std::vector<OcrRegel>>& ocr_regels,
                         const std::vector<std::vector<ZichtbareTekst>>& teksten);
// The same file as bytes, written nowhere; pad only gives the title when the
// first page has no line of text.
Resultaat<std::string> pdf_van_beelden(const fs::path& pad, const std::vector<Paginabeeld>& beelden,
                                       const std::vector<std::vector<OcrRegel>>& ocr_regels,
                                       const std::vector<std::vector<ZichtbareTekst>>& teksten);

// The bytes between the parentheses of a PDF string in WinAnsiEncoding
// (Helvetica): escapes for ( ) \, a space for control characters, "?" for
// what the encoding lacks.
std::string naar_winansi(std::string_view tekst);
// Whether naar_winansi keeps every character of the text (no "?").
bool past_in_winansi(std::string_view tekst);

// Text that WinAnsi cannot hold is written with a font shipped in
// "onderdelen/lettertypen", embedded as a subset. The first character of
// the text that none of those fonts can draw; 0 when all can.
char32_t teken_zonder_letter(std::string_view tekst);
// The failure for visible text with such a character ("TekenNietTeSchrijven").
std::string niet_te_schrijven(char32_t teken, std::string_view tekst);

// The process number, for the names of temporary files (platform part).
unsigned long pdf_procesnummer();

struct Document;
// The PDF part of the reading self-test for a document with page images:
// the images through maak_pdf to "{report}.pdf" and read back, then saved as
// "{report}.png". Gives the report lines (CR LF ended); nothing for a
// document without images.
std::string proef_pdf_regels(const Document& document, const fs::path& rapport);
