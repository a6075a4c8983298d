// The ZIP reader on arbitrary bytes: opening, checking and reading every
// entry must end in a value or a failure text. Whatever was read is written
// again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kern/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto a = zip::open_archief(bytes, {.max_deel = 16u << 20, .max_totaal = 64u << 20, .max_delen = 100000});
  if (!a) return 0;
  zip::Schrijver s;
  std::vector<std::pair<std::string, std::string>> gelezen;
  for (const auto& d : a->delen) {
    (void)zip::controleer_deel(*a, d);
    auto inhoud = zip::lees_deel(*a, d);
    if (inhoud && !d.naam.empty() && d.naam.size() < 0xFFFF && gelezen.size() < 50) {
      if (zip::voeg_toe(s, d.naam, *inhoud, {.methode = d.methode == 0 ? zip::METHODE_OPGESLAGEN : zip::METHODE_DEFLATE})) {
        gelezen.emplace_back(d.naam, std::move(*inhoud));
      }
    }
  }
  auto nieuw = zip::sluit_af(s);
  if (!nieuw) std::abort();
  auto b = zip::open_archief(*nieuw);
  if (!b || b->delen.size() != gelezen.size()) std::abort();
  for (std::size_t i = 0; i < gelezen.size(); ++i) {
    auto terug = zip::lees_deel(*b, b->delen[i]);
    if (!terug || *terug != gelezen[i].second || b->delen[i].naam != gelezen[i].first) std::abort();
  }
  return 0;
}
