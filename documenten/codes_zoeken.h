#pragma once
// The barcode and QR-code search on page images. The code reader plugs in
// here; until it does, pages are not searched.

#include <cstdint>

#include "documenten/beeld.h"
#include "documenten/grijsbeeld.h"

struct DocumentBouwer;

using CodeZoeker = void (*)(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina);
// The same search on a page drawn in grey.
using GrijzeCodeZoeker = void (*)(DocumentBouwer& bouwer, const Grijsbeeld& beeld, std::uint64_t pagina);

// Global, as it inverts a layering need: the code reader (camera/) sits above
// the document readers that search the pages; start-up plugs it in.
void zet_codezoeker(CodeZoeker zoeker);
void zet_grijze_codezoeker(GrijzeCodeZoeker zoeker);
// Whether a code reader is plugged in: without one, rendering pages only to
// search them is wasted work.
bool codezoeker_aanwezig();
// Appends a heading, a description and a notice for every code found on the
// page, and the codes themselves; adds nothing when none is found.
void zoek_codes_op_pagina(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina);
// Whether the reader takes pages drawn in grey; they cost a quarter of the
// memory of a colour drawing and need no conversion.
bool grijze_codezoeker_aanwezig();
// The same as zoek_codes_op_pagina for a page drawn in grey (the grey of a
// colour drawing being (299 red + 587 green + 114 blue) / 1000).
void zoek_codes_in_grijs(DocumentBouwer& bouwer, const Grijsbeeld& beeld, std::uint64_t pagina);
