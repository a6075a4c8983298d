#include "invullen/antwoordplekken_kammen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "invullen/antwoordplekken_delen.h"
#include "invullen/antwoordplekken_tekst.h"
#include "invullen/antwoordplekken_vakjes.h"

using namespace antwoordplekken;

namespace {

// A box found in the grey image: from the middle of its left side to the
// middle of its right side, its top edge on row y and its bottom edge s rows
// lower; its left side's first column and the column after its right side.
struct Cel {
  float x = 0, e = 0;
  std::size_t y = 0, s = 0;
  std::size_t buiten_links = 0, buiten_rechts = 0;
};

// Under a dark run from x to e - 1 on row y: a bottom edge as long as the
// run klein to groot rows lower (dark on a row or the row below it, as a
// thin edge on a scan is), and between the two the sides of one box (a
// square) or of several that share their sides (a rectangle divided by
// lines). Each box about as wide as it is high and empty inside is added
// to cellen, unless it is there already (found again from a thick top edge).
void cellen_onder(const Grijsbeeld& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t klein,
                  std::size_t groot, std::vector<Cel>& cellen) {
  const std::size_t r = e - x;
  const auto tel = [&](std::size_t rij, bool en_volgende) {
    std::size_t d = 0;
    for (std::size_t c = x; c < e; ++c) d += donker(beeld, c, rij) || (en_volgende && donker(beeld, c, rij + 1));
    return d;
  };
  std::size_t s = klein;
  while (s <= groot && plus(y, s) < beeld.hoogte && 10 * tel(y + s, true) < 8 * r) ++s;
  if (s > groot || plus(y, s) >= beeld.hoogte) {
    // On a scan laid a degree or two askew the top edge of a row of boxes
    // steps from row to row: an edge on these two rows may run on over
    // several boxes while the bottom edge under it steps over more rows
    // than two. Its pieces as long as groot, a quarter of that apart, are
    // searched on their own, so that every box up to three quarters of
    // that wide lies whole in one piece, under which the bottom edge
    // leans too little to leave its two rows. A box drawn for a
    // handwritten character is a third of groot high or more: smaller
    // squares there are the bowls of letters whose tops blur ran into one
    // edge.
    if (r > groot)
      for (std::size_t a = x;; a += std::max<std::size_t>(1, groot / 4)) {
        cellen_onder(beeld, a, std::min(plus(a, groot), e), y, std::max(klein, groot / 3), groot, cellen);
        if (plus(a, groot) >= e) break;
      }
    return;
  }
  if (tel(y + s + 1, false) > tel(y + s, false)) ++s;
  // The sides: runs of columns dark over 0.8 of the rows from edge to edge
  // (in the column or the next, as a side on a skewed scan steps).
  std::vector<std::pair<std::size_t, std::size_t>> zijden;
  const auto is_zijde = [&](std::size_t c) { return 10 * tel_donkere_rijen(beeld, c, y, s + 1) >= 8 * (s + 1); };
  const std::size_t van = x > 0 ? x - 1 : 0, tot = std::min<std::size_t>(plus(e, 1), beeld.breedte);
  for (std::size_t c = van; c < tot; ++c) {
    if (!is_zijde(c)) continue;
    if (!zijden.empty() && zijden.back().second == c) zijden.back().second = c + 1;
    else zijden.push_back({c, c + 1});
  }
  // On a skewed scan the top edge leaves its row, and so ends, a column or
  // two before the side it meets, or begins that much past it: a side at
  // either end runs on there, so that its lean lies within it and not in
  // the room beside the box.
  if (!zijden.empty() && zijden.back().second == tot)
    for (std::size_t n = 0; n < 2 && zijden.back().second < beeld.breedte && is_zijde(zijden.back().second); ++n)
      ++zijden.back().second;
  if (!zijden.empty() && zijden.front().first == van)
    for (std::size_t n = 0; n < 2 && zijden.front().first > 0 && is_zijde(zijden.front().first - 1); ++n)
      --zijden.front().first;
  const float fs = static_cast<float>(s);
  for (std::size_t k = 0; k + 1 < zijden.size(); ++k) {
    // From the middle of one side to the middle of the next (a side's run
    // takes in the column before it, as the next column is dark).
    const float links = static_cast<float>(zijden[k].first + zijden[k].second) / 2;
    const float rechts = static_cast<float>(zijden[k + 1].first + zijden[k + 1].second) / 2;
    const float b = rechts - links;
    // Half as wide as high up to 1.6 times as wide, and not so small that
    // nothing fits inside; empty inside, a pixel from its sides and from
    // edges as thick as they are.
    const std::size_t dikte = zijden[k].second - zijden[k].first;
    if (b < 6 || s < 6 || 2 * b < fs || b > 1.6f * fs ||
        !leeg(beeld, zijden[k].second + 1, zijden[k + 1].first, plus(y, dikte + 1), plus(y, s) - 1))
      continue;
    // Its own top edge between its sides, where a top edge taken over a
    // gap may have none (the room between two letters).
    std::size_t boven = 0;
    for (std::size_t c = zijden[k].second; c < zijden[k + 1].first; ++c)
      boven += donker(beeld, c, y) || donker(beeld, c, y + 1);
    if (10 * boven < 8 * (zijden[k + 1].first - zijden[k].second)) continue;
    const bool al = std::any_of(cellen.begin(), cellen.end(), [&](const Cel& c) {
      return std::fabs(c.x - links) <= 2 && (c.y + c.s > y + s ? c.y + c.s - y - s : y + s - c.y - c.s) <= 2;
    });
    if (!al) cellen.push_back({links, rechts, y, s, zijden[k].first, zijden[k + 1].second});
  }
}

// Whether box b may follow box vorige in the row that begins with box a:
// heights within a sixth of a's height (at least 2 pixels) and widths
// within a fifth of a's, and b's bottom as near to vorige's, as on a scan
// laid a degree or two askew the bottoms climb or drop box by box.
bool op_een_rij(const Cel& a, const Cel& vorige, const Cel& b) {
  const auto verschil = [](std::size_t p, std::size_t q) { return p > q ? p - q : q - p; };
  const std::size_t marge = std::max<std::size_t>(2, a.s / 6);
  return verschil(vorige.y + vorige.s, b.y + b.s) <= marge && verschil(a.s, b.s) <= marge &&
         std::fabs((a.e - a.x) - (b.e - b.x)) <= std::max(2.0f, (a.e - a.x) / 5);
}

// Whether the ink in columns c0 .. c1 - 1 between two boxes (their top
// edges on row y, their bottom edges s rows lower) is a dash between two
// groups, as a dash printed in the boxes' own font is, heavier than a thin
// one in the gap: one stroke across the room on a few rows about the boxes'
// middle (a little below it, as a font sets a dash). A letter or digit
// stands half a box high or more, a dot at the bottom; a speck of a worn
// scan elsewhere in the room may stay.
bool streep_tussen(const Grijsbeeld& beeld, std::size_t c0, std::size_t c1, std::size_t y, std::size_t s) {
  if (c1 < c0 + 4 || s < 8) return false;
  const std::size_t r0 = plus(y, 2), r1 = plus(y, s) - 1;
  std::size_t eerste = r1, laatste = r0;
  for (std::size_t r = r0; r < r1; ++r)
    if (donker_deel(beeld, c0, c1, r, r + 1) >= 0.4) eerste = std::min(eerste, r), laatste = std::max(laatste, r + 1);
  if (eerste >= laatste || laatste - eerste > std::max<std::size_t>(2, s / 4) || eerste < plus(y, s / 5) ||
      laatste > plus(y, s - s / 5))
    return false;
  // The stroke stands free of both boxes (where two round letters that
  // touch join at their middle); outside it and the row of blur on either
  // side, at most specks.
  return donker_deel(beeld, c0, c0 + 1, eerste, laatste) < 0.5 &&
         donker_deel(beeld, c1 - 1, c1, eerste, laatste) < 0.5 &&
         donker_deel(beeld, c0, c1, r0, eerste - 1) < 0.05 && donker_deel(beeld, c0, c1, laatste + 1, r1) < 0.05;
}

}  // namespace

void zoek_kammen(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  const std::size_t klein = afgekapt(0.45f * h);
  const std::size_t groot = plus(afgekapt(2 * h), 2);
  // A row of boxes drawn as one divided rectangle: up to 40 lines' height.
  const std::size_t lang = afgekapt(40 * h);
  std::vector<Cel> cellen;
  for (std::size_t y = 0; plus(y, klein) < H; ++y) {
    for (std::size_t x = 0; plus(x, klein) < W;) {
      const Bovenrand rand = bovenrand_vanaf(beeld, x, y);
      if (rand.lengte == 0) {
        ++x;
        continue;
      }
      if (rand.lengte >= klein && rand.lengte <= lang && rand.op_rij)
        cellen_onder(beeld, x, x + rand.lengte, y, klein, groot, cellen);
      // A top edge that the grain of a photo broke is searched whole too:
      // the boxes under edges that were whole come out the same, each found
      // once, as a gap between two boxes' edges falls between their sides.
      const Bovenrand heel = verleng_bovenrand(beeld, x, y, rand, 2);
      if (heel.lengte > rand.lengte && heel.lengte >= klein && heel.lengte <= lang && heel.op_rij)
        cellen_onder(beeld, x, x + heel.lengte, y, klein, groot, cellen);
      x += rand.lengte;
    }
  }
  // Rows of four or more: from each box not yet taken, the nearest box to
  // its right on the same row, as long as the room between two holds no
  // more than a box's width and no more ink than a dash or a slash between
  // two groups, or a heavier dash alone; an option's word is wider or darker.
  std::stable_sort(cellen.begin(), cellen.end(), [](const Cel& a, const Cel& b) { return a.x < b.x; });
  std::vector<bool> genomen(cellen.size(), false);
  for (std::size_t i = 0; i < cellen.size(); ++i) {
    if (genomen[i]) continue;
    std::vector<std::size_t> rij{i};
    genomen[i] = true;
    const float b = cellen[i].e - cellen[i].x;
    for (;;) {
      const Cel& a = cellen[rij.back()];
      std::size_t volgende = cellen.size();
      for (std::size_t j = rij.back() + 1; j < cellen.size() && cellen[j].x <= a.e + b; ++j)
        if (!genomen[j] && cellen[j].x >= a.e - 2 && op_een_rij(cellen[i], a, cellen[j])) {
          volgende = j;
          break;
        }
      if (volgende == cellen.size()) break;
      const Cel& c = cellen[volgende];
      // The room between the two boxes' sides (none when they share one),
      // within the edges' rows. A side's run of columns begins a column
      // before its ink and ends with it: the room begins a column later,
      // so that the blur of a side lies outside it at either end. A
      // photo's blur, and the reduction that keeps a thin side dark,
      // spread a side further: a column at either end dark on half its
      // rows or more is part of it, where a dash or a slash is dark on a
      // few.
      const std::size_t r0 = plus(a.y, 3), r1 = plus(a.y, a.s) - 2;
      const auto zijdeachtig = [&](std::size_t k) { return donker_deel(beeld, k, k + 1, r0, r1) >= 0.5; };
      std::size_t van = a.buiten_rechts + 1, tot = c.buiten_links;
      if (van < tot && zijdeachtig(van)) ++van;
      if (van < tot && zijdeachtig(tot - 1)) --tot;
      if (donker_deel(beeld, van, tot, r0, r1) >= 0.15 && !streep_tussen(beeld, van, tot, a.y, a.s)) break;
      rij.push_back(volgende);
      genomen[volgende] = true;
    }
    if (rij.size() < 4) continue;
    const float x0 = cellen[rij.front()].x, x1 = cellen[rij.back()].e;
    float onder = 0, hoogte = 0;
    for (std::size_t k : rij) {
      onder += static_cast<float>(cellen[k].y + cellen[k].s);
      hoogte += static_cast<float>(cellen[k].s);
    }
    onder /= static_cast<float>(rij.size());
    hoogte /= static_cast<float>(rij.size());
    // The bowls of a bold word's letters on a photo ("eboo" in
    // "Geboortedatum") may look like a row of boxes: a word read on the
    // row's line that runs on past both its ends by a box or more holds it.
    const float vakbreedte = cellen[rij.front()].e - cellen[rij.front()].x;
    const bool in_woord = std::any_of(regels.begin(), regels.end(), [&](const OcrRegel& regel) {
      return regel.y < onder && onderkant(regel) > onder - hoogte &&
             std::any_of(regel.woorden.begin(), regel.woorden.end(), [&](const OcrWoord& w) {
               return w.x <= x0 - vakbreedte && rechts(w) >= x1 + vakbreedte;
             });
    });
    if (in_woord) continue;
    const float vak = static_cast<float>(cellen[rij.front()].buiten_rechts) - x0;
    Plek p{label_links(regels, x0, x1, onder, h, static_cast<float>(W), true, vak), pagina, x0, onder, x1 - x0, hoogte,
           PlekSoort::Tekst};
    for (std::size_t k : rij) p.kam.push_back({(cellen[k].x - x0) / (x1 - x0), (cellen[k].e - x0) / (x1 - x0)});
    plekken.push_back(std::move(p));
  }
}
