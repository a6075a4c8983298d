#pragma once
// What is being scanned; its value is its place in the scan dialog's list.
// The first three go on to text recognition.

#include <cstdint>

enum class ScanInhoud : std::uint8_t {
  Brief = 0,    // a letter or document (also image files, PDF pages, photos)
  Envelop = 1,  // an envelope
  Klein = 2,    // something small with small print
  Foto = 3,
  Product = 4,
};
