#pragma once
// Colours and numbers in a page's inline styles and attributes: one
// declaration of a style attribute, a CSS colour, and the small number
// readers of the web-page rules (independent of the C locale).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controle/html_delen.h"
#include "controle/maten.h"

// The trimmed value of the first declaration of that property (ASCII case
// ignored) in the first "style" attribute.
std::optional<std::string> lees_stijlwaarde(const std::vector<Attribuut>& attributen, std::string_view eigenschap);

// "#rgb", "#rrggbb", rgb()/rgba() with three numbers, or one of a few names.
std::optional<Kleur> lees_csskleur(std::string_view tekst);

// A decimal number: optional sign, digits with an optional point, an
// optional exponent; or inf, infinity, nan in any case. No hexadecimal.
std::optional<double> lees_decimaal(std::string_view tekst);

// An optional "+" or "-" and decimal digits that fit in 32 bits.
std::optional<std::int32_t> lees_geheel_getal(std::string_view tekst);

// The place of an element whose own colours contrast too little; none
// otherwise.
std::optional<std::string> contrastplaats(const HtmlTag& tag);
