#pragma once
// HTML's character references, one table for the readers of web pages and
// e-books and for the web-page check: the named references of HTML5
// (html_namen.inc, written by maak_html_namen.py) and the numeric ones.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most bytes after an "&" that a reference takes: the longest name and
// its ";".
inline constexpr std::size_t HTML_VERWIJZING_MAX = 32;

// A reference at the start of the text after an "&": its characters in
// UTF-8 and how many bytes of that text it takes.
struct HtmlVerwijzing {
  std::string tekens;
  std::size_t lengte = 0;
};

// Named references with their ";", case counting ("&eacute;", "&Eacute;"),
// and the older ones also without it ("&amp", "&eacute"), the longest name
// that fits ("&notit;" is "¬it;"); in an attribute value, not one without
// ";" that stands before "=", a letter or a digit ("?a=1&copy=2" stays as
// written). A non-breaking space reads as a plain space. Numeric references:
// "#", or "#x" or "#X", an optional "+", digits and ";", at most ten
// characters between "&" and ";", for a Unicode scalar value (U+0000
// included). None for anything else.
std::optional<HtmlVerwijzing> lees_html_verwijzing(std::string_view na_amp, bool in_attribuut);

// The text with every reference decoded, once ("&amp;lt;" gives "&lt;");
// an "&" that begins none stays.
std::string vervang_html_verwijzingen(std::string_view tekst, bool in_attribuut);
