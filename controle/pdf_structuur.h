#pragma once
// The walk over the structure elements that the PDF engine reports for one
// page: headings, figures with or without a text, tables with or without a
// header cell. The caller holds the engine's lock.

#include <cstdint>
#include <string>
#include <vector>

#include "documenten/pdfium.h"

struct PdfKop {
  std::uint64_t pagina = 0;  // 1-based
  std::uint8_t niveau = 0;   // 1..6 for H1..H6, 0 for a plain H
};

struct Structuurtelling {
  std::vector<PdfKop> koppen;
  std::vector<std::uint64_t> figuren_zonder_tekst;  // a page number per figure without a text
  std::vector<std::uint64_t> tabellen_zonder_kop;   // a page number per table without a header cell
  std::uint64_t figuren = 0;
  std::uint64_t tabellen = 0;
};

// How many elements one page's walk may visit. The engine may hand out the
// same element in many child slots, so a hostile tree is exponential within
// the depth limits; the walk of such a page stops early.
inline constexpr std::uint64_t MAX_ELEMENTBEZOEKEN = 100'000;

// Walks an element and everything below it (depth 0 for the children of the
// page's tree). budget counts down the page's element visits.
void loop_structuur(const PdfiumTabel& tabel, FPDF_STRUCTELEMENT element, std::uint64_t pagina,
                    Structuurtelling& telling, std::uint32_t diepte, std::uint64_t& budget);
// Whether a header cell ("TH") lies at most nine levels below the table.
bool tabel_heeft_kopcel(const PdfiumTabel& tabel, FPDF_STRUCTELEMENT element, std::uint32_t diepte,
                        std::uint64_t& budget);

// An element's type, alternate text or actual text as the check reads it:
// empty below 3 bytes, trailing NUL units dropped, trimmed.
std::string elementtekst(decltype(&::FPDF_StructElement_GetType) functie,
                         FPDF_STRUCTELEMENT element);
