#pragma once
// The finder of answer places on forms without form fields: from the
// recognised lines of a page and its grey image, the places where the user
// is meant to write (after dots or a colon, above a drawn line, in a check
// box, in a row of boxes). The page here puts together what its finders
// give: the text (antwoordplekken_tekst.h), drawn lines and leader dots
// (antwoordplekken_lijnen.h), drawn check boxes (antwoordplekken_vakjes.h)
// and rows of boxes (antwoordplekken_kammen.h).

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
std::vector<Plek> zoek_plekken_op_pagina(std::size_t pagina, const Grijsbeeld& beeld,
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
Beeld uitsnede(const Grijsbeeld& beeld, std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1,
               std::size_t rand);

// Recognition reads an empty square together with the option after it and
// may then misread the option's first letter ("Ta" or "da" for "Ja"): the
// option of every check box whose word began at the box is read again from
// the page without the box, and the text read then replaces the option's
// first word when it is a word (letters, with a hyphen or an apostrophe
// inside), with the row's capital as the finder takes it. Places, lines and
// page in the same pixels.
void lees_opties_na_vakjes_opnieuw(std::vector<Plek>& plekken, const Grijsbeeld& beeld,
                                   std::span<const OcrRegel> regels, const HerkenBeeld& herken);

// A label without its leaders and trailing colons: "Naam: ....." is "Naam".
std::string schoon_pleklabel(std::string_view tekst);

// "Tekst" or "Vinkje".
std::string_view plek_soort_naam(PlekSoort soort);

// Puts places in reading order: by bottom into rows (a place joins a row
// while its bottom lies within 0.6 h of the row's first), rows top to
// bottom, left to right within a row, equal places in the order given.
void orden_plekken(std::vector<Plek>& plekken, float h);
