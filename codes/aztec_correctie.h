#pragma once
// Reed-Solomon error correction over the binary fields Aztec symbols use:
// GF(16) for the mode message, GF(64), GF(256), GF(1024) and GF(4096) for
// the data by its codeword size. The generator's roots start at alpha^1.

#include <optional>
#include <span>

// Corrects the block in place (data codewords first, then the ecc
// correction codewords); words of `bits` bits (4, 6, 8, 10 or 12). Returns
// the number of corrected codewords, none beyond repair.
std::optional<int> herstel_aztec_blok(std::span<int> blok, int ecc, int bits);

// The ecc correction codewords for the data (for making test symbols).
void aztec_correctie(std::span<const int> data, std::span<int> correctie, int bits);
