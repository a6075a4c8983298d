// The Linux build has no Windows scanner interface.
#include "scannen/windows_scanner.h"

void windows_scanners(Zender<Resultaat<std::vector<Scanner>>> zender) {
  zender.stuur(Fout("Windows.Devices.Scanners is er niet in deze bouw."));
}
