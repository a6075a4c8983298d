/*
 * Reads colours and numbers from attribute texts and judges an element's own contrast with them.
 * contrastplaats fetches two declarations with lees_stijlwaarde, turns them into colours with
 * lees_csskleur and compares them. The readers answer with none for a text they cannot read, and
 * contrastplaats then reports nothing. lees_decimaal also reads the channels of rgb(). No function
 * keeps state between calls.
 */
#include "controle/web_kleur.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

bool is_cijfer(char c) { return c >= '0' && c <= '9'; }

struct Kleurnaam {
  std::string_view naam;
  std::uint32_t rood, groen, blauw;
};

// Compared with text already in lower case, so a name added here must be lower case too.
constexpr std::array<Kleurnaam, 13> KLEURNAMEN{{
    {"red", 255, 0, 0},         {"gray", 128, 128, 128},     {"grey", 128, 128, 128},
    {"blue", 0, 0, 255},        {"navy", 0, 0, 128},         {"white", 255, 255, 255},
    {"black", 0, 0, 0},         {"green", 0, 128, 0},        {"silver", 192, 192, 192},
    {"yellow", 255, 255, 0},    {"orange", 255, 165, 0},     {"lightgray", 211, 211, 211},
    {"lightgrey", 211, 211, 211},
}};

Kleur maak_kleur(std::uint32_t rood, std::uint32_t groen, std::uint32_t blauw) {
  return rood | (groen << 8) | (blauw << 16);
}

// 0 to 255, fraction dropped; NaN is 0.
std::uint32_t kleurdeel(double d) {
  // The negated test also catches NaN, for which every comparison is false; casting NaN to an
  // integer would be undefined.
  if (!(d > 0)) return 0;
  if (d >= 255) return 255;
  return static_cast<std::uint32_t>(d);
}

}  // namespace

std::optional<double> lees_decimaal(std::string_view tekst) {
  std::string_view t = tekst;
  bool negatief = false;
  // The sign is taken off here and put back at the end, because std::from_chars accepts no "+".
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negatief = t[0] == '-';
    t.remove_prefix(1);
  }
  const std::string klein = utf8::ascii_klein(t);
  if (klein == "inf" || klein == "infinity")
    return negatief ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  if (klein == "nan") return std::numeric_limits<double>::quiet_NaN();
  std::size_t i = 0, cijfers = 0;
  bool niet_nul = false;
  while (i < t.size() && is_cijfer(t[i])) niet_nul |= t[i++] != '0', ++cijfers;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_cijfer(t[i])) niet_nul |= t[i++] != '0', ++cijfers;
  }
  // At least one digit on either side of the point: "5." and ".5" pass, "." and "+" do not.
  if (cijfers == 0) return std::nullopt;
  const std::size_t mantisse_eind = i;
  bool exponent_negatief = false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponent_negatief = t[i++] == '-';
    const std::size_t begin = i;
    while (i < t.size() && is_cijfer(t[i])) ++i;
    // An "e" needs digits after it, so "1e" and "1e+" are no numbers.
    if (i == begin) return std::nullopt;
  }
  // The whole text must be used up; std::from_chars alone would accept "12px" as 12.
  if (i != t.size()) return std::nullopt;
  double waarde = 0;
  const auto [p, fout] = std::from_chars(t.data(), t.data() + t.size(), waarde, std::chars_format::general);
  (void)p;
  (void)mantisse_eind;
  // std::from_chars leaves the value untouched here, so it is chosen by hand: "1e999" becomes
  // infinity and "1e-999" the smallest positive double, which still tests as above zero.
  if (fout == std::errc::result_out_of_range) {
    if (!niet_nul) waarde = 0;
    else if (exponent_negatief) waarde = std::numeric_limits<double>::denorm_min();
    else waarde = std::numeric_limits<double>::infinity();
  } else if (fout != std::errc()) {
    return std::nullopt;
  }
  return negatief ? -waarde : waarde;
}

std::optional<std::int32_t> lees_geheel_getal(std::string_view tekst) {
  bool negatief = false;
  if (!tekst.empty() && (tekst[0] == '+' || tekst[0] == '-')) {
    negatief = tekst[0] == '-';
    tekst.remove_prefix(1);
  }
  if (tekst.empty()) return std::nullopt;
  std::int64_t waarde = 0;
  for (char c : tekst) {
    if (!is_cijfer(c)) return std::nullopt;
    waarde = waarde * 10 + (c - '0');
    // The bound is one above the largest positive value, so that "-2147483648" passes; it also
    // keeps the 64-bit sum from overflowing on long texts.
    if (waarde > 2147483648LL) return std::nullopt;
  }
  if (negatief) waarde = -waarde;
  // Without a minus sign 2147483648 got through the loop and is refused here.
  if (waarde > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(waarde);
}

std::optional<std::string> lees_stijlwaarde(const std::vector<Attribuut>& attributen, std::string_view eigenschap) {
  const std::string* stijl = eerste_attribuut(attributen, "style");
  if (!stijl) return std::nullopt;
  const std::string gezocht = utf8::ascii_klein(eigenschap);
  std::string_view rest = *stijl;
  // Takes one declaration per round. For "background" in "color: red; background: #fff" the first
  // round skips "color" and the second returns "#fff".
  while (true) {
    const std::size_t puntkomma = rest.find(';');
    const std::string_view stuk = rest.substr(0, puntkomma);
    const std::size_t dubbelepunt = stuk.find(':');
    if (dubbelepunt != std::string_view::npos) {
      const std::string_view naam = utf8::knip(stuk.substr(0, dubbelepunt));
      // Comparing lengths first saves a lower-case copy of names that cannot match.
      if (naam.size() == gezocht.size() && utf8::ascii_klein(naam) == gezocht)
        return std::string(utf8::knip(stuk.substr(dubbelepunt + 1)));
    }
    if (puntkomma == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(puntkomma + 1);
  }
}

std::optional<Kleur> lees_csskleur(std::string_view tekst) {
  std::string klein = unicode::kleine_letters(utf8::knip(tekst));
  std::string_view t = klein;
  while (t.ends_with("!important")) t.remove_suffix(10);
  // Trimmed a second time, as "red !important" leaves a space behind "red".
  t = utf8::knip(t);
  if (t.empty()) return std::nullopt;
  if (t.front() == '#') return lees_hexkleur(t);
  if (t.starts_with("rgb(") || t.starts_with("rgba(")) {
    t.remove_prefix(t[3] == '(' ? 4 : 5);
    while (t.ends_with(')')) t.remove_suffix(1);
    std::vector<std::uint32_t> delen;
    // The third piece runs to the end of the text: in "0, 0, 0, 0.5" it is "0, 0.5", which is no
    // number, so a colour with an alpha value gives none.
    for (int stuk = 0; stuk < 3; ++stuk) {
      const std::size_t komma = stuk < 2 ? t.find(',') : std::string_view::npos;
      if (auto d = lees_decimaal(utf8::knip(t.substr(0, komma)))) delen.push_back(kleurdeel(*d));
      if (komma == std::string_view::npos) break;
      t.remove_prefix(komma + 1);
    }
    if (delen.size() != 3) return std::nullopt;
    return maak_kleur(delen[0], delen[1], delen[2]);
  }
  for (const auto& k : KLEURNAMEN)
    if (t == k.naam) return maak_kleur(k.rood, k.groen, k.blauw);
  return std::nullopt;
}

std::optional<std::string> contrastplaats(const HtmlTag& tag) {
  const auto tekstwaarde = lees_stijlwaarde(tag.attributen, "color");
  if (!tekstwaarde) return std::nullopt;
  const auto voorgrond = lees_csskleur(*tekstwaarde);
  if (!voorgrond) return std::nullopt;
  // The shorthand "background" is read only without a "background-color", and counts only when its
  // whole value is one colour.
  auto achtergrondtekst = lees_stijlwaarde(tag.attributen, "background-color");
  if (!achtergrondtekst) achtergrondtekst = lees_stijlwaarde(tag.attributen, "background");
  if (!achtergrondtekst) return std::nullopt;
  const auto achtergrond = lees_csskleur(*achtergrondtekst);
  if (!achtergrond) return std::nullopt;
  const double verhouding = contrastverhouding(*voorgrond, *achtergrond);
  // A ratio of exactly 4.5, the WCAG 2 minimum for normal text, passes. "gray" on "white" gives
  // about 3.9 and is reported.
  if (!(verhouding < 4.5)) return std::nullopt;
  return vul_in("<{0}> ({1} {2})", {tag.naam, tekst("ControleContrast"), getal_met_komma(verhouding)});
}
