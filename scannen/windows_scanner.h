#pragma once
// Windows' own scanner interface (Windows.Devices.Scanners): the scanners
// Windows knows, as the scanner search's source.

#include <vector>

#include "kern/resultaat.h"
#include "scannen/kanaal.h"
#include "scannen/scanner.h"

// Sends the scanners of kind Windows in Windows' order, or the failure of
// the listing as text. A scanner that cannot be opened is listed with a
// glass plate only, and the logbook says why. The Linux build sends its
// failure at once.
void windows_scanners(Zender<Resultaat<std::vector<Scanner>>> zender);
