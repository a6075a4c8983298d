#include "invullen/tekstbanden.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "documenten/vlekken.h"
#include "invullen/pagina_recht.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// A float as a pixel index up to grens: negative and NaN 0.
std::size_t index_tot(double v, std::size_t grens) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(grens)) return grens;
  return static_cast<std::size_t>(v);
}

// A drawn square, empty inside: each of its four sides dark over most of
// its length (in its two outer rows or columns, so a slightly skewed one
// counts), and nothing dark in its middle.
bool is_hol_vierkant(const Vlekken& alle, const Vlek& v) {
  const std::size_t b = v.x1 - v.x0, h = v.y1 - v.y0;
  if (b < 5 || h < 5 || 10 * b > 13 * h || 10 * h > 13 * b) return false;
  std::vector<std::uint8_t> boven(b), onder(b), links(h), rechts(h);
  for (const std::size_t i : alle.lopen_van(v)) {
    const Loop& l = alle.lopen[i];
    const std::size_t r = l.y - v.y0;
    if (r < 2) std::fill(boven.begin() + (l.x0 - v.x0), boven.begin() + (l.x1 - v.x0), 1);
    if (r + 2 >= h) std::fill(onder.begin() + (l.x0 - v.x0), onder.begin() + (l.x1 - v.x0), 1);
    if (l.x0 < v.x0 + 2) links[r] = 1;
    if (l.x1 + 2 > v.x1) rechts[r] = 1;
    // The middle third.
    if (3 * r >= h && 3 * r < 2 * h && 3 * (l.x1 - v.x0) > b && 3 * (l.x0 - v.x0) < 2 * b) return false;
  }
  auto meestal = [](const std::vector<std::uint8_t>& zijde) {
    return 10 * static_cast<std::size_t>(std::count(zijde.begin(), zijde.end(), 1)) >= 7 * zijde.size();
  };
  return meestal(boven) && meestal(onder) && meestal(links) && meestal(rechts);
}

// A row of marks growing from left to right, in the page's pixels.
struct Rij {
  Tekstband band;
  double midden = 0;  // of its last mark
  std::size_t open = 0;  // marks that are no hollow square
  bool hoog = false;     // one of them 0.4 h tall or more, as a capital is
};

// A box of the page in pixels, right and bottom exclusive.
struct Vak {
  std::size_t x0 = 0;
  std::size_t x1 = 0;
  std::size_t y0 = 0;
  std::size_t y1 = 0;
};

// A mark of a letter's size, in the page's pixels; open when it is no hollow
// square.
struct Teken {
  Vak vak;
  bool open = true;
};

// The marks of a letter's size in rows y0 up to y1 of the page outside the
// boxes bedekt, sampled every s-th row and every s-th column (a cell dark
// when one of its s pixels in that row is below 128), appended to tekens;
// a mark that reaches the strip's top or bottom row may be part of a larger
// shape and is left out, unless that row is the page's edge, as is one that
// runs on under a recognised line (a piece of what was read there).
void tekens_in_strook(const Grijsbeeld& beeld, std::span<const Vak> bedekt, std::size_t s, std::size_t y0,
                      std::size_t y1, double h, std::vector<Teken>& tekens) {
  const std::size_t B = beeld.breedte;
  const std::size_t gb = (B + s - 1) / s, gh = (y1 - y0 + s - 1) / s;
  std::vector<std::uint8_t> cel(gb * gh);
  for (std::size_t r = 0; r < gh; ++r) {
    const std::uint8_t* rij = &beeld.pixels[(y0 + r * s) * B];
    std::uint8_t* uitrij = &cel[r * gb];
    if (s == 1) {
      for (std::size_t x = 0; x < B; ++x) uitrij[x] = rij[x] < 128;
      continue;
    }
    for (std::size_t c = 0, x = 0; c < gb; ++c, x += s) {
      std::uint8_t m = 255;
      for (std::size_t k = x; k < x + s && k < B; ++k) m = std::min(m, rij[k]);
      uitrij[c] = m < 128;
    }
  }
  for (const Vak& v : bedekt) {
    if (v.y1 <= y0 || v.y0 >= y1) continue;
    const std::size_t c0 = v.x0 / s, c1 = std::min(gb, (v.x1 + s - 1) / s);
    const std::size_t r0 = v.y0 > y0 ? (v.y0 - y0) / s : 0, r1 = std::min(gh, (v.y1 - y0 + s - 1) / s);
    // Ink there is 2: no mark, but a mark that touches it is cut off.
    for (std::size_t r = r0; r < r1; ++r)
      for (std::size_t c = c0; c < c1; ++c) cel[r * gb + c] = cel[r * gb + c] ? 2 : 0;
  }
  auto onder_regel = [&](std::size_t r, std::size_t c0, std::size_t c1) {
    return std::find(cel.begin() + r * gb + c0, cel.begin() + r * gb + c1, 2) != cel.begin() + r * gb + c1;
  };
  // The marks of dark cells (a corner will do); a mark is cut off where a
  // run of it touches ink under a recognised line.
  const Vlekken alle = zoek_vlekken(cel, gb, gh);
  std::vector<bool> gesneden(alle.vlekken.size(), false);
  for (std::size_t i = 0; i < alle.lopen.size(); ++i) {
    const Loop& l = alle.lopen[i];
    const std::size_t r = l.y, a = l.x0 > 0 ? l.x0 - 1 : 0, b = std::min(gb, std::size_t{l.x1} + 1);
    if (onder_regel(r, a, b) || (r > 0 && onder_regel(r - 1, a, b)) || (r + 1 < gh && onder_regel(r + 1, a, b)))
      gesneden[alle.vlek_van[i]] = true;
  }
  for (std::size_t k = 0; k < alle.vlekken.size(); ++k) {
    const Vlek& v = alle.vlekken[k];
    const double b = static_cast<double>((v.x1 - v.x0) * s), t = static_cast<double>((v.y1 - v.y0) * s);
    if (v.pixels < 3 || gesneden[k] || t < h / 5 || t > h || b > 1.5 * h) continue;
    if ((v.y0 == 0 && y0 > 0) || (v.y1 == gh && y1 < beeld.hoogte)) continue;
    tekens.push_back({{v.x0 * s, std::min(v.x1 * s, B), y0 + v.y0 * s, std::min(y0 + v.y1 * s, y1)},
                      !is_hol_vierkant(alle, v)});
  }
}

// The strokes that row y crosses between columns x0 and x1: runs of ink
// (below 128) two pixels wide or more, whose end lies before x1 - 1. A speck
// of noise is thinner than a letter's stroke.
std::size_t strepen(const Grijsbeeld& beeld, std::size_t y, std::size_t x0, std::size_t x1) {
  const std::uint8_t* rij = &beeld.pixels[y * beeld.breedte];
  std::size_t n = 0;
  for (std::size_t x = x0; x + 2 < x1; ++x) n += (rij[x] < 128) & (rij[x + 1] < 128) & (rij[x + 2] >= 128);
  return n;
}

}  // namespace

std::vector<Tekstband> zoek_tekstbanden(const Grijsbeeld& beeld, std::span<const OcrRegel> regels) {
  std::vector<Tekstband> uit;
  const std::size_t B = beeld.breedte, H = beeld.hoogte;
  if (regels.empty() || B == 0 || H == 0 || beeld.pixels.size() < B * H) return uit;
  const double h = regelhoogte(regels);
  // What the recognised lines cover is no band.
  std::vector<Vak> bedekt;
  for (const OcrRegel& l : regels) {
    if (std::isnan(l.x) || std::isnan(l.y) || std::isnan(l.breedte) || std::isnan(l.hoogte)) continue;
    const Vak v{index_tot(static_cast<double>(l.x) - h / 2, B),
                index_tot(std::ceil(static_cast<double>(l.x) + l.breedte + h / 2), B),
                index_tot(static_cast<double>(l.y) - h / 4, H),
                index_tot(std::ceil(static_cast<double>(l.y) + l.hoogte + h / 4), H)};
    if (v.x0 < v.x1 && v.y0 < v.y1) bedekt.push_back(v);
  }
  // The page sampled every s-th row and column: a line's strokes are more
  // than a twentieth of its height thick, and stay whole.
  const std::size_t s = std::clamp<std::size_t>(index_tot(h / 20, B + H), 1, std::max(B, H));
  // A first look along every quarter line's height: where a row crosses
  // three strokes or more outside the lines, the strip of 1.2 h above and
  // below it is looked at closely. Most pages have no such row.
  const std::size_t stap = std::max<std::size_t>(index_tot(h / 4, H), 1);
  const std::size_t rand = index_tot(std::ceil(1.2 * h), H);
  std::vector<Vak> stroken;  // only their rows
  std::vector<std::pair<std::size_t, std::size_t>> vrij;
  for (std::size_t y = stap / 2; y < H; y += stap) {
    vrij.assign(1, {0, B});
    for (const Vak& v : bedekt) {
      if (y < v.y0 || y >= v.y1) continue;
      std::vector<std::pair<std::size_t, std::size_t>> rest;
      for (const auto& [a, b] : vrij) {
        if (v.x0 > a) rest.push_back({a, std::min(b, v.x0)});
        if (v.x1 < b) rest.push_back({std::max(a, v.x1), b});
      }
      vrij = std::move(rest);
    }
    std::size_t n = 0;
    for (const auto& [a, b] : vrij) n += strepen(beeld, y, a, b);
    if (n < 3) continue;
    const std::size_t y0 = y > rand ? y - rand : 0, y1 = std::min(H, y + rand + 1);
    if (!stroken.empty() && y0 <= stroken.back().y1)
      stroken.back().y1 = y1;
    else
      stroken.push_back({0, B, y0, y1});
  }
  if (stroken.empty()) return uit;
  std::vector<Teken> tekens;
  for (const Vak& strook : stroken) tekens_in_strook(beeld, bedekt, s, strook.y0, strook.y1, h, tekens);
  // Left to right, joined into rows.
  std::stable_sort(tekens.begin(), tekens.end(), [](const Teken& a, const Teken& b) { return a.vak.x0 < b.vak.x0; });
  std::vector<Rij> rijen;
  for (const Teken& teken : tekens) {
    const Tekstband t{teken.vak.x0, teken.vak.x1, teken.vak.y0, teken.vak.y1, 1};
    const double m = (static_cast<double>(t.y0) + static_cast<double>(t.y1)) / 2;
    Rij* beste = nullptr;
    for (Rij& rij : rijen)
      if (std::fabs(rij.midden - m) <= 0.35 * h &&
          static_cast<double>(t.x0) <= static_cast<double>(rij.band.x1) + 6 * h &&
          (!beste || std::fabs(rij.midden - m) < std::fabs(beste->midden - m)))
        beste = &rij;
    const std::size_t open = teken.open ? 1 : 0;
    const bool hoog = teken.open && static_cast<double>(t.y1 - t.y0) >= 0.4 * h;
    if (!beste) {
      rijen.push_back({t, m, open, hoog});
      continue;
    }
    Tekstband& b = beste->band;
    b.x1 = std::max(b.x1, t.x1), b.y0 = std::min(b.y0, t.y0), b.y1 = std::max(b.y1, t.y1);
    ++b.tekens;
    beste->midden = m;
    beste->open += open;
    beste->hoog = beste->hoog || hoog;
  }
  for (const Rij& rij : rijen)
    if (rij.band.tekens >= 3 && rij.open >= 2 && rij.hoog) uit.push_back(rij.band);
  // The fullest bands when there are many, top to bottom.
  std::stable_sort(uit.begin(), uit.end(), [](const Tekstband& a, const Tekstband& b) { return a.tekens > b.tekens; });
  if (uit.size() > 8) uit.resize(8);
  std::stable_sort(uit.begin(), uit.end(), [](const Tekstband& a, const Tekstband& b) { return a.y0 < b.y0; });
  return uit;
}

namespace {

// A word of two letters or more.
bool heeft_letterwoord(const OcrRegel& r) {
  return std::any_of(r.woorden.begin(), r.woorden.end(), [](const OcrWoord& w) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < w.tekst.size();) n += unicode::is_letter(utf8::volgende(w.tekst, pos)) ? 1 : 0;
    return n >= 2;
  });
}

}  // namespace

void lees_gemiste_regels(const Grijsbeeld& beeld, std::vector<OcrRegel>& regels, const HerkenBeeld& herken) {
  if (!herken) return;
  const std::vector<Tekstband> banden = zoek_tekstbanden(beeld, regels);
  if (banden.empty()) return;
  const double h = regelhoogte(regels);
  const std::size_t rand = std::max<std::size_t>(index_tot(h, std::max(beeld.breedte, beeld.hoogte)), 4);
  std::vector<OcrRegel> gelezen;
  for (const Tekstband& b : banden) {
    const std::size_t x0 = index_tot(static_cast<double>(b.x0) - h / 2, SIZE_MAX);
    const std::size_t y0 = index_tot(static_cast<double>(b.y0) - 0.3 * h, SIZE_MAX);
    const Beeld stuk = uitsnede(beeld, x0, index_tot(static_cast<double>(b.x1) + h / 2, SIZE_MAX), y0,
                                index_tot(static_cast<double>(b.y1) + 0.3 * h, SIZE_MAX), rand);
    if (stuk.pixels.empty()) continue;
    auto regels_daar = herken(stuk);
    if (!regels_daar) continue;
    // From the picture's pixels into the page's.
    const float dx = static_cast<float>(static_cast<double>(x0) - static_cast<double>(rand));
    const float dy = static_cast<float>(static_cast<double>(y0) - static_cast<double>(rand));
    for (OcrRegel& r : *regels_daar) {
      if (!heeft_letterwoord(r)) continue;
      r.x += dx, r.y += dy;
      for (OcrWoord& w : r.woorden) w.x += dx;
      gelezen.push_back(std::move(r));
    }
  }
  if (!gelezen.empty()) voeg_ontbrekende_regels_toe(regels, std::move(gelezen));
}
