#pragma once
// A Micro QR code's module grid (M1 to M4, 11 to 17 modules a side) to its
// data bits: the format information (BCH-decoded, symbol number and mask),
// the four data masks, the codeword order with the half codeword that ends
// the data of M1 and M3, and the one Reed-Solomon block of each symbol.

#include <cstdint>
#include <optional>
#include <vector>

#include "codes/modulerooster.h"

struct MicroQrFormaat {
  int versie = 0;  // 1 (M1) .. 4 (M4)
  int niveau = 0;  // 0 L, 1 M, 2 Q; M1 only detects errors and has 0
  int masker = 0;  // 0 .. 3
};

struct MicroQrData {
  MicroQrFormaat formaat;
  std::vector<std::uint8_t> data;  // the data codewords; a half codeword in the high four bits
  std::size_t bits = 0;            // the data bits (20 for M1, 84 or 68 for M3)
  int hersteld = 0;                // codewords corrected
};

// The side in modules of M1 .. M4: 11, 13, 15, 17.
int microqr_zijde(int versie);

// The format from the 15 format bits (mask 0x4445 included), at most
// max_fout bits wrong; none otherwise.
std::optional<MicroQrFormaat> microqr_formaat_uit_bits(std::uint32_t bits, int max_fout = 3);

// The 15 format bits of a format (for making test symbols).
std::uint32_t microqr_formaatbits(const MicroQrFormaat& f);

// The format bits as they stand in a grid: row 8 from column 1 the high
// eight bits, then column 8 upwards from row 7.
std::uint32_t microqr_formaatbits_van(const Modulerooster& r);

// The data bits of a square grid of 11, 13, 15 or 17 modules; none when the
// format does not read, says another size, or the errors are more than the
// symbol may correct (M1 only detects them).
std::optional<MicroQrData> lees_microqr_rooster(const Modulerooster& r);

// The grid of a symbol from its data codewords (a half codeword in the high
// four bits) with the correction added, in a given mask: for making test
// symbols. Empty when the format or the number of codewords is wrong.
Modulerooster maak_microqr_rooster(const MicroQrFormaat& f, const std::vector<std::uint8_t>& data);
