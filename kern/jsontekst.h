#pragma once
// JSON string values as the program's data files write them: quotation mark
// and backslash escaped, control characters as \b \f \n \r \t or \u00xx,
// everything else as UTF-8 (invalid bytes replaced by U+FFFD).

#include <string>
#include <string_view>

void voeg_json_tekst_toe(std::string& uit, std::string_view waarde);
