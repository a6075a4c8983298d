#pragma once
// A QR code's module grid to its data codewords: format and version
// information (BCH-decoded), the data mask, the codeword order and the
// Reed-Solomon blocks of versions 1 to 40 at levels L, M, Q and H.

#include <cstdint>
#include <optional>
#include <vector>

#include "codes/modulerooster.h"

struct QrFormaat {
  int niveau = 0;  // 0 L, 1 M, 2 Q, 3 H
  int masker = 0;
};

struct QrData {
  int versie = 0;
  QrFormaat formaat;
  std::vector<std::uint8_t> data;  // the data codewords of all blocks in order
  int hersteld = 0;                // codewords corrected
};

// The side in modules of a version, and the version of a side (none when
// no version has it).
int qr_zijde(int versie);

// The data codewords of a version at a level (0 L .. 3 H).
int qr_datawoorden(int versie, int niveau);

// The centres of the alignment patterns along one axis of a version.
std::vector<int> qr_uitlijnposities(int versie);

// The format from the 15 format bits (mask 0x5412 included), at most three
// bits wrong; none otherwise.
std::optional<QrFormaat> qr_formaat_uit_bits(std::uint32_t bits);
// The version from 18 version bits, at most three bits wrong.
std::optional<int> qr_versie_uit_bits(std::uint32_t bits);

// The version that the version blocks of a grid (version 7 and up) give,
// either copy; none when neither reads.
std::optional<int> qr_versie_van_rooster(const Modulerooster& r);

// The data codewords of a square grid of 17 + 4v modules.
std::optional<QrData> lees_qr_rooster(const Modulerooster& r);
