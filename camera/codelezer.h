#pragma once
// The code reader: every QR code, Micro QR code, Data Matrix symbol, PDF417 symbol (also
// compact), Aztec symbol, MaxiCode symbol and one-dimensional barcode (EAN-13, EAN-8, UPC-A, UPC-E, Code
// 128, Code 39, Code 93, Codabar, ITF) in an 8-bit grey picture. Trying harder reads more lines, also down
// the picture, and searches denser for finder patterns. Light codes on a
// dark ground are not read. The work is bounded; so is the number of codes.

#include <optional>
#include <string>
#include <vector>

#include "camera/codeformaat.h"
#include "camera/grijsbeeld.h"

struct Codevondst {
  Codeformaat formaat;
  std::string tekst;  // UTF-8; GS1 fields separated by GS (0x1D)
  // Where it lies in the picture (in the picture the reader was given);
  // none for PDF417.
  std::optional<Vierhoek> hoeken;
};

struct Leesopties {
  bool harder = true;
  std::size_t max_codes = 32;
};

std::vector<Codevondst> lees_codes_uit(const Grijsbeeld& grijs, const Leesopties& opties = {});
