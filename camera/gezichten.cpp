#include "camera/gezichten.h"

#include <algorithm>
#include <string_view>

#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

// 1 % of a side, at least 2 pixels, cut to whole pixels.
std::uint32_t marge(std::uint32_t zijde) {
  double m = std::clamp(std::max(0.01 * zijde, 2.0), 0.0, 4294967295.0);
  return static_cast<std::uint32_t>(m);
}

std::string beschrijf_een(const Gezicht& g, std::uint32_t breedte, std::uint32_t hoogte, bool voorkant) {
  const std::uint32_t mh = marge(breedte), mv = marge(hoogte);
  const char* links = voorkant ? "GezichtJouwRechts" : "GezichtFotoLinks";
  const char* rechts = voorkant ? "GezichtJouwLinks" : "GezichtFotoRechts";
  // Sums wrap as unsigned 32-bit numbers, as the boxes do.
  std::vector<std::string_view> randen;
  if (g.y <= mv) randen.push_back("GezichtRandBoven");
  if (static_cast<std::uint32_t>(g.y + g.hoog + mv) >= hoogte) randen.push_back("GezichtRandOnder");
  if (g.x <= mh) randen.push_back(links);
  if (static_cast<std::uint32_t>(g.x + g.breed + mh) >= breedte) randen.push_back(rechts);
  if (!randen.empty()) {
    const std::string en = " " + std::string(utf8::knip(tekst("GezichtEn"))) + " ";
    std::string namen;
    for (std::size_t i = 0; i < randen.size(); ++i) {
      if (i > 0) namen += en;
      namen += tekst(randen[i]);
    }
    return tekst_met("GezichtHalf", {namen});
  }
  // The centre in doubles, so that a box reaching past 2^32 cannot wrap round.
  const double cx = (static_cast<double>(g.x) + g.breed / 2) / breedte;
  const double cy = (static_cast<double>(g.y) + g.hoog / 2) / std::max<std::uint32_t>(hoogte, 1);
  std::string plaats = tekst(cx < 0.35 ? links : cx > 0.65 ? rechts : "GezichtMidden");
  if (cy < 0.3) plaats += ", " + tekst("GezichtHoog");
  else if (cy > 0.7) plaats += ", " + tekst("GezichtLaag");
  return tekst_met("GezichtHelemaal", {plaats});
}

}  // namespace

std::string beschrijf_gezichten(const std::vector<Gezicht>& gezichten, std::uint32_t breedte, std::uint32_t hoogte,
                                bool voorkant) {
  if (gezichten.empty()) return tekst("GezichtGeen");
  std::vector<Gezicht> lijst = gezichten;
  if (voorkant && lijst.size() >= 2) std::reverse(lijst.begin(), lijst.end());
  std::string uit = lijst.size() == 1 ? tekst("GezichtEen") : tekst_met("GezichtMeer", {std::to_string(lijst.size())});
  for (std::size_t i = 0; i < lijst.size(); ++i) {
    const Gezicht& g = lijst[i];
    std::string omschrijving = beschrijf_een(g, breedte, hoogte, voorkant);
    uit += "\r\n";
    uit += lijst.size() == 1 ? tekst_met("GezichtZinEen", {omschrijving})
                             : tekst_met("GezichtZinMeer", {std::to_string(i + 1), omschrijving});
    const double deel = static_cast<double>(g.breed) / std::max<std::uint32_t>(breedte, 1);
    if (deel < 0.08) uit += " " + tekst("GezichtVer");
    else if (deel > 0.5) uit += " " + tekst("GezichtDichtbij");
  }
  return uit;
}
