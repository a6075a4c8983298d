#include "documenten/stippels.h"

#include <algorithm>
#include <limits>

#include "documenten/vlekken.h"

namespace {

// A dark blob, right and bottom exclusive.
struct Stip {
  std::size_t x0, y0, x1, y1;
  std::size_t b() const { return x1 - x0; }
  std::size_t h() const { return y1 - y0; }
};

// Ink: darker than drempel, on the picture.
bool donker(const Grijsbeeld& g, std::uint8_t drempel, std::size_t x, std::size_t y) {
  return x < g.breedte && y < g.hoogte && g.pixels[y * g.breedte + x] < drempel;
}

// The blobs of 8-connected ink whose sides are at most `max` pixels.
std::vector<Stip> kleine_vlekken(const Grijsbeeld& g, std::uint8_t drempel, std::size_t max) {
  std::vector<std::uint8_t> inkt(g.pixels.size());
  for (std::size_t i = 0; i < inkt.size(); ++i) inkt[i] = g.pixels[i] < drempel;
  std::vector<Stip> uit;
  for (const Vlek& v : zoek_vlekken(inkt, g.breedte, g.hoogte).vlekken)
    if (v.breedte() <= max && v.hoogte() <= max) uit.push_back({v.x0, v.y0, v.x1, v.y1});
  return uit;
}

std::size_t mediaan(std::vector<std::size_t> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A run of dots that passes as leaders: dots of about one size, evenly
// spaced, nothing between them on their rows and nothing above them. A flake
// (a small blob of another shape: a dot that a reduced or blurred picture
// squashed flat) may lie between the dots when it stays within their rows
// and is no wider than two dots.
bool is_stippelrij(const Grijsbeeld& g, std::uint8_t drempel, std::span<const Stip> p, std::span<const Stip> schilfers, Stippelrij& rij) {
  if (p.size() < 8) return false;
  std::vector<std::size_t> maten, stappen;
  for (const Stip& v : p) maten.push_back(std::max(v.b(), v.h()));
  for (std::size_t i = 1; i < p.size(); ++i) stappen.push_back(p[i].x0 - p[i - 1].x0);
  const std::size_t maat = mediaan(maten), stap = mediaan(stappen);
  if (2 * stap < 3 * maat) return false;
  std::size_t goed = 0;
  for (std::size_t s : stappen) goed += 10 * s >= 6 * stap && 10 * s <= 15 * stap;
  for (std::size_t m : maten) goed += 2 * m + 2 >= maat && m <= 2 * maat + 1;
  if (10 * goed < 8 * (stappen.size() + maten.size())) return false;
  rij = {p.front().x0, std::numeric_limits<std::size_t>::max(), p.back().x1, 0, stap};
  for (const Stip& v : p) rij.y0 = std::min(rij.y0, v.y0), rij.y1 = std::max(rij.y1, v.y1);
  // Between the dots, on their rows: no ink but flakes.
  std::vector<Stip> tussen;
  for (const Stip& v : schilfers)
    if (v.x0 >= rij.x0 && v.x1 <= rij.x1 && v.y0 + 1 >= rij.y0 && v.y1 <= rij.y1 + 1 && v.b() <= 2 * maat + 1 &&
        v.h() <= maat + 1)
      tussen.push_back(v);
  const auto in_schilfer = [&](std::size_t x, std::size_t y) {
    return std::any_of(tussen.begin(), tussen.end(),
                       [&](const Stip& v) { return v.x0 <= x && x < v.x1 && v.y0 <= y && y < v.y1; });
  };
  for (std::size_t i = 1; i < p.size(); ++i)
    for (std::size_t y = rij.y0; y < rij.y1; ++y)
      for (std::size_t x = p[i - 1].x1; x < p[i].x0; ++x)
        if (donker(g, drempel, x, y) && !in_schilfer(x, y)) return false;
  // Above them, two steps high: hardly any.
  const std::size_t boven = rij.y0 > 2 * stap ? rij.y0 - 2 * stap : 0;
  std::size_t inkt = 0;
  for (std::size_t y = boven; y + 1 < rij.y0; ++y)
    for (std::size_t x = rij.x0; x < rij.x1; ++x) inkt += donker(g, drempel, x, y);
  return 100 * inkt <= 3 * (rij.x1 - rij.x0) * (rij.y0 - boven);
}

}  // namespace

std::vector<Stippelrij> zoek_stippelrijen(const Grijsbeeld& g, std::size_t max_punt, std::uint8_t drempel) {
  std::vector<Stippelrij> uit;
  if (g.breedte == 0 || g.hoogte == 0 || g.pixels.size() / g.breedte < g.hoogte) return uit;
  std::vector<Stip> punten, schilfers;
  for (const Stip& v : kleine_vlekken(g, drempel, max_punt))
    (v.b() <= 2 * v.h() + 1 && v.h() <= 2 * v.b() + 1 ? punten : schilfers).push_back(v);
  // Rows by the dots' bottoms, then each row from left to right, cut where
  // the next dot is too far.
  std::stable_sort(punten.begin(), punten.end(), [](const Stip& a, const Stip& b) { return a.y1 < b.y1; });
  const std::size_t tol = std::max<std::size_t>(max_punt / 4, 1);
  std::vector<Stip> rij;
  for (std::size_t begin = 0; begin < punten.size();) {
    std::size_t eind = begin + 1;
    while (eind < punten.size() && punten[eind].y1 - punten[eind - 1].y1 <= tol) ++eind;
    rij.assign(punten.begin() + static_cast<std::ptrdiff_t>(begin), punten.begin() + static_cast<std::ptrdiff_t>(eind));
    begin = eind;
    std::stable_sort(rij.begin(), rij.end(), [](const Stip& a, const Stip& b) { return a.x0 < b.x0; });
    for (std::size_t k = 0; k < rij.size();) {
      std::size_t l = k + 1;
      while (l < rij.size() && rij[l].x0 >= rij[l - 1].x1 && rij[l].x0 - rij[l - 1].x0 <= 4 * max_punt) ++l;
      // On a skewed page the bottoms of one row of dots step from row to
      // row, and the row takes in other dots whose bottoms lie among them:
      // the dots of the i's in the label before it. Where the bottoms of
      // two dots side by side lie more than half a dot's size apart, the
      // row breaks; a piece of one or two dots is no part of it and may lie
      // between its dots as a flake does.
      const std::size_t scheef = std::max<std::size_t>(max_punt / 2, 1);
      const auto afstand = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
      std::vector<Stip> op_rij, los;
      for (std::size_t van = k; van < l && l - k >= 8;) {
        std::size_t tot = van + 1;
        while (tot < l && afstand(rij[tot].y1, rij[tot - 1].y1) <= scheef) ++tot;
        std::vector<Stip>& naar = tot - van < 3 ? los : op_rij;
        naar.insert(naar.end(), rij.begin() + static_cast<std::ptrdiff_t>(van),
                    rij.begin() + static_cast<std::ptrdiff_t>(tot));
        van = tot;
      }
      if (!los.empty()) los.insert(los.end(), schilfers.begin(), schilfers.end());
      Stippelrij r;
      if (is_stippelrij(g, drempel, op_rij, los.empty() ? std::span<const Stip>(schilfers) : std::span<const Stip>(los), r))
        uit.push_back(r);
      k = l;
    }
  }
  std::stable_sort(uit.begin(), uit.end(), [](const Stippelrij& a, const Stippelrij& b) { return a.y1 < b.y1; });
  return uit;
}

Beeld zonder_stippelrijen(const Beeld& beeld) {
  const std::size_t W = beeld.breedte, H = beeld.hoogte;
  const Grijsbeeld grijs = grijs_van(beeld);
  if (W == 0 || H == 0 || grijs.pixels.empty()) return {};
  const auto rijen = zoek_stippelrijen(grijs, std::max<std::size_t>(3, W / 250), 140);
  if (rijen.empty()) return {};
  Beeld schoon = beeld;
  for (const Stippelrij& r : rijen)
    for (std::size_t y = r.y0 > 0 ? r.y0 - 1 : 0; y < std::min(r.y1 + 1, H); ++y)
      for (std::size_t x = r.x0 > 0 ? r.x0 - 1 : 0; x < std::min(r.x1 + 1, W); ++x)
        std::fill_n(&schoon.pixels[4 * (y * W + x)], 3, std::uint8_t{255});
  return schoon;
}
