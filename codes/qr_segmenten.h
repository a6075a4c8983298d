#pragma once
// The data bits of a QR code as text: numeric, alphanumeric, byte, Kanji and
// ECI segments, FNC1 (GS1) and structured append; those of a rectangular
// Micro QR code, the same under three-bit mode indicators; and those of a
// Micro QR code, whose segments are the same four kinds under shorter headers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct QrInhoud {
  std::string tekst;  // UTF-8
  bool gs1 = false;
};

// None when the bits break off inside a segment, a mode is unknown, an ECI
// names a set the reader does not know, or bytes are invalid in their set.
std::optional<QrInhoud> lees_qr_segmenten(std::span<const std::uint8_t> data, int versie);

// The data codewords of a rectangular Micro QR code (versions 0 = R7x43 ..
// 31 = R17x139), with the same refusals.
std::optional<QrInhoud> lees_rmqr_segmenten(std::span<const std::uint8_t> data, int versie);

// The first bits of a Micro QR code's data (M1 .. M4 as 1 .. 4); none when
// the bits break off inside a segment or a mode is not in the version.
std::optional<QrInhoud> lees_microqr_segmenten(std::span<const std::uint8_t> data, std::size_t bits, int versie);
