#pragma once
// The text of a code while it is decoded: pieces of bytes, each in the
// character set that was in force for it, joined into UTF-8 at the end.

#include <optional>
#include <string>
#include <vector>

struct Codetekst {
  struct Stuk {
    std::string bytes;
    int eci = -1;  // -1: the symbology's own default set
  };
  std::vector<Stuk> stukken;
  int eci = -1;  // the set now in force

  void voeg_toe(char c) { voeg_toe(std::string(1, c)); }
  void voeg_toe(const std::string& bytes, int eci_van_stuk);
  void voeg_toe(const std::string& bytes) { voeg_toe(bytes, eci); }

  // UTF-8; the default pieces as UTF-8 when all of them together are valid
  // UTF-8 (standaard_utf8) or always as ISO-8859-1. None when a piece is not
  // valid in its set or the set is unknown.
  std::optional<std::string> als_utf8(bool standaard_raden) const;
};
