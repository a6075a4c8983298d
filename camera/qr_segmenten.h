#pragma once
// The data bits of a QR code as text: numeric, alphanumeric, byte, Kanji and
// ECI segments, FNC1 (GS1) and structured append.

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
