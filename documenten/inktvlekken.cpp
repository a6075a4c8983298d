#include "documenten/inktvlekken.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "documenten/vlekken.h"

namespace {

constexpr std::size_t GROOTSTE_ZIJDE = 1200;

// The picture in grey, reduced so that its longer side is at most
// grootste_zijde by averaging blocks of stap by stap pixels (the last ones
// at the edges smaller): a thin stroke stays as a lighter one, and a thin
// light stroke in ink as a darker one, so both survive at some level.
struct Verkleind {
  Grijsbeeld grijs;
  std::size_t stap = 1;  // pixels of the picture per pixel here, each way
};

Verkleind verkleind_grijs(const Grijsbeeld& grijs, std::size_t grootste_zijde) {
  Verkleind v;
  const std::size_t W = grijs.breedte, H = grijs.hoogte;
  if (W == 0 || H == 0) return v;
  v.stap = (std::max(W, H) + grootste_zijde - 1) / grootste_zijde;
  v.grijs = verklein_grijs(grijs, blokken_van(W, v.stap, true), blokken_van(H, v.stap, true));
  return v;
}

struct Maten {
  std::size_t kleinst, grootst;
  bool tekenachtig(std::size_t b, std::size_t h) const {
    const std::size_t lang = std::max(b, h), kort = std::min(b, h);
    return lang >= kleinst && lang <= grootst && lang <= 20 * kort;
  }
};

struct Vak {
  std::size_t x0, x1, y0, y1;
};

// Hands the kind and box of every blob of ink darker than the level
// (8-connected) and of paper (4-connected, so that a hole does not join the
// paper around the ink through a diagonal gap) to zie; with alleen_inkt,
// of ink only.
template <typename Zie>
void loop_vlekken(const Grijsbeeld& g, std::uint8_t niveau, bool alleen_inkt, Zie&& zie) {
  std::vector<std::uint8_t> kaart(g.pixels.size());
  for (std::size_t i = 0; i < kaart.size(); ++i) kaart[i] = g.pixels[i] < niveau;
  for (const bool inkt : {true, false}) {
    if (!inkt && alleen_inkt) break;
    for (const Vlek& v : zoek_vlekken(kaart, g.breedte, g.hoogte, inkt ? 1 : 0, inkt ? Buren::acht : Buren::vier).vlekken)
      zie(inkt, Vak{v.x0, v.x1, v.y0, v.y1});
  }
}

// How many of the marks stand outside a grid. A mark of a grid, as a dot of
// a halftone, has one of its own kind and size in the same row beside it and
// one in the same column above or below it, no more than six times its size
// away; letters of a line seldom have a letter of their size straight above
// or below them in the lines around.
std::size_t buiten_rooster(std::vector<std::pair<bool, Vak>>& vlekken) {
  std::sort(vlekken.begin(), vlekken.end(), [](const auto& a, const auto& b) {
    return a.second.y0 != b.second.y0 ? a.second.y0 < b.second.y0 : a.second.x0 < b.second.x0;
  });
  // Within a pixel: a picture drawn at another scale moves edges by one once
  // reduced.
  auto bij = [](std::size_t a, std::size_t b) { return a + 1 >= b && b + 1 >= a; };
  auto zelfde = [&](const std::pair<bool, Vak>& a, const std::pair<bool, Vak>& b) {
    return a.first == b.first && bij(a.second.x1 - a.second.x0, b.second.x1 - b.second.x0) &&
           bij(a.second.y1 - a.second.y0, b.second.y1 - b.second.y0);
  };
  // The marks whose top lies in the rows [y0, y1).
  auto rijen = [&](std::size_t y0, std::size_t y1) {
    auto voor = [](const std::pair<bool, Vak>& v, std::size_t y) { return v.second.y0 < y; };
    auto begin = std::lower_bound(vlekken.begin(), vlekken.end(), y0, voor);
    return std::pair(begin, std::lower_bound(begin, vlekken.end(), y1, voor));
  };
  std::size_t los = 0;
  for (const auto& v : vlekken) {
    const Vak& a = v.second;
    const std::size_t ver = 6 * std::max(a.x1 - a.x0, a.y1 - a.y0);
    bool naast = false, boven_onder = false;
    for (auto [i, e] = rijen(a.y0 > 2 ? a.y0 - 2 : 0, a.y0 + 3); i != e && !naast; ++i)
      naast = i->second.x0 != a.x0 && i->second.x0 + ver >= a.x0 && a.x0 + ver >= i->second.x0 && zelfde(*i, v);
    for (auto [i, e] = rijen(a.y0 > ver ? a.y0 - ver : 0, a.y0 + ver + 1); i != e && !boven_onder; ++i)
      boven_onder = !bij(i->second.y0, a.y0) && bij(i->second.x0, a.x0) && zelfde(*i, v);
    if (!(naast && boven_onder)) ++los;
  }
  return los;
}

// The median of the grey values.
std::uint8_t mediaan(std::vector<std::uint8_t> px) {
  std::nth_element(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(px.size() / 2), px.end());
  return px[px.size() / 2];
}

}  // namespace

std::uint8_t papiergrijs(const Beeld& beeld) {
  const Grijsbeeld g = verkleind_grijs(grijs_van(beeld), GROOTSTE_ZIJDE).grijs;
  return g.pixels.empty() ? 255 : mediaan(g.pixels);
}

Inktvlekken bekijk_inktvlekken(const Beeld& beeld, bool hoogte) {
  Inktvlekken uit;
  const Grijsbeeld grijs = grijs_van(beeld);
  const Verkleind verkleind = verkleind_grijs(grijs, GROOTSTE_ZIJDE);
  const Grijsbeeld& g = verkleind.grijs;
  if (g.pixels.empty()) return uit;
  const Maten maten{3, std::max<std::size_t>(3, g.breedte / 4)};

  // Mid-grey first; then darker and lighter levels (grey letters on a grey
  // field, faint print), and just below the paper's own grey (the median:
  // most of a page is paper).
  std::vector<std::uint8_t> niveaus = {128, 64, 96, 192, 232};
  const std::uint8_t papier = mediaan(g.pixels);
  if (papier > 24) niveaus.push_back(static_cast<std::uint8_t>(papier - 16));
  // The marks stand in a grid when at every level at most a quarter of them
  // stand outside it (the edges of a halftone's fields, or a drawn picture's
  // resampling), and at some level at most an eighth: the print of a page
  // leaves a third or more outside at every level, dense monospaced columns
  // too. A level with marks outside any grid ends the look.
  constexpr std::size_t MINSTE = 40;
  bool rooster = true, strak = false;
  for (std::uint8_t niveau : niveaus) {
    std::vector<std::pair<bool, Vak>> vlekken;
    loop_vlekken(g, niveau, false, [&](bool inkt, const Vak& v) {
      if (maten.tekenachtig(v.x1 - v.x0, v.y1 - v.y0)) vlekken.emplace_back(inkt, v);
    });
    if (vlekken.empty()) continue;
    uit.tekenachtig = true;
    const std::size_t los = vlekken.size() < MINSTE ? vlekken.size() : buiten_rooster(vlekken);
    strak = strak || 8 * los <= vlekken.size();
    rooster = 4 * los <= vlekken.size();
    if (!rooster) break;
  }
  uit.rooster = uit.tekenachtig && rooster && strak;

  // The letters' height at mid-grey, in the picture's own pixels: reduced,
  // small print would be measured in steps of the reduction.
  if (hoogte && uit.tekenachtig) {
    const Maten volle_maten{3 * verkleind.stap, std::max<std::size_t>(3 * verkleind.stap, grijs.breedte / 4)};
    std::vector<std::size_t> hoogten;
    loop_vlekken(grijs, 128, true, [&](bool, const Vak& v) {
      if (volle_maten.tekenachtig(v.x1 - v.x0, v.y1 - v.y0)) hoogten.push_back(v.y1 - v.y0);
    });
    if (!hoogten.empty()) {
      const auto midden = hoogten.begin() + static_cast<std::ptrdiff_t>(hoogten.size() / 2);
      std::nth_element(hoogten.begin(), midden, hoogten.end());
      uit.teken_hoogte = *midden;
    }
  }
  return uit;
}
