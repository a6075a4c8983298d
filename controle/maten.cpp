/*
 * Turns colour texts into numbers, rates two colours against each other and prints a number with
 * one decimal. lees_hexkleur packs a text into a Kleur, and contrastverhouding takes two of those
 * apart again, channel by channel, through helderheid and kanaal. Nothing is kept between calls;
 * only getal_met_komma depends on a setting, the interface language.
 */
#include "controle/maten.h"

#include <charconv>
#include <cmath>

#include "kern/teksten.h"
#include "kern/utf8.h"

std::optional<Kleur> lees_hexkleur(std::string_view tekst) {
  std::string_view t = utf8::knip(tekst);
  while (!t.empty() && t.front() == '#') t.remove_prefix(1);
  std::string hex;
  // The short form doubles each character: "f0a" becomes "ff00aa".
  if (t.size() == 3) {
    // Character by character: a letter of several bytes is doubled whole.
    std::size_t pos = 0;
    while (pos < t.size()) {
      std::size_t begin = pos;
      utf8::volgende(t, pos);
      hex.append(t.substr(begin, pos - begin));
      hex.append(t.substr(begin, pos - begin));
    }
  } else {
    hex = t;
  }
  // Counted in bytes after the doubling, so the empty text and an eight-digit form with alpha both
  // end here.
  if (hex.size() != 6) return std::nullopt;
  std::string_view cijfers = hex;
  if (cijfers.front() == '+') cijfers.remove_prefix(1);
  std::uint32_t waarde = 0;
  for (char c : cijfers) {
    std::uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else return std::nullopt;
    waarde = waarde * 16 + d;
  }
  // The text has red first and the result has red lowest: "#FF8000" gives 255, 128 and 0, packed
  // as 0x0080FF.
  const std::uint32_t rood = (waarde >> 16) & 0xFF, groen = (waarde >> 8) & 0xFF, blauw = waarde & 0xFF;
  return rood | (groen << 8) | (blauw << 16);
}

namespace {

double kanaal(std::uint32_t byte) {
  const double c = static_cast<double>(byte) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double helderheid(Kleur k) {
  return 0.2126 * kanaal(k & 0xFF) + 0.7152 * kanaal((k >> 8) & 0xFF) + 0.0722 * kanaal((k >> 16) & 0xFF);
}

}  // namespace

double contrastverhouding(Kleur a, Kleur b) {
  const double la = helderheid(a), lb = helderheid(b);
  // The 0.05 keeps the divisor above zero; black and white give 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string getal_met_komma(double getal) {
  // std::to_chars rounds the exact value of the double; printf in the
  // Windows runtime does not.
  char buffer[400];
  // The largest double has 309 digits before the point, so sign, point and decimal fit in the
  // buffer too.
  auto [eind, fout] = std::to_chars(buffer, buffer + sizeof buffer, getal, std::chars_format::fixed, 1);
  if (fout != std::errc{}) return {};
  std::string tekst(buffer, eind);
  if (!taal_engels())
    for (char& c : tekst)
      if (c == '.') c = ',';
  return tekst;
}
