#pragma once
// The portable part of the reading window's Ctrl+Q: the line of each code in
// the list to choose from, and what can be done with a chosen code.

#include <optional>
#include <string>
#include <vector>

#include "documenten/gelezen_code.h"

// One thing to do with a code: the label shown in the list and the text it
// copies to the clipboard; without waarde it opens the code's web address.
struct CodeActie {
  std::string label;
  std::optional<std::string> waarde;
  bool operator==(const CodeActie&) const = default;
};

// "{kind} ({page}): {description}", the description's lines joined by ". ".
std::string code_keuzeregel(const GelezenCode& code);

// In this order: open the link (when the code is a web address); for a
// payment request copy the account number, the amount, the name, and the
// description or else the reference, each only when present; for any other
// code copy its whole text.
std::vector<CodeActie> code_acties(const GelezenCode& code);
