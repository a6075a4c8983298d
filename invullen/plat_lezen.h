#pragma once
// The places to fill in of a document without form fields: in a PDF's pages
// (the characters of its text layer as lines, the page drawn in grey at 2
// pixels per point) or in page images with their recognised lines.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"
#include "documenten/pdfium.h"
#include "invullen/plat.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// One character of a PDF text page, its box in page-image pixels (2 per
// point, y downwards).
struct PdfTeken {
  std::uint32_t teken = 0x20;  // a code that is no scalar value is a space
  float links = 0;
  float rechts = 0;
  float boven = 0;
  float onder = 0;
};

// Turns the characters of one text line into a recognised line appended to
// regels (none when no character is visible); the characters are emptied.
// Words split at white space, at gaps wider than 0.6 of the line's height
// and before a check-box character.
void pdf_tekens_naar_regels(std::vector<OcrRegel>& regels, std::vector<PdfTeken>& tekens);

// The places of every page of a PDF, page after page. Failures: the text of
// "LezenGeenPdfium", the system's text for a file that cannot be read, or
// "LezenKapot".
Resultaat<std::vector<Plek>> zoek_plekken_in_pdf(const fs::path& pad);
// The same over a PDF in memory; the caller holds pdfium_slot().
Resultaat<std::vector<Plek>> zoek_plekken_in_pdf_uit(const PdfiumTabel& tabel, std::string bytes);

// The places of page images with their recognised lines (index = page); a
// page without a list of lines has no places. Never fails.
std::vector<Plek> zoek_plekken_in_beelden(std::span<const Beeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels);
// The same over a document's page images, unpacked one page at a time.
std::vector<Plek> zoek_plekken_in_beelden(std::span<const Paginabeeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels);

// The grey image of a page image: (29 blue + 150 green + 77 red) >> 8.
GrijsPagina grijs_van_beeld(const Beeld& beeld);

// The size of a page's image at 2 pixels per point: the fraction dropped,
// NaN and negative 0, too large the largest int.
int beeldmaat_van_punten(float punten);

// The search job of the flat-form flow: the page images with their lines
// when the form is a scan, else the PDF file, else nothing.
Resultaat<std::vector<Plek>> werk_invulplekken(const std::vector<Paginabeeld>& beelden,
                                               const std::vector<std::vector<OcrRegel>>& regels,
                                               const std::optional<std::string>& bestand, bool is_scan);
