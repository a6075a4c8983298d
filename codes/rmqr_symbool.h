#pragma once
// A rectangular Micro QR code's module grid (32 sizes, 7 to 17 modules
// high and 27 to 139 wide) to its data codewords: the two format blocks of
// 18 bits (BCH-coded, each under a fixed mask of its own), the one data
// mask, the codeword order around the alignment patterns, and the
// interleaved Reed-Solomon blocks of each size at levels M and H.

#include <cstdint>
#include <optional>
#include <vector>

#include "codes/modulerooster.h"

struct RmqrFormaat {
  int versie = 0;  // 0 (R7x43) .. 31 (R17x139)
  int niveau = 0;  // 0 M, 1 H
};

struct RmqrData {
  RmqrFormaat formaat;
  std::vector<std::uint8_t> data;  // the data codewords, blocks joined in order
  int hersteld = 0;                // codewords corrected
};

constexpr int RMQR_VERSIES = 32;

// The height and width in modules of a version (0 .. 31); 0 outside.
int rmqr_hoogte(int versie);
int rmqr_breedte(int versie);
// The version of a size; -1 when no symbol has it.
int rmqr_versie_van(int hoogte, int breedte);

// The columns of the alignment patterns' centres of a version (none for
// the 27 modules wide).
std::vector<int> rmqr_uitlijnkolommen(int versie);

// The 18 format bits of a format: beside the finder, or (onder) beside the
// sub-finder in the opposite corner, each with its own mask.
std::uint32_t rmqr_formaatbits(const RmqrFormaat& f, bool onder);
// The format from 18 bits, at most max_fout bits wrong; none otherwise.
// fout, when given, gets the number of bits that were wrong.
std::optional<RmqrFormaat> rmqr_formaat_uit_bits(std::uint32_t bits, bool onder, int max_fout = 3, int* fout = nullptr);
// Where format bit i (0 the lowest) stands: beside the finder columns 8 to
// 11 from row 1, beside the sub-finder the mirror of that.
struct Moduleplek {
  int x, y;
};
Moduleplek rmqr_formaatplek(int versie, int i, bool onder);
// The format bits as they stand in a grid of the version's size.
std::uint32_t rmqr_formaatbits_van(const Modulerooster& r, bool onder);

// Whether a module of a version belongs to a fixed pattern (finder,
// sub-finder, corners, timing, alignment, format) rather than the data.
bool rmqr_functiemodule(int versie, int x, int y);

// The number of data codewords of a format.
int rmqr_datawoorden(const RmqrFormaat& f);

// The data codewords of a grid of one of the 32 sizes; none when neither
// format block reads with its size or the errors are beyond repair.
std::optional<RmqrData> lees_rmqr_rooster(const Modulerooster& r);

// The fixed patterns and both format blocks of a format, data modules
// light: what is known of a symbol before its data is read.
Modulerooster rmqr_functiepatronen(const RmqrFormaat& f);

// The grid of a symbol from its data codewords with the correction added
// (for making test symbols); empty when the format or the number of
// codewords is wrong.
Modulerooster maak_rmqr_rooster(const RmqrFormaat& f, const std::vector<std::uint8_t>& data);
