#pragma once
// The accessibility check of a PDF file through the PDF engine's function
// table: form fields in one pass, then pages, metadata and the tagged
// structure in a second, each pass under the engine's lock.

#include <optional>
#include <string>
#include <string_view>

#include "controle/verslag.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

Resultaat<Verslag> controleer_pdf(const fs::path& pad);
// Both passes over a PDF in memory through a given table (for the fuzz
// target); the caller holds the lock.
struct PdfiumTabel;
Resultaat<Verslag> controleer_pdf_bytes(const PdfiumTabel& tabel, const std::string& bytes, std::string naam);

// A title that a program made rather than a person ("Untitled", "Microsoft
// Word - brief.docx", "scan.pdf", the file's own name).
bool is_neptitel(std::string_view titel, std::string_view bestandsnaam);
// The file name without its last extension (the whole name when it has no
// dot, or only a leading one).
std::string_view bestandsstam(std::string_view naam);
