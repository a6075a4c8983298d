#pragma once
// The pages of one scan, as every scanning road hands them back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documenten/paginabeeld.h"

struct GescandePaginas {
  // In scan order, each kept compact as it arrives (a long feeder job would
  // otherwise hold every sheet at four bytes a pixel until it ends).
  std::vector<Paginabeeld> beelden;
  // Set when the scan broke off after these pages: the pages are kept and the
  // failure travels with them, so that the user gets both.
  std::optional<std::string> fout;
};

// A failure of Windows' scanner interface: the HRESULT and the message of
// the call's error object, or of the system's table (may be empty).
struct ScanWinFout {
  std::uint32_t code = 0;
  std::string bericht;
};
