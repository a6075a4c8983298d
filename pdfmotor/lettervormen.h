// Glyph outlines for drawing text: the font's own embedded program
// (TrueType, Type 1, compact or OpenType), or, for fonts that are not embedded (or whose program we cannot read), a
// metric-compatible substitute from the components folder chosen by the
// font's name and flags.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdfmotor/cff.h"
#include "pdfmotor/document.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/truetype.h"
#include "pdfmotor/type1.h"

namespace pdfmotor {

struct Lettervormen {
  std::shared_ptr<const TrueType> programma;
  std::shared_ptr<const Type1> type1;  // an embedded Type 1 program (glyphs by name)
  std::shared_ptr<const Cff> cff;      // an embedded compact program (bare or inside OpenType)
  std::shared_ptr<const TrueType> reserve;  // a substitute's second font, for the glyphs it lacks
  bool ingebed = false;
  bool via_unicode = false;  // glyphs found through the characters' Unicode values
  std::array<uint32_t, 256> glyph_van_code{};  // simple fonts, when not via_unicode
  std::vector<uint16_t> cid_naar_glyph;       // composite fonts: an explicit CIDToGIDMap
  std::unordered_map<uint64_t, std::vector<PadDeel>> cache;  // by glyph, in text space per unit of size
};

// Where the substitute fonts are: "lettertypen" beside the engine's module.
std::string lettertypen_map();
// For tests that link the engine statically: the folder to use instead.
// Global, as the engine's callers are PDFium's entry points, which carry no
// settings of ours.
void zet_lettertypen_map(std::string map);
// The platform's half: the folder of the module this code is in, joined with "lettertypen".
std::string standaard_lettertypen_map();

// The substitute's file name (without folder) for a font, by name and flags.
std::string vervanger_voor(const Lettertype& l);
// The substitute drawn for a font: for the standard fonts (by their own or
// their Windows names) a TeX Gyre font of compact outlines, "texgyreheros-bold.otf"
// and the like; otherwise vervanger_voor's.
std::string tekenvervanger_voor(const Lettertype& l);
// The Unicode value of a glyph name of the dingbats font ("a1" ... "a206"); 0 for others.
char32_t dingbat_unicode(std::string_view naam);

// Reads what is needed to draw the font's glyphs; nullptr when nothing can
// be drawn (no program and no substitute).
std::shared_ptr<Lettervormen> laad_lettervormen(Document& doc, const Lettertype& l);

// The same, read once per document and font dictionary.
std::shared_ptr<Lettervormen> lettervormen_van(Document& doc, const Lettertype& l);

// The outline of one character in text space for a font size of 1 (y up).
// Returns nullptr for a character without a glyph.
const std::vector<PadDeel>* glyph_omtrek(Lettervormen& v, const Lettertype& l, uint32_t code,
                                         const std::u32string& unicode);

}  // namespace pdfmotor
