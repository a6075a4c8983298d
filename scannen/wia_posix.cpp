// WIA exists only on Windows.
#include "scannen/wia.h"

Resultaat<std::vector<WiaApparaat>> wia_apparaten() { return Fout("WIA is er niet in deze bouw."); }
Resultaat<std::string> idispatch_proef() { return Fout("WIA is er niet in deze bouw."); }
Resultaat<GescandePaginas> wia_scan(const std::string&, bool, std::uint32_t) {
  return Fout("WIA is er niet in deze bouw.");
}
Resultaat<GescandePaginas> wia_scan_binnen(const std::string&, bool, std::uint32_t, std::chrono::milliseconds) {
  return Fout("WIA is er niet in deze bouw.");
}
