#pragma once
// The code reader: every QR code, Micro QR code, Data Matrix symbol, PDF417 symbol (also
// compact), Aztec symbol, MaxiCode symbol and one-dimensional barcode (EAN-13, EAN-8, UPC-A, UPC-E, Code
// 128, Code 39, Code 93, Codabar, ITF) in an 8-bit grey picture. Trying harder reads more lines, also down
// the picture, and searches denser for finder patterns. Light codes on a
// dark ground are not read. The work is bounded; so is the number of codes.

#include <optional>
#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/codeformaat.h"
#include "codes/grijsbeeld.h"
#include "codes/streep_lijn.h"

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

// The reader's working memory: the picture-sized buffers of the
// black-and-white step and the runs of the lines. Kept from one reading to
// the next, a stream of pictures (camera frames, pages) fills no fresh
// memory each time; nothing of one reading shows in the next.
struct Leeswerk {
  Binair binair;
  Binariseerwerk binariseerwerk;
  Lijnruns lijnen;
  // The bytes held.
  std::size_t omvang() const;
};

// A reading without a working memory of its own takes one kept from an
// earlier reading, and keeps it again after: at most this many at a time
// (threads reading at once each take one), each only while it holds at most
// this many bytes (a page of a scan holds more and is given up).
constexpr std::size_t BEWAARDE_LEESWERKEN = 2;
constexpr std::size_t MAX_BEWAARD_LEESWERK = std::size_t(16) << 20;

std::vector<Codevondst> lees_codes_uit(const Grijsbeeld& grijs, const Leesopties& opties = {});
// The same in the working memory given.
std::vector<Codevondst> lees_codes_uit(const Grijsbeeld& grijs, const Leesopties& opties, Leeswerk& werk);
