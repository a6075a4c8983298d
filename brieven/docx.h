#pragma once
// A plain text written as a minimal Word document (.docx): one paragraph per
// line, the title and language in the document properties, Calibri 12 pt,
// an A4 page. Six parts and nothing else.

#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// The package's bytes: the ZIP archive with its six entries in their fixed
// order, deflated and dated 1980-01-01 00:00:00.
Resultaat<std::string> docx_pakket(std::string_view titel, std::string_view tekst);

// Writes the package to pad, replacing an earlier file only once the new one
// is whole (kern/heel_schrijven.h). Failures carry the system's description or the
// archive writer's text.
Resultaat<void> maak_docx(const fs::path& pad, std::string_view titel, std::string_view tekst);
