// The Linux build has no Windows scanner interface.
#include "scannen/windows_scanner.h"

void windows_scanners(Zender<Resultaat<std::vector<Scanner>>> zender) {
  zender.stuur(Fout("Windows.Devices.Scanners is er niet in deze bouw."));
}

std::expected<GescandePaginas, ScanWinFout> windows_scan(const std::string&, bool, std::uint32_t, bool) {
  return std::unexpected(ScanWinFout{0x80004001, "Windows.Devices.Scanners is er niet in deze bouw."});
}
