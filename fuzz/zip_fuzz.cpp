// The ZIP reader on arbitrary bytes: opening, checking and reading every
// entry must end in a value or a failure text. Whatever was read is written
// again and must read back the same, and the archive read from a file must
// give what the archive in memory gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kern/zip.h"

namespace {

// The archive opened from a file with the same bytes answers the same.
void vergelijk_met_bestand(const std::string& bytes, const zip::Grenzen& grenzen) {
  static const fs::path p = tijdelijke_map() / ("zip_fuzz_" + std::to_string(::getpid()) + ".zip");
  if (!schrijf_bestand(p, bytes)) return;
  auto bestand = open_leesbestand(p);
  if (!bestand) std::abort();
  auto geheugen = zip::open_archief(bytes, grenzen);
  auto uit_bestand = zip::open_archief(std::move(*bestand), grenzen);
  if (geheugen.has_value() != uit_bestand.has_value()) std::abort();
  if (!geheugen) return;
  if (zip::namen(*geheugen) != zip::namen(*uit_bestand)) std::abort();
  for (std::size_t i = 0; i < geheugen->delen.size(); ++i) {
    auto x = zip::lees_deel(*geheugen, geheugen->delen[i]);
    auto y = zip::lees_deel(*uit_bestand, uit_bestand->delen[i]);
    if (x.has_value() != y.has_value() || (x && *x != *y)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const zip::Grenzen grenzen{.max_deel = 16u << 20, .max_totaal = 64u << 20, .max_delen = 100000};
  vergelijk_met_bestand(bytes, grenzen);
  auto a = zip::open_archief(bytes, grenzen);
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
