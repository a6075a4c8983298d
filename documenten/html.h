#pragma once
// HTML and XHTML to paragraphs, headings and table rows: a forgiving single
// pass over the characters that never fails.

#include <optional>
#include <string_view>

#include "documenten/document.h"

void html_naar_tekst(DocumentBouwer& bouwer, std::string_view html);

// A numeric character reference between "&" and ";": "#" or "#x"/"#X", an
// optional "+", then decimal or hexadecimal digits; none unless the number
// fits in 32 bits and is a Unicode scalar value (U+0000 included).
std::optional<char32_t> numerieke_verwijzing(std::u32string_view naam);
