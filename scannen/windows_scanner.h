#pragma once
// Windows' own scanner interface (Windows.Devices.Scanners): the scanners
// Windows knows, as the scanner search's source.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "kern/resultaat.h"
#include "scannen/gescand.h"
#include "scannen/kanaal.h"
#include "scannen/scanner.h"

// Sends the scanners of kind Windows in Windows' order, or the failure of
// the listing as text. A scanner that cannot be opened is listed with a
// glass plate only, and the logbook says why. The Linux build sends its
// failure at once.
void windows_scanners(Zender<Resultaat<std::vector<Scanner>>> zender);
// One scan with the scanner of this device id; eigen_instellingen sets the
// resolution and colour mode, else the scanner's defaults are used. Pages
// read before a file of the scan failed are kept and carry that failure.
std::expected<GescandePaginas, ScanWinFout> windows_scan(const std::string& id, bool invoer, std::uint32_t dpi,
                                                         bool eigen_instellingen);
