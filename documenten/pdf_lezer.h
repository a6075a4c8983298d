#pragma once
// The PDF reader: the text layer of every page becomes lines, headings and
// paragraphs; pages without text are rendered and recognised like a scan.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/grijsbeeld.h"
#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "documenten/document.h"
#include "documenten/lezen.h"

// One text line as collected from a page's text layer (page coordinates, y up).
struct PdfRegel {
  std::string tekst;
  float grootte = 0;  // average scaled font size of the visible characters
  float vet = 0;      // share of bold visible characters
  float boven = 0;
  float onder = 0;
  float rechts = 0;
};

// The PDF as a Document, or the user's text ("LezenGeenPdfium", "LezenKapot",
// "LezenWachtwoord").
Resultaat<Document> lees_pdf(const fs::path& pad, std::string_view titel, void* context, VoortgangMelder melder);

// The pages of a PDF held in memory (a scanner's document), each rendered at
// dpi (its width points / 72 x dpi pixels, at most PDF_BEELD_MAX_BREEDTE)
// and handed to per_pagina in page order with its index; none for a page
// that cannot be loaded or rendered within the pixel limits. The number of
// pages, or the user's text ("LezenGeenPdfium", "LezenKapot",
// "LezenWachtwoord").
inline constexpr int PDF_BEELD_MAX_BREEDTE = 20'000;
Resultaat<std::size_t> pdf_paginabeelden(std::string bytes, float dpi,
                                         const std::function<void(std::size_t, std::optional<Beeld>)>& per_pagina);

// The code search of the first pages of text: the drawing of the places
// where a code may lie goes to grijs, drawn in grey (a quarter of the
// memory of colour, no conversion), or to kleur where grijs is not given or
// the drawing is too large for it. Without kleur no page is drawn for codes.
struct PdfCodezoeker {
  void (*kleur)(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina) = &voeg_codes_van_pagina_toe;
  void (*grijs)(DocumentBouwer& bouwer, const Grijsbeeld& beeld,
                std::uint64_t pagina) = &voeg_codes_van_grijze_pagina_toe;
};

struct PdfBinding;
// The same over a given binding (for tests that replace entry points) and
// code search.
Resultaat<Document> lees_pdf_met(const PdfBinding& binding, const fs::path& pad, std::string_view titel,
                                 void* context, VoortgangMelder melder, const PdfCodezoeker& codes = {});

// The size above which a line is a heading: 1.18 x the body size, the rounded
// size that carries the most text (12.98 without lines).
float kopdrempel(const std::vector<std::vector<PdfRegel>>& paginas);
// The lines of one page as headings and paragraphs.
void schrijf_pdf_pagina(DocumentBouwer& bouwer, const std::vector<PdfRegel>& regels, float drempel);
