#pragma once
// A barcode or QR code read from a page or photo.

#include <cstdint>
#include <string>

struct GelezenCode {
  std::string soort;  // the kind of code, such as "QR-code" or "EAN-13"
  std::string tekst;  // the decoded content
  std::uint64_t pagina = 0;  // the 1-based page it was found on
};
