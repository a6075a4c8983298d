#pragma once
// Unicode character properties and case mapping, from tables generated out of
// Debian's unicode-data (kern/maak_unicode.py). The only place the program
// looks up such properties.

#include <string>
#include <string_view>

namespace unicode {

enum class Categorie : unsigned char {
  Lu, Ll, Lt, Lm, Lo, Mn, Mc, Me, Nd, Nl, No,
  Pc, Pd, Ps, Pe, Pi, Pf, Po, Sm, Sc, Sk, So,
  Zs, Zl, Zp, Cc, Cf, Cs, Co, Cn
};

// The bidirectional class (UAX #9), in the order of its abbreviations.
enum class BidiKlasse : unsigned char {
  L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON,
  LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI
};

Categorie categorie(char32_t c);
BidiKlasse bidi_klasse(char32_t c);
// The mirrored form of a character in right-to-left text ("(" for ")"), or
// the character itself.
char32_t spiegelbeeld(char32_t c);
bool is_witruimte(char32_t c);    // White_Space
bool is_alfabetisch(char32_t c);  // Alphabetic
bool is_kleine_letter(char32_t c);  // Lowercase
bool is_hoofdletter(char32_t c);    // Uppercase
bool is_letter(char32_t c);       // general category L*
bool is_cijfer(char32_t c);       // general category Nd
bool is_getal(char32_t c);        // general category N*
bool is_leesteken(char32_t c);    // general category P*
bool is_alfanumeriek(char32_t c); // Alphabetic or N*

// A ligature or presentation form written out as the characters it stands
// for ("fi" for U+FB01, the plain Arabic letter for its final form, a space
// for the ideographic space); empty for every other character.
std::u32string_view uitgeschreven(char32_t c);

// Simple one-to-one mappings (the character itself when it has none).
char32_t naar_klein(char32_t c);
char32_t naar_groot(char32_t c);

// Full lower-casing of UTF-8 text: multi-character mappings and the final
// sigma rule included. Invalid bytes become U+FFFD.
std::string kleine_letters(std::string_view utf8);
// Simple upper-casing of UTF-8 text.
std::string hoofdletters(std::string_view utf8);

}  // namespace unicode
