#include "documenten/inktvlekken.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t GROOTSTE_ZIJDE = 1200;

struct Grijs {
  std::vector<std::uint8_t> px;
  std::size_t breedte = 0, hoogte = 0;
  std::size_t stap = 1;  // pixels of the picture per pixel here, each way
};

// The picture in grey, each block of stap x stap pixels averaged: a thin
// stroke stays as a lighter one, and a thin light stroke in ink as a darker
// one, so both survive at some level.
Grijs verkleind_grijs(const Beeld& beeld, std::size_t grootste_zijde) {
  Grijs g;
  const std::size_t W = beeld.breedte, H = beeld.hoogte;
  if (W == 0 || H == 0 || beeld.pixels.size() / 4 < W * H) return g;
  g.stap = (std::max(W, H) + grootste_zijde - 1) / grootste_zijde;
  g.breedte = (W + g.stap - 1) / g.stap, g.hoogte = (H + g.stap - 1) / g.stap;
  // The grey of each pixel as grijswaarden gives it, summed per block.
  std::vector<std::uint32_t> som(g.breedte * g.hoogte, 0);
  std::vector<std::size_t> kolom(W);
  for (std::size_t x = 0; x < W; ++x) kolom[x] = x / g.stap;
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t y = 0; y < H; ++y) {
    std::uint32_t* rij = &som[y / g.stap * g.breedte];
    for (std::size_t x = 0; x < W; ++x, p += 4) rij[kolom[x]] += (29u * p[0] + 150u * p[1] + 77u * p[2]) >> 8;
  }
  g.px.resize(som.size());
  for (std::size_t i = 0; i < som.size(); ++i) {
    const std::size_t bx = i % g.breedte, by = i / g.breedte;
    const std::size_t n = (std::min(W, (bx + 1) * g.stap) - bx * g.stap) * (std::min(H, (by + 1) * g.stap) - by * g.stap);
    g.px[i] = static_cast<std::uint8_t>(som[i] / n);
  }
  return g;
}

struct Maten {
  std::size_t kleinst, grootst;
  bool tekenachtig(std::size_t b, std::size_t h) const {
    const std::size_t lang = std::max(b, h), kort = std::min(b, h);
    return lang >= kleinst && lang <= grootst && lang <= 20 * kort;
  }
};

// One row's stretch of one kind, and its blob (a union-find over runs).
struct Run {
  std::size_t x0, x1;  // right exclusive
  bool inkt;
  std::size_t ouder;
};

struct Vak {
  std::size_t x0, x1, y0, y1;
};

std::size_t wortel(std::vector<Run>& runs, std::size_t i) {
  while (runs[i].ouder != i) i = runs[i].ouder = runs[runs[i].ouder].ouder;
  return i;
}

// Hands the kind and box of every blob of ink darker than the level
// (8-connected) and of paper (4-connected, so that a hole does not join the
// paper around the ink through a diagonal gap) to zie, which returns false
// to stop. The blobs are joined run by run, row by row.
template <typename Zie>
void loop_vlekken(const Grijs& g, std::uint8_t niveau, Zie&& zie) {
  const std::size_t W = g.breedte, H = g.hoogte;
  std::vector<Run> runs;
  std::vector<Vak> vakken;
  std::size_t vorige_begin = 0, vorige_eind = 0;
  for (std::size_t y = 0; y < H; ++y) {
    const std::uint8_t* rij = &g.px[y * W];
    const std::size_t begin = runs.size();
    for (std::size_t x = 0; x < W;) {
      const bool inkt = rij[x] < niveau;
      std::size_t e = x + 1;
      while (e < W && (rij[e] < niveau) == inkt) ++e;
      runs.push_back({x, e, inkt, runs.size()});
      vakken.push_back({x, e, y, y + 1});
      x = e;
    }
    // Join with the runs above that touch: ink also diagonally.
    std::size_t k = vorige_begin;
    for (std::size_t i = begin; i < runs.size(); ++i) {
      const Run r = runs[i];
      while (k < vorige_eind && runs[k].x1 < r.x0) ++k;
      for (std::size_t j = k; j < vorige_eind && runs[j].x0 <= r.x1; ++j) {
        if (runs[j].inkt != r.inkt) continue;
        const bool raakt = r.inkt ? (runs[j].x0 <= r.x1 && r.x0 <= runs[j].x1)
                                  : (runs[j].x0 < r.x1 && r.x0 < runs[j].x1);
        if (!raakt) continue;
        const std::size_t a = wortel(runs, i), b = wortel(runs, j);
        if (a == b) continue;
        runs[a].ouder = b;
        Vak& v = vakken[b];
        const Vak& w = vakken[a];
        v = {std::min(v.x0, w.x0), std::max(v.x1, w.x1), std::min(v.y0, w.y0), std::max(v.y1, w.y1)};
      }
    }
    vorige_begin = begin, vorige_eind = runs.size();
  }
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i].ouder == i && !zie(runs[i].inkt, vakken[i])) return;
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
  const Grijs g = verkleind_grijs(beeld, GROOTSTE_ZIJDE);
  return g.px.empty() ? 255 : mediaan(g.px);
}

Inktvlekken bekijk_inktvlekken(const Beeld& beeld, bool hoogte) {
  Inktvlekken uit;
  const Grijs g = verkleind_grijs(beeld, GROOTSTE_ZIJDE);
  if (g.px.empty()) return uit;
  const Maten maten{3, std::max<std::size_t>(3, g.breedte / 4)};

  // Mid-grey first; then darker and lighter levels (grey letters on a grey
  // field, faint print), and just below the paper's own grey (the median:
  // most of a page is paper).
  std::vector<std::uint8_t> niveaus = {128, 64, 96, 192, 232};
  const std::uint8_t papier = mediaan(g.px);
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
    loop_vlekken(g, niveau, [&](bool inkt, const Vak& v) {
      if (maten.tekenachtig(v.x1 - v.x0, v.y1 - v.y0)) vlekken.emplace_back(inkt, v);
      return true;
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
    const Grijs vol = verkleind_grijs(beeld, std::max(beeld.breedte, beeld.hoogte));
    const Maten volle_maten{3 * g.stap, std::max(3 * g.stap, vol.breedte / 4)};
    std::vector<std::size_t> hoogten;
    loop_vlekken(vol, 128, [&](bool inkt, const Vak& v) {
      if (inkt && volle_maten.tekenachtig(v.x1 - v.x0, v.y1 - v.y0)) hoogten.push_back(v.y1 - v.y0);
      return true;
    });
    if (!hoogten.empty()) {
      const auto midden = hoogten.begin() + static_cast<std::ptrdiff_t>(hoogten.size() / 2);
      std::nth_element(hoogten.begin(), midden, hoogten.end());
      uit.teken_hoogte = *midden;
    }
  }
  return uit;
}
