// Fonts: simple fonts with their encodings and widths, the fourteen standard
// fonts, composite (Type0) fonts with their CMaps, and Type 3 fonts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfmotor/cmaps.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;
struct Lettervormen;

struct Lettertype {
  ObjPtr dict;  // the font dictionary
  std::string basisnaam;
  bool samengesteld = false;
  bool type3 = false;
  ObjPtr type3_procs, type3_hulpbronnen;     // Type 3: glyph procedures and their resources
  std::array<std::string, 256> glyphnamen{};  // simple fonts: glyph names by code
  // simple fonts
  std::array<double, 256> breedte{};      // in thousandths of text space
  bool eigen_breedtes = false;            // breedte comes from the font's own /Widths
  std::array<std::u32string, 256> uni{};  // from the encoding
  // composite fonts
  std::shared_ptr<const CMap> codering;  // code to CID; nullptr is Identity-H
  // Where a code has no ToUnicode entry: its CID's value in this collection.
  Verzameling verzameling = Verzameling::Onbekend;
  std::map<uint32_t, double> cid_breedte;
  std::vector<std::pair<std::pair<uint32_t, uint32_t>, double>> cid_bereiken;
  double standaard_breedte = 1000;
  // Vertical writing (an Identity-V or other vertical CMap): per CID range
  // the advance down the column (w1, negative is down) and the position
  // vector from the glyph's origin to the pen (vx, vy), in thousandths; the
  // first range that holds a CID counts. Without one, w1 and vy come from
  // DW2 and vx is half the glyph's width.
  bool verticaal = false;
  struct VerticaleMaat {
    uint32_t laag, hoog;
    double w1, vx, vy;
  };
  std::vector<VerticaleMaat> cid_verticaal;
  double standaard_vy = 880, standaard_w1 = -1000;
  std::shared_ptr<CMap> naar_unicode;
  double stijg = 0.8, daal = -0.2;  // in text space units (per 1 of font size)
  double stamv = 0;
  int vlaggen = 0;
  Matrix lettermatrix{0.001, 0, 0, 0.001, 0, 0};
  double spatie_breedte = 250;
  int spatie_code = -1;      // simple fonts: the first code whose glyph name is a space
  int standaard_index = -1;  // one of the fourteen standard fonts
  // The glyph outlines for drawing, read when the font is first drawn.
  std::shared_ptr<Lettervormen> vormen;
  bool vormen_gezocht = false;

  struct Code {
    uint32_t code;
    uint8_t bytes;
    double breedte;  // in thousandths
    std::u32string unicode;
    double w1 = 0, vx = 0, vy = 0;  // vertical writing only, in thousandths
  };
  std::vector<Code> ontleed(std::string_view s) const;
  int gewicht() const;
};

std::shared_ptr<Lettertype> laad_lettertype(Document& doc, const ObjPtr& dict);
std::shared_ptr<Lettertype> standaard_lettertype(std::string_view naam);  // for new text objects
uint32_t glyph_naar_unicode(std::string_view naam);
int standaard_letter_index(std::string_view basisnaam);
const char* standaard_letter_naam(int index);  // PostScript name of one of the fourteen
double standaard_breedte_glyph(int index, std::string_view glyph);
// The glyph name of a code in StandardEncoding, or nullptr.
const char* standaard_codering_glyph(int code);
// WinAnsi byte for a Unicode character, or nullopt.
std::optional<uint8_t> winansi_byte(char32_t c);

}  // namespace pdfmotor
