#pragma once
// The Windows side of the scanner list and of a scan, open to the tests:
// reading the device list and each opened scanner, and scanning with one,
// through the declared interfaces.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "kern/resultaat.h"
#include "kern/win_eigenaars.h"
#include "kern/winrt_apparaten_win.h"
#include "scannen/gescand.h"
#include "scannen/scanner.h"
#include "scannen/winfout_win.h"

struct ScanBronnen {
  bool glasplaat = true;
  bool invoer = false;
};
// Feeder when the scanner supports it; glass plate when it supports the
// flatbed or has no feeder. A failing question counts as no.
ScanBronnen scan_bronnen(winrt_abi::IImageScanner* scanner);

// Opens the scanner of a device id (FromIdAsync and its wait).
using ScannerOpener = std::function<std::expected<ComPtr<winrt_abi::IImageScanner>, WinFout>(const std::wstring& id)>;
// The Scanner records of a device collection. A Name or Id that cannot be
// read ends the whole list with its failure; a scanner that cannot be opened
// is logged "Scanner {naam} openen: 0x... message" and listed with a glass
// plate only.
Resultaat<std::vector<Scanner>> lees_windows_scanners(winrt_abi::IVectorView* collectie, const ScannerOpener& open);

// Opens a folder by its path as a Windows.Storage.StorageFolder.
using OpslagmapOpener = std::function<std::expected<ComPtr<IInspectable>, WinFout>(const std::wstring& pad)>;
// A scan with an opened scanner: the source and settings, the scan's own
// folder under the temporary folder (removed on every road), the scan into
// it and its files in order. A file whose path cannot be read ends the scan;
// the pages before it are kept and carry the failure.
std::expected<GescandePaginas, ScanWinFout> scan_met_windows(winrt_abi::IImageScanner* scanner, bool invoer,
                                                             std::uint32_t dpi, bool eigen_instellingen,
                                                             const OpslagmapOpener& open_map);
