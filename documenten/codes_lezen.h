#pragma once
// Barcodes and QR codes in a picture as the rest of the program hears them,
// and what a page's codes add to a document being built.

#include <cstdint>
#include <functional>
#include <vector>

#include "codes/codelezer.h"
#include "codes/grijsbeeld.h"
#include "documenten/beeld.h"
#include "documenten/gelezen_code.h"

struct DocumentBouwer;

// Every code in the picture, its text trimmed, without empty texts or texts
// read before. Pictures larger than 2600 pixels are read again at 1600
// pixels when the full size gave nothing. Never fails.
std::vector<GelezenCode> lees_codes(const Beeld& beeld, std::uint64_t pagina);

// The same with another reader of grey pictures in place of the code reader.
using Grijslezer = std::function<std::vector<Codevondst>(const Grijsbeeld&)>;
std::vector<GelezenCode> lees_codes_met(const Beeld& beeld, std::uint64_t pagina, const Grijslezer& lezer);
// The same on a grey picture, read at its own size only (no second reading
// smaller); what grijs_van gives of a colour picture up to 2600 pixels a
// side is read exactly as that picture is.
std::vector<GelezenCode> lees_codes_in_grijs_met(const Grijsbeeld& grijs, std::uint64_t pagina,
                                                 const Grijslezer& lezer);

// A heading, a description and a notice for every code on the page, and
// the code itself in the document's list.
void voeg_codes_van_pagina_toe(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina);
// The two halves of it: the codes read (no document needed, so they may be
// read beside other work on the page), then added to the document.
std::vector<GelezenCode> lees_paginacodes(const Beeld& beeld, std::uint64_t pagina);
void voeg_codes_toe(DocumentBouwer& bouwer, std::vector<GelezenCode> codes, std::uint64_t pagina);
// The same for a page drawn in grey (read at its own size only).
void voeg_codes_van_grijze_pagina_toe(DocumentBouwer& bouwer, const Grijsbeeld& beeld, std::uint64_t pagina);

