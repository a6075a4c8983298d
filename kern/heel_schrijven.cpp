/*
 * Writes the contents under a fresh name beside the target and then renames that file over it;
 * when either step fails the new file is removed and the error of that step is returned.
 */
#include "kern/heel_schrijven.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view ACHTERVOEGSEL = ".nieuw";

std::atomic<Bestandsschrijver>& schrijver() {
  static std::atomic<Bestandsschrijver> s{&schrijf_bestand};
  return s;
}

fs::path nieuwe_naam_naast(const fs::path& doel) {
  static std::atomic<std::uint64_t> teller{0};
  // The counter goes into the top 16 bits, so two calls that read the same clock value still get
  // different names.
  const std::uint64_t uniek =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (teller.fetch_add(1) << 48);
  char deel[32];
  std::snprintf(deel, sizeof deel, ".%016llx", static_cast<unsigned long long>(uniek));
  fs::path p = doel;
  p += deel;
  p += std::string(ACHTERVOEGSEL);
  return p;
}

}  // namespace

Bestandsschrijver zet_bestandsschrijver(Bestandsschrijver nieuw) {
  // A null pointer puts the normal writer back.
  return schrijver().exchange(nieuw ? nieuw : &schrijf_bestand);
}

bool is_half_geschreven(const fs::path& p) {
  const std::string naam = pad_tekst(p.filename());
  // 17 is the dot plus 16 digits; the digits themselves are not checked.
  return naam.size() > ACHTERVOEGSEL.size() + 17 && naam.ends_with(ACHTERVOEGSEL);
}

Resultaat<void> schrijf_heel(const fs::path& doel, std::string_view inhoud) {
  const fs::path nieuw = nieuwe_naam_naast(doel);
  if (auto r = schrijver().load()(nieuw, inhoud); !r) {
    verwijder_bestand(nieuw);
    return r;
  }
  if (auto r = hernoem_bestand(nieuw, doel); !r) {
    verwijder_bestand(nieuw);
    return r;
  }
  return {};
}
