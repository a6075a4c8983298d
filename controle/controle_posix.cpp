/*
 * Offers no file dialog here: the answer is always empty.
 */
#include "controle/controle.h"

std::optional<std::string> kies_controlebestand(Venster, std::string_view, std::string_view) { return std::nullopt; }
