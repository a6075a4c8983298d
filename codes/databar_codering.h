#pragma once
// The data of a GS1 DataBar Expanded symbol: the bits of its data
// characters (twelve each, first bit first) as GS1 element strings, the
// application identifiers written out and variable-length fields ended by
// the separator GS (0x1D), as the other readers give GS1 data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Nothing when the bits hold no valid encodation.
std::optional<std::string> lees_databar_bits(const std::vector<std::uint8_t>& bits);

// The check digit (mod 10, weights 3 and 1 from the right) of a string of digits.
char gs1_controlecijfer(const std::string& cijfers);
