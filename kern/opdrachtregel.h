#pragma once
// The command line: splitting by the quoting rules of the Microsoft C runtime,
// and the plain option look-up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's name, as UTF-8 (an unpaired surrogate
// becomes U+FFFD).
std::vector<std::string> splits_opdrachtregel(std::u16string_view regel);

// The position of the first argument equal to the option, or none.
std::optional<std::size_t> optie_gelijk(const std::vector<std::string>& argumenten, std::string_view optie);
// The argument after the first occurrence of the option, or none.
std::optional<std::string> optiewaarde(const std::vector<std::string>& argumenten, std::string_view optie);

// One argument quoted so that splits_opdrachtregel gives it back unchanged
// (the Microsoft C runtime's rules): plain when it holds no space, tab,
// quote or line break and is not empty.
std::string citeer_argument(std::string_view argument);
