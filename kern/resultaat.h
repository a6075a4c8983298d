#pragma once
// Failures are values: a result or the text that says what went wrong.

#include <expected>
#include <string>

template <class T>
using Resultaat = std::expected<T, std::string>;

inline std::unexpected<std::string> Fout(std::string tekst) { return std::unexpected<std::string>(std::move(tekst)); }
