#pragma once
// The symbol values of a Code 128 barcode as text: code sets A, B and C,
// shifts, FNC4 for the upper half of ISO-8859-1, FNC1 for GS1.

#include <optional>
#include <span>
#include <string>

// The values from the start code up to (not including) the check value.
// GS1: the first FNC1 is dropped and later ones become GS (0x1D). None for
// a value that has no meaning where it stands.
std::optional<std::string> lees_code128_waarden(std::span<const int> waarden);
