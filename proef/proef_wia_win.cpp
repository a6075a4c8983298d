// The WIA self-test: the late-bound calls on the system's dictionary, then
// the scanners WIA knows. A computer without WIA does not fail it.
#include "proef/proef.h"
#include "scannen/wia.h"

Resultaat<std::string> proef_wia() {
  auto verslag = idispatch_proef();
  if (!verslag) return verslag;
  auto apparaten = wia_apparaten();
  if (!apparaten) {
    *verslag += "WIA niet beschikbaar op deze computer (ter informatie): " + apparaten.error() + "\r\n";
    return verslag;
  }
  std::string namen;
  for (const auto& a : *apparaten) namen += (namen.empty() ? "" : ", ") + a.naam;
  *verslag += "WIA ziet " + std::to_string(apparaten->size()) + " scanner(s): " + namen + "\r\n";
  return verslag;
}
