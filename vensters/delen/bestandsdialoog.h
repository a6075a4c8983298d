#pragma once
// The common save dialog as the windows of every feature use it, and the
// filter text of the common open and save dialogs.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kern/dialogen.h"

// A common dialog's filter: each description and pattern ended by a NUL,
// the whole ended by one more NUL.
std::string dialoogfilter(const std::vector<std::pair<std::string, std::string>>& paren);

// The common save dialog (Windows build only). filter holds pairs of a
// description and a pattern, each ended by a NUL, the whole ended by one more
// NUL; the first pair is selected. Nothing when the user cancels or the
// dialog fails.
std::optional<std::string> kies_opslagbestand(Venster eigenaar, const std::string& voorstel, const std::string& filter,
                                              const std::string& standaardextensie);
