#pragma once
// Colour and number measures shared by the Word and web-page checks:
// hexadecimal colour texts, the WCAG 2 contrast ratio, and a number with one
// decimal in the interface language's style.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A colour in COLORREF order: red in the lowest byte, then green, then blue.
using Kleur = std::uint32_t;

// "#fff", "ffffff", "##FFF" and the like; none when the text is no colour.
std::optional<Kleur> lees_hexkleur(std::string_view tekst);
// The contrast ratio of two colours, from 1.0 to 21.0, in either order.
double contrastverhouding(Kleur a, Kleur b);
// Exactly one decimal, the nearest tenth (a tie to the even digit); a comma
// as the decimal sign in Dutch, a point in English.
std::string getal_met_komma(double getal);
