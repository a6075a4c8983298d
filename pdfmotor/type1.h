// Type 1 font programs (FontFile): the eexec-encrypted private part, its
// subroutines and charstrings, and glyph outlines from the charstrings
// (seac accents included; hints and flex read and drawn plainly). Every
// count and length is checked; a glyph that cannot be read comes back empty.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

class Type1 {
 public:
  // nullopt when the bytes hold no charstrings. lengte1 is the clear-text
  // part's length from the stream (0: found by the "eexec" keyword).
  static std::optional<Type1> lees(std::string_view bytes, size_t lengte1);

  const Matrix& lettermatrix() const { return matrix_; }
  bool heeft(std::string_view glyph) const { return tekens_.count(std::string(glyph)) != 0; }
  // The outline of a named glyph in glyph space (before the font matrix).
  bool omtrek(std::string_view glyph, std::vector<PadDeel>& uit) const;

 private:
  friend struct Type1Machine;
  Matrix matrix_{0.001, 0, 0, 0.001, 0, 0};
  std::vector<std::string> subrs_;
  std::unordered_map<std::string, std::string> tekens_;  // decrypted charstrings by glyph name
};

}  // namespace pdfmotor
