/*
 * Gathers bytes into pieces by character set and converts each piece to UTF-8 on its own.
 */
#include "codes/code_tekst.h"

#include "codes/tekenset.h"

void Codetekst::voeg_toe(const std::string& bytes, int eci_van_stuk) {
  if (bytes.empty()) return;
  // Merging keeps a multi-byte character that arrives byte by byte in one piece, where it can be
  // converted.
  if (!stukken.empty() && stukken.back().eci == eci_van_stuk)
    stukken.back().bytes += bytes;
  else
    stukken.push_back({bytes, eci_van_stuk});
}

std::optional<std::string> Codetekst::als_utf8(bool standaard_raden) const {
  std::string standaard;
  for (const auto& s : stukken)
    if (s.eci < 0) standaard += s.bytes;
  const bool als_utf8 = standaard_raden && raad_naar_utf8(standaard) == standaard;
  std::string uit;
  for (const auto& s : stukken) {
    int eci = s.eci < 0 ? (als_utf8 ? ECI_UTF8 : ECI_LATIJN1) : s.eci;
    auto t = eci_naar_utf8(s.bytes, eci);
    if (!t) return std::nullopt;
    uit += *t;
  }
  return uit;
}
