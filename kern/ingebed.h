#pragma once
// Files built into the program from kern/bronnen/ (made at build time by
// kern/ingebed.py): the text tables and the built-in documents.

#include <string_view>

// The bytes of the built-in file of that name (its file name without ".txt",
// such as "teksten_nl" or "handleiding_en"); empty when there is none.
std::string_view ingebed(std::string_view naam);
