#pragma once
// The pages of one scan, as every scanning road hands them back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documenten/paginabeeld.h"

// Why a feeder job ended with sheets that were not scanned.
enum class Invoerstop : std::uint8_t {
  onbekend,      // a fetch failed and the scanner did not say why
  vastgelopen,   // the paper jammed
  papierfout,    // a sheet taken wrongly: two at once, too short, too long
  klep_open,     // the feeder's cover is open
  vellen_over,   // the scanner stopped with sheets still in the feeder
  paginagrens,   // the most pages of one scan were taken
  te_groot,      // the pages together reached the most one scan keeps
};

struct GescandePaginas {
  // In scan order, each kept compact as it arrives (a long feeder job would
  // otherwise hold every sheet at four bytes a pixel until it ends).
  std::vector<Paginabeeld> beelden;
  // Set when the scan broke off after these pages: the pages are kept and the
  // failure travels with them, so that the user gets both.
  std::optional<std::string> fout;
  // With fout, when a feeder job stopped early: why.
  std::optional<Invoerstop> invoerstop;
  // The resolution the scanner scanned at; 0 for the one asked.
  std::uint32_t dpi = 0;
};

// A failure of Windows' scanner interface: the HRESULT and the message of
// the call's error object, or of the system's table (may be empty).
struct ScanWinFout {
  std::uint32_t code = 0;
  std::string bericht;
};
