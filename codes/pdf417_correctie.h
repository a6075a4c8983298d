#pragma once
// Reed-Solomon error correction of PDF417 over the prime field GF(929):
// the generator's roots are 3^1 .. 3^k, the codewords run from the highest
// power to the lowest, the k correction codewords last.

#include <cstdint>
#include <optional>
#include <span>

// Corrects the codewords in place; wissen are positions known to be
// unreadable (each costs one correction codeword instead of two). Returns
// the number of corrected codewords, or none beyond repair.
std::optional<int> herstel_pdf417(std::span<int> woorden, int k, std::span<const int> wissen = {});

// The k correction codewords for the data (for making test symbols).
void pdf417_correctie(std::span<const int> data, std::span<int> correctie);
