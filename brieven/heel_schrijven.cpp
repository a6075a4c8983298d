/*
 * Writes to a neighbouring temporary file through a replaceable writer function and renames it
 * over the target as the last step, removing the temporary file if either step fails.
 */
#include "brieven/heel_schrijven.h"

namespace {

Bestandsschrijver& schrijver() {
  static Bestandsschrijver s = &schrijf_bestand;
  return s;
}

}  // namespace

Bestandsschrijver zet_bestandsschrijver(Bestandsschrijver nieuw) {
  Bestandsschrijver oud = schrijver();
  // Null puts schrijf_bestand back, so schrijver() stays callable.
  schrijver() = nieuw ? nieuw : &schrijf_bestand;
  return oud;
}

fs::path tijdelijk_naast(const fs::path& doel) {
  fs::path t = doel;
  t += ".quorvel~";
  return t;
}

Resultaat<void> schrijf_heel(const fs::path& doel, std::string_view inhoud) {
  const fs::path tijdelijk = tijdelijk_naast(doel);
  if (auto r = schrijver()(tijdelijk, inhoud); !r) {
    verwijder_bestand(tijdelijk);
    return r;
  }
  if (auto r = hernoem_bestand(tijdelijk, doel); !r) {
    verwijder_bestand(tijdelijk);
    return r;
  }
  return {};
}
