// The update check's platform seam: Linux stand-in.
#include <memory>

#include "kern/update.h"

std::optional<Versie> bestandsversie(const fs::path& p) {
  if (!is_bestand(p)) return std::nullopt;
  auto bytes = lees_bestand(p);
  if (!bytes) return std::nullopt;
  return versie_uit_pe(*bytes);
}

// No installer is ever started in this build: the check only reports what it found.
Resultaat<void> controleer_handtekening(const fs::path&, const std::vector<std::string>&) { return {}; }
bool ondertekenaar_nodig() { return false; }

void post_update_uitkomst(void*, bool, std::unique_ptr<UpdateUitkomst>) {}
