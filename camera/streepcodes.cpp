#include "camera/streepcodes.h"

#include <algorithm>
#include <map>

#include "camera/streep_lijn.h"

namespace {

void lees_lijn(const Runs& runs, std::vector<Streepvondst>& uit) {
  lees_ean_upc(runs, uit);
  lees_code128(runs, uit);
  lees_code39(runs, uit);
  lees_itf(runs, uit);
}

}  // namespace

std::vector<Streepresultaat> lees_streepcodes(const Grijsbeeld& g, const Drempelkaart& d, bool harder) {
  struct Telling {
    int lijnen = 0;
    int laatste_lijn = -1;
    std::size_t volgorde = 0;
  };
  std::map<std::pair<int, std::string>, Telling> tellingen;
  std::size_t volgorde = 0;
  std::vector<Streepvondst> vondsten;
  auto scan = [&](bool kolom) {
    const std::uint32_t lengte = kolom ? g.breedte : g.hoogte;
    const std::uint32_t stap =
        harder ? std::max<std::uint32_t>(1, lengte / 160) : std::max<std::uint32_t>(1, lengte / 40);
    for (std::uint32_t y = stap / 2; y < lengte; y += stap) {
      vondsten.clear();
      Runs runs = runs_van_lijn(g, d, y, kolom);
      lees_lijn(runs, vondsten);
      lees_lijn(omgekeerd(runs), vondsten);
      if (harder) {
        runs = runs_van_randen(g, y, kolom);
        lees_lijn(runs, vondsten);
        lees_lijn(omgekeerd(runs), vondsten);
      }
      int lijn = int(y) + (kolom ? 1 << 24 : 0);
      for (auto& v : vondsten) {
        auto& t = tellingen[{int(v.formaat), v.tekst}];
        if (t.lijnen == 0) t.volgorde = volgorde++;
        if (t.laatste_lijn != lijn) ++t.lijnen;
        t.laatste_lijn = lijn;
      }
    }
  };
  scan(false);
  if (harder) scan(true);

  std::vector<std::pair<std::size_t, Streepresultaat>> uit;
  for (const auto& [sleutel, t] : tellingen) {
    Codeformaat f = Codeformaat(sleutel.first);
    int nodig = f == Codeformaat::Itf ? 3 : 2;
    if (t.lijnen >= nodig) uit.push_back({t.volgorde, {f, sleutel.second}});
  }
  std::vector<Streepresultaat> lijst;
  // In the order first found (the order numbers are unique).
  std::sort(uit.begin(), uit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [_, r] : uit) lijst.push_back(std::move(r));
  return lijst;
}
