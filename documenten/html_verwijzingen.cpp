#include "documenten/html_verwijzingen.h"

#include <algorithm>
#include <cstdint>

#include "kern/utf8.h"

namespace {

struct HtmlNaam {
  std::string_view naam, tekens;
  bool zonder_puntkomma;
};

#include "documenten/html_namen.inc"

constexpr bool op_volgorde() {
  for (std::size_t i = 1; i < std::size(HTML_NAMEN); ++i)
    if (!(HTML_NAMEN[i - 1].naam < HTML_NAMEN[i].naam)) return false;
  return true;
}
static_assert(op_volgorde(), "HTML_NAMEN must be sorted by name");
static_assert(LANGSTE_NAAM + 1 == HTML_VERWIJZING_MAX);

const HtmlNaam* zoek(std::string_view naam) {
  auto p = std::lower_bound(std::begin(HTML_NAMEN), std::end(HTML_NAMEN), naam,
                            [](const HtmlNaam& n, std::string_view z) { return n.naam < z; });
  return p != std::end(HTML_NAMEN) && p->naam == naam ? p : nullptr;
}

bool is_letter_of_cijfer(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "#", or "#x"/"#X", an optional "+", then decimal or hexadecimal digits.
std::optional<char32_t> numeriek(std::string_view naam) {
  if (naam.empty() || naam[0] != '#') return std::nullopt;
  naam.remove_prefix(1);
  unsigned grondtal = 10;
  if (!naam.empty() && (naam[0] == 'x' || naam[0] == 'X')) {
    grondtal = 16;
    naam.remove_prefix(1);
  }
  if (!naam.empty() && naam[0] == '+') naam.remove_prefix(1);
  if (naam.empty()) return std::nullopt;
  std::uint64_t waarde = 0;
  for (char c : naam) {
    const int cijfer = utf8::hexcijfer(c);
    if (cijfer < 0 || static_cast<unsigned>(cijfer) >= grondtal) return std::nullopt;
    waarde = waarde * grondtal + static_cast<unsigned>(cijfer);
    if (waarde > 0xFFFFFFFFull) return std::nullopt;
  }
  if (waarde > 0x10FFFF || (waarde >= 0xD800 && waarde <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(waarde);
}

HtmlVerwijzing gevonden(std::string_view tekens, std::size_t lengte) {
  if (tekens == "\u00A0") tekens = " ";
  return HtmlVerwijzing{std::string(tekens), lengte};
}

}  // namespace

std::optional<HtmlVerwijzing> lees_html_verwijzing(std::string_view na_amp, bool in_attribuut) {
  if (na_amp.starts_with('#')) {
    const std::size_t puntkomma = na_amp.substr(0, 11).find(';');
    if (puntkomma == std::string_view::npos) return std::nullopt;
    auto teken = numeriek(na_amp.substr(0, puntkomma));
    if (!teken) return std::nullopt;
    std::string tekens;
    utf8::voeg_toe(tekens, *teken);
    return gevonden(tekens, puntkomma + 1);
  }
  // The letters and digits of the name; one more than the longest name is
  // enough to tell that none fits with its ";".
  std::size_t n = 0;
  while (n < na_amp.size() && n <= LANGSTE_NAAM && is_letter_of_cijfer(na_amp[n])) ++n;
  if (n == 0) return std::nullopt;
  if (n < na_amp.size() && na_amp[n] == ';')
    if (const HtmlNaam* naam = zoek(na_amp.substr(0, n))) return gevonden(naam->tekens, n + 1);
  for (std::size_t k = std::min(n, LANGSTE_ZONDER_PUNTKOMMA); k > 0; --k) {
    const HtmlNaam* naam = zoek(na_amp.substr(0, k));
    if (!naam || !naam->zonder_puntkomma) continue;
    // In an attribute value such a name before "=" or a letter or digit is
    // taken to be part of an address's query, not a reference.
    if (in_attribuut && k < na_amp.size() && (na_amp[k] == '=' || is_letter_of_cijfer(na_amp[k])))
      return std::nullopt;
    return gevonden(naam->tekens, k);
  }
  return std::nullopt;
}

std::string vervang_html_verwijzingen(std::string_view tekst, bool in_attribuut) {
  std::size_t amp = tekst.find('&');
  if (amp == std::string_view::npos) return std::string(tekst);
  std::string uit;
  uit.reserve(tekst.size());
  std::size_t pos = 0;
  while (amp != std::string_view::npos) {
    uit.append(tekst.substr(pos, amp - pos));
    pos = amp + 1;
    if (auto v = lees_html_verwijzing(tekst.substr(pos), in_attribuut)) {
      uit += v->tekens;
      pos += v->lengte;
    } else {
      uit.push_back('&');
    }
    amp = tekst.find('&', pos);
  }
  uit.append(tekst.substr(pos));
  return uit;
}
