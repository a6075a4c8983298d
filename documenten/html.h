#pragma once
// HTML and XHTML to paragraphs, headings and table rows: a forgiving single
// pass over the characters that never fails.

#include <string_view>

#include "documenten/document.h"

void html_naar_tekst(DocumentBouwer& bouwer, std::string_view html);
