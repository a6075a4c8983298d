// Compact font programs (CFF, as in FontFile3 /Type1C and /CIDFontType0C and
// inside OpenType fonts): the INDEX and DICT structures, the charset and the
// built-in encoding, CID-keyed fonts with FDArray and FDSelect, and glyph
// outlines from Type 2 charstrings with local and global subroutines (hints
// are counted for their mask bytes and otherwise ignored). Every offset and
// count is checked against the bytes; a glyph that cannot be read comes back
// empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

class Cff {
 public:
  // nullopt when the bytes hold no usable CFF font (no glyphs, or the
  // structures lie outside the bytes).
  static std::optional<Cff> lees(std::string bytes);

  uint32_t aantal_glyphs() const { return static_cast<uint32_t>(tekens_.size()); }
  bool cid_sleutel() const { return cid_; }  // CID-keyed: the charset holds CIDs
  const Matrix& lettermatrix() const { return matrix_; }
  // Glyph index by name (through the charset's strings); 0 when absent.
  uint32_t glyph_voor_naam(std::string_view naam) const;
  // Glyph index of a CID in a CID-keyed font; 0 when absent.
  uint32_t glyph_voor_cid(uint32_t cid) const;
  // Glyph index for a one-byte code through the font's own encoding; 0 when absent.
  uint32_t glyph_voor_code(uint32_t code) const { return code < 256 ? codering_[code] : 0; }
  bool heeft_eigen_codering() const { return eigen_codering_; }
  // The outline of a glyph in glyph space (before the font matrix), y up.
  // False for a glyph that is missing or damaged (uit is then empty).
  bool omtrek(uint32_t glyph, std::vector<PadDeel>& uit) const;

 private:
  friend struct Type2Machine;
  struct Stuk {
    uint32_t begin = 0, eind = 0;
  };
  struct Deelfont {
    std::vector<Stuk> subrs;
    Matrix matrix{0.001, 0, 0, 0.001, 0, 0};
    bool eigen_matrix = false;
  };
  std::string d_;
  bool cid_ = false;
  bool eigen_codering_ = false;
  Matrix matrix_{0.001, 0, 0, 0.001, 0, 0};
  std::vector<Stuk> tekens_;                 // charstrings by glyph
  std::vector<Stuk> globaal_;                // global subroutines
  std::vector<Deelfont> delen_;              // one for a plain font; the FDArray of a CID-keyed one
  std::vector<uint8_t> deel_van_glyph_;      // FDSelect (empty: all glyphs in part 0)
  std::vector<uint16_t> charset_;            // SID (or CID) by glyph
  std::unordered_map<std::string, uint32_t> namen_;  // glyph by name (plain fonts)
  std::unordered_map<uint32_t, uint32_t> cids_;      // glyph by CID (CID-keyed fonts)
  std::vector<Stuk> eigen_strings_;
  std::array<uint32_t, 256> codering_{};

  std::string_view string_van(uint32_t sid) const;
};

// The 'CFF ' table of an OpenType font, if the bytes are one and have it.
std::optional<std::string> opentype_cff(std::string_view bytes);

}  // namespace pdfmotor
