// Text in letters that WinAnsi cannot hold, written with a shipped TrueType
// font embedded as a subset: a composite font (Type0, CIDFontType2,
// Identity-H, CIDs equal to the subset's glyph numbers) with its widths and
// a ToUnicode map, so that the text reads back exactly as it was given.
// Apart from the engine's objects: the program's own PDF writer uses it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdfmotor/truetype.h"

namespace pdfmotor {

// In the list of glyphs asked of a subset: an empty glyph (no outline) in
// that place, for a character the font lacks whose text must still read back.
inline constexpr uint32_t lege_glyph = 0xFFFFFFFF;
// Glyphs in one subset at most (glyph numbers are 16 bits).
inline constexpr size_t max_deelglyphs = 65535;

struct Deelprogramma {
  std::string bytes;                // a TrueType file of glyf, loca, head, hhea, hmtx, maxp (+ hinting tables)
  std::vector<uint32_t> breedtes;   // advance per glyph of the subset, in font units
};

// A subset of the font: glyph i of the subset is gevraagd[i] of the font
// (lege_glyph gives an empty glyph of lege_breedte); the components of
// composite glyphs follow, renumbered. Glyph 0 should be asked first.
// nullopt when the font's tables cannot make a subset (missing head, hhea,
// maxp, or too many glyphs).
std::optional<Deelprogramma> maak_deelprogramma(const TrueType& font, const std::vector<uint32_t>& gevraagd,
                                                uint32_t lege_breedte);

// A shipped font the writer may embed.
struct Letterbron {
  std::string naam;  // PostScript name, such as "LiberationSans"
  std::shared_ptr<const TrueType> programma;
};

// The shipped fonts for text, in order of preference by script: Liberation
// Sans (Latin, Greek, Cyrillic), then DejaVu Sans (Arabic, Hebrew and signs
// among others), then Droid Sans Fallback (Chinese and Japanese). Read once
// per folder; fonts whose file is missing or unreadable are left out.
std::vector<Letterbron> tekst_letterbronnen(const std::string& map);
// The same with a given family first: "LiberationSerif-Regular.ttf" and the like.
std::vector<Letterbron> tekst_letterbronnen(const std::string& map, const std::string& eerste_bestand);

// The glyph of a character in the font; 0 when it has none.
uint32_t glyph_van(const TrueType& font, char32_t c);
// Characters that are drawn as nothing and need no glyph (spaces and
// control characters are written as spaces).
bool vraagt_geen_glyph(char32_t c);
// The index of the first source that has a glyph for every character of
// the text; -1 when none has them all.
int bron_voor(const std::vector<Letterbron>& bronnen, std::u32string_view tekst);
// The first character of the text that no source can draw; 0 when all can.
char32_t eerste_zonder_glyph(const std::vector<Letterbron>& bronnen, std::u32string_view tekst);

// A part of a text written with one source.
struct Letterloop {
  int bron = 0;  // index in the sources
  std::u32string tekst;
  bool operator==(const Letterloop&) const = default;
};
// The text in runs of one source each, in reading order: the whole text with
// bron_voor's source when one has every character; otherwise each character
// with the first source that has it (a character no source has with the
// first source, where it reads back without being drawn), and characters
// that need no glyph with the run they stand in. Empty for an empty text or
// no sources.
std::vector<Letterloop> letterlopen(const std::vector<Letterbron>& bronnen, std::u32string_view tekst);

// One font embedded for a set of characters.
struct IngebedLetter {
  std::string basisnaam;     // with the subset's tag, such as "QRVABC+LiberationSans"
  std::string programma;     // the subset's TrueType file
  std::string breedtes;      // the /W array, "[1 [556 ...]]"
  std::string naar_unicode;  // the ToUnicode CMap
  int bbox[4] = {0, 0, 1000, 1000};
  int ascent = 800, descent = -200, cap_hoogte = 700;
  std::unordered_map<char32_t, uint16_t> cid;  // per character
};

// The font for the characters of tekens (duplicates allowed); a character
// the font lacks gets an empty glyph with its ToUnicode entry. Control
// characters are written as spaces. nullopt when no subset can be made.
std::optional<IngebedLetter> bed_letter_in(const Letterbron& bron, std::u32string_view tekens);

// Hebrew and Arabic written right to left: the characters in the order they
// stand on the page from left to right (the order readers of PDF text
// expect, who turn such runs back). Runs of right-to-left letters are
// reversed, spaces and signs between two of them included; digits and
// other letters keep their order; a text whose first letter is one of
// them is right to left as a whole. Letters are joined before this, by
// `verbonden`.
std::u32string visuele_volgorde(std::u32string_view tekst);

// Arabic letters joined as they are written: each in its isolated, final,
// initial or medial presentation form by its neighbours (marks between
// them left out of account), lam and alef as one ligature. A form for
// which heeft is false stays the plain letter. In reading order.
std::u32string verbonden(std::u32string_view tekst, const std::function<bool(char32_t)>& heeft);
// The text as the font writes it on the page, left to right: joined where
// the font has the forms, then in visual order.
std::u32string op_de_pagina(const IngebedLetter& letter, std::u32string_view tekst);

// The text as the font's two-byte codes (control characters as spaces;
// characters not given to bed_letter_in as CID 0).
std::string cid_codes(const IngebedLetter& letter, std::u32string_view tekst);
// The same as a PDF hex string "<...>".
std::string cid_hex(const IngebedLetter& letter, std::u32string_view tekst);

// The five objects of the font as PDF syntax, numbered from eerste: the
// Type0 font (eerste), its CIDFontType2 descendant, the descriptor, the
// font file and the ToUnicode stream (both uncompressed).
std::vector<std::string> type0_objecten(const IngebedLetter& letter, uint32_t eerste);

}  // namespace pdfmotor
