#pragma once
// Reed-Solomon error correction over GF(256), as both two-dimensional codes
// use it: QR codes with the field polynomial 0x11D and generator roots from
// alpha^0, Data Matrix with 0x12D and roots from alpha^1.

#include <cstdint>
#include <optional>
#include <span>

struct Galoisveld {
  std::uint8_t exp[512];
  std::uint8_t log[256];
  std::uint8_t maal(std::uint8_t a, std::uint8_t b) const { return a && b ? exp[log[a] + log[b]] : 0; }
  std::uint8_t deel(std::uint8_t a, std::uint8_t b) const { return a ? exp[log[a] + 255 - log[b]] : 0; }
};

const Galoisveld& qr_veld();
const Galoisveld& datamatrix_veld();

// Corrects the block in place (data codewords first, then the ecc last
// codewords of correction); returns the number of corrected codewords, or
// none when the errors are beyond repair. eerste_wortel is the power of
// alpha of the generator's first root.
std::optional<int> herstel_blok(const Galoisveld& veld, int eerste_wortel, std::span<std::uint8_t> blok, int ecc);

// The ecc correction codewords for the data (for making test symbols).
void bereken_correctie(const Galoisveld& veld, int eerste_wortel, std::span<const std::uint8_t> data,
                       std::span<std::uint8_t> correctie);
