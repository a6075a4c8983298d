#pragma once
// The place finder of forms without form fields: from the recognised lines of
// a page and its grey image, the places where the user is meant to write
// (after dots or a colon, above a drawn line, in a check box).

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "invullen/plat.h"

// The places of one page, in reading order: rows from top to bottom, left to
// right within a row. Never fails; coordinates of any value are tolerated.
std::vector<Plek> zoek_plekken_op_pagina(std::size_t pagina, const GrijsPagina& beeld,
                                         std::span<const OcrRegel> regels);

// Recognises a small picture (the lines of its text), none when it cannot.
using HerkenBeeld = std::function<std::optional<std::vector<OcrRegel>>(const Beeld&)>;

// The median line height, at least 4; a height that is no number counts as 0.
// No lines: 4.
float regelhoogte(std::span<const OcrRegel> regels);

// The part of the grey page from x0 to x1 and y0 to y1 (clamped to it) as a
// picture for recognition, with a white border of `rand` pixels all round;
// an empty picture when nothing of the page lies there or it would be too
// large.
Beeld uitsnede(const GrijsPagina& beeld, std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1,
               std::size_t rand);

// Recognition reads an empty square together with the option after it and
// may then misread the option's first letter ("Ta" or "da" for "Ja"): the
// option of every check box whose word began at the box is read again from
// the page without the box, and the text read then replaces the option's
// first word when it is a word (letters, with a hyphen or an apostrophe
// inside), with the row's capital as the finder takes it. Places, lines and
// page in the same pixels.
void lees_opties_na_vakjes_opnieuw(std::vector<Plek>& plekken, const GrijsPagina& beeld,
                                   std::span<const OcrRegel> regels, const HerkenBeeld& herken);

// A label without its leaders and trailing colons: "Naam: ....." is "Naam".
std::string schoon_pleklabel(std::string_view tekst);

// "Tekst" or "Vinkje".
std::string_view plek_soort_naam(PlekSoort soort);

// The scans of the grey image, appending to the page's places; h is the
// page's median line height. zoek_kammen finds rows of four or more boxes
// of one size on one baseline with no option between them (a postcode, a
// date): one text place each, whose answer goes one character in a box
// (Plek::kam), labelled by the words on its left or the line above.
void zoek_kammen(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken);
void zoek_lijnplekken(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                      std::vector<Plek>& plekken);
void zoek_vakjes(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken);

// Rows y .. y + s - 1 in which column c or c + 1 is dark; rows past the
// bottom are not dark, a column past the right edge gives 0.
std::size_t tel_donkere_rijen(const GrijsPagina& beeld, std::size_t c, std::size_t y, std::size_t s);

// Puts places in reading order: by bottom into rows (a place joins a row
// while its bottom lies within 0.6 h of the row's first), rows top to
// bottom, left to right within a row, equal places in the order given.
void orden_plekken(std::vector<Plek>& plekken, float h);
