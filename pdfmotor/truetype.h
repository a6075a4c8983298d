// TrueType font programs: the table directory, the character maps, glyph
// names from the post table and glyph outlines from glyf/loca, composite
// glyphs (placed by offsets or matched points) included. Every offset is checked against the font's bytes; a glyph
// that cannot be read comes back empty.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

// Limits on what one glyph may cost.
inline constexpr int max_samengesteld_diepte = 8;    // nesting of composite glyphs
inline constexpr size_t max_glyph_punten = 100'000;  // points of one glyph, components included

class TrueType {
 public:
  // nullopt when the bytes hold no usable TrueType program (no glyf/loca, or
  // the tables lie outside the font). With alleen_kaarten, a font without
  // glyf/loca (an OpenType font of compact outlines) is read for its
  // character maps and glyph names.
  static std::optional<TrueType> lees(std::string bytes, bool alleen_kaarten = false);

  uint32_t aantal_glyphs() const { return aantal_; }
  double eenheden() const { return eenheden_; }  // units per em
  bool heeft_cmap(uint16_t platform, uint16_t codering) const;
  // Glyph index for a code through the (platform, encoding) subtable; 0 when absent.
  uint32_t glyph_voor(uint16_t platform, uint16_t codering, uint32_t code) const;
  // Glyph index for a PostScript glyph name through the post table; 0 when absent.
  uint32_t glyph_voor_naam(std::string_view naam) const;
  // The outline of a glyph in font units, y up; quadratic pieces become cubic
  // Béziers. False for a glyph that is missing or damaged (uit is then empty).
  bool omtrek(uint32_t glyph, std::vector<PadDeel>& uit) const;
  // A table's bytes (cut to the font's end); empty when the font has none.
  std::string_view tabel(std::string_view tag) const;
  // A glyph's bytes in glyf; empty for a glyph without outline, a missing or a damaged one.
  std::string_view glyph_bytes(uint32_t glyph) const;
  // A glyph's advance width in font units from hhea/hmtx; 0 when unknown.
  uint32_t voortgang(uint32_t glyph) const;

 private:
  struct Sub {
    uint16_t platform, codering;
    size_t offset;
  };
  std::string d_;
  size_t glyf_ = 0, glyf_lengte_ = 0, loca_ = 0, loca_lengte_ = 0;
  bool lange_loca_ = false;
  uint32_t aantal_ = 0;
  double eenheden_ = 1000;
  std::vector<Sub> subs_;
  std::vector<std::pair<std::string, std::pair<size_t, size_t>>> tabellen_;  // tag, offset and length
  std::unordered_map<std::string, uint32_t> namen_;

  uint32_t u8(size_t p) const { return p < d_.size() ? static_cast<unsigned char>(d_[p]) : 0; }
  uint32_t u16(size_t p) const { return (u8(p) << 8) | u8(p + 1); }
  uint32_t u32(size_t p) const { return (u16(p) << 16) | u16(p + 2); }
  bool glyph_bereik(uint32_t glyph, size_t& begin, size_t& eind) const;
  // ruw receives the glyph's points in their TrueType numbering, for
  // components placed by matching points.
  bool omtrek_in(uint32_t glyph, const Matrix& m, int diepte, size_t& punten, std::vector<PadDeel>& uit,
                 std::vector<std::pair<double, double>>& ruw) const;
  uint32_t zoek_in(size_t sub, uint32_t code) const;
  void lees_post(size_t offset, size_t lengte);
};

}  // namespace pdfmotor
