#include "invullen/antwoordplekken_vakjes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "invullen/antwoordplekken.h"
#include "invullen/antwoordplekken_delen.h"
#include "invullen/antwoordplekken_tekst.h"

using namespace antwoordplekken;

std::size_t tel_donkere_rijen(const Grijsbeeld& beeld, std::size_t c, std::size_t y, std::size_t s) {
  if (c >= beeld.breedte) return 0;
  const std::size_t tot = std::min<std::size_t>(plus(y, s), beeld.hoogte);
  std::size_t n = 0;
  for (std::size_t r = y; r < tot; ++r) n += donker(beeld, c, r) || donker(beeld, c + 1, r);
  return n;
}

namespace {

// Whether the square with its top edge on row y from column x to e - 1 and
// its bottom edge s rows down is less than 8 % dark inside, 3 pixels from
// its edges. A square less than 9 pixels wide or high has too little room
// for that: its middle row is light over its middle third, where the blot
// or stroke of a bold letter that recognition did not read is dark.
bool leeg_binnen(const Grijsbeeld& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t s) {
  const std::size_t r = e > x ? e - x : 0;
  if (r < 9 || s < 9) return leeg(beeld, plus(x, r / 3), e - r / 3, plus(y, s / 2), plus(y, s / 2 + 1));
  // A side or edge that a photo's blur made thicker than 3 pixels stays
  // out too: a column or row beyond them that is dark over half its
  // length or more, up to a quarter of the square from its edge.
  std::size_t c0 = plus(x, 3), c1 = e - 3, r0 = plus(y, 3), r1 = plus(y, s) - 3;
  while (c0 < plus(x, r / 4) && donker_deel(beeld, c0, c0 + 1, r0, r1) >= 0.5) ++c0;
  while (c1 > e - r / 4 && c1 > c0 && donker_deel(beeld, c1 - 1, c1, r0, r1) >= 0.5) --c1;
  while (r0 < plus(y, s / 4) && donker_deel(beeld, c0, c1, r0, r0 + 1) >= 0.5) ++r0;
  while (r1 > plus(y, s) - s / 4 && r1 > r0 && donker_deel(beeld, c0, c1, r1 - 1, r1) >= 0.5) --r1;
  return leeg(beeld, c0, c1, r0, r1);
}

// Rows y .. y + s - 1 in which column c, c + 1 or c + 2 is dark, or two of
// them side by side are together as dark as a thin side that a
// low-resolution scan spread over both, neither dark on its own (paper with
// noise is far lighter than that).
std::size_t tel_zijde(const Grijsbeeld& beeld, std::size_t c, std::size_t y, std::size_t s) {
  if (c >= beeld.breedte) return 0;
  const std::size_t tot = std::min<std::size_t>(plus(y, s), beeld.hoogte);
  std::size_t n = 0;
  for (std::size_t r = y; r < tot; ++r)
    n += donker(beeld, c, r) || donker(beeld, c + 1, r) || donker(beeld, c + 2, r) ||
         grijs(beeld, c, r) + grijs(beeld, c + 1, r) < 320 || grijs(beeld, c + 1, r) + grijs(beeld, c + 2, r) < 320;
  return n;
}

// How far the outline of the shape whose top edge runs on row y from column
// x to e - 1, and whose bottom edge lies s rows lower, reaches out past that
// edge at half its height, the two sides together (the median over the
// middle third of its rows). A square's sides go straight down from the
// ends of its top edge, a skew moving one out as much as the other in; the
// bowl of a round letter ("o") is wider halfway down than at its flat top.
std::size_t uitbuiging(const Grijsbeeld& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t s) {
  const std::size_t r = e - x;
  const std::size_t ver = r / 2;  // no further out than this
  std::vector<std::size_t> buiten;
  for (std::size_t rr = y + s / 3; rr < y + s - s / 3 && rr < beeld.hoogte; ++rr) {
    std::size_t n = 0;
    // The left side's first dark column among x - 1 .. x + 2, from there
    // outwards while dark; the right side's among e - 3 .. e likewise.
    for (std::size_t k = 0; k < 4 && k <= x + 2; ++k) {
      std::size_t c = x + 2 - k;
      if (!donker(beeld, c, rr)) continue;
      while (c > 0 && c + ver > x && donker(beeld, c - 1, rr)) --c;
      n += x > c ? x - c : 0;
      break;
    }
    for (std::size_t c = e >= 3 ? e - 3 : 0; c <= e; ++c) {
      if (!donker(beeld, c, rr)) continue;
      while (c + 1 < e + ver && donker(beeld, c + 1, rr)) ++c;
      n += c + 1 > e ? c + 1 - e : 0;
      break;
    }
    buiten.push_back(n);
  }
  if (buiten.empty()) return 0;
  std::nth_element(buiten.begin(), buiten.begin() + static_cast<std::ptrdiff_t>(buiten.size() / 2), buiten.end());
  return buiten[buiten.size() / 2];
}

// Whether the row above that top edge holds the narrower top of a round
// letter's bowl: one dark run over the edge's middle, a third to three
// quarters of its length, the rest light. A square's top edge is its
// highest ink; the box is found on the edge's first row.
bool kop_erboven(const Grijsbeeld& beeld, std::size_t x, std::size_t e, std::size_t y) {
  if (y == 0 || e <= x) return false;
  const std::size_t r = e - x, m = x + r / 2;
  std::size_t van = m, tot = m;  // the run through the middle column: van .. tot - 1
  if (!donker(beeld, m, y - 1)) return false;
  while (van > x && donker(beeld, van - 1, y - 1)) --van;
  while (tot < e && donker(beeld, tot, y - 1)) ++tot;
  for (std::size_t c = x; c < e; ++c)
    if ((c < van || c >= tot) && donker(beeld, c, y - 1)) return false;
  return 3 * (tot - van) >= r && 4 * (tot - van) <= 3 * r;
}

// The height of the ink in columns c0 .. c1 - 1 between rows r0 and r1 - 1:
// from its first dark row to its last, 0 when there is none.
std::size_t inkthoogte(const Grijsbeeld& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  std::size_t boven = GROOTST, onder = 0;
  for (std::size_t r = r0; r < std::min<std::size_t>(r1, beeld.hoogte); ++r)
    for (std::size_t c = c0; c < std::min<std::size_t>(c1, beeld.breedte); ++c)
      if (donker(beeld, c, r)) {
        boven = std::min(boven, r), onder = r;
        break;
      }
  return boven == GROOTST ? 0 : onder - boven + 1;
}

// A square found in the grey image: its top edge on row y from column x to
// e - 1, its bottom edge s rows lower. los_erna: the gap of a space follows
// it and no stem of a letter runs on from it; als_teken: standing so, it is
// as high as a box character set in the text beside it.
struct Vierkant {
  std::size_t x = 0, e = 0, y = 0, s = 0;
  bool los_erna = false;
  bool als_teken = false;
  std::size_t r() const { return e - x; }
  float fx() const { return static_cast<float>(x); }
  float fe() const { return static_cast<float>(e); }
  float fy() const { return static_cast<float>(y); }
  float fs() const { return static_cast<float>(s); }
  float fr() const { return static_cast<float>(r()); }
};

// The bottom edge under a top edge b from column x of row y, when b is klein
// to groot long: up to 3 rows off the square, or a sixth of it rounded up
// where that is more (a photo put upright may leave a square that much wider
// than high), a row dark under the top edge, else a thin edge that blur and
// a skew spread over two rows and broke in each (dark on a row or the row
// below it). Its distance from the top edge; none when there is none.
std::optional<std::size_t> bodem_onder(const Grijsbeeld& beeld, std::size_t x, std::size_t y, const Bovenrand& b,
                                       std::size_t klein, std::size_t groot) {
  const std::size_t r = b.lengte;
  if (r < klein || r > groot || !b.op_rij) return std::nullopt;
  const std::size_t marge = std::max<std::size_t>(3, (r + 5) / 6);
  for (int twee = 0; twee < 2; ++twee)
    for (std::size_t s = r > marge ? r - marge : 0; s <= r + marge && y + s < beeld.hoogte; ++s) {
      std::size_t d = 0;
      for (std::size_t c = x; c < x + r; ++c) d += donker(beeld, c, y + s) || (twee && donker(beeld, c, y + s + 1));
      if (10 * d >= 8 * r) return s;
    }
  return std::nullopt;
}

// A right side down s rows from the end of a top edge of that length.
bool rechterzijde(const Grijsbeeld& beeld, std::size_t x, std::size_t y, std::size_t lengte, std::size_t s) {
  return 10 * tel_zijde(beeld, x + lengte - 2, y, s) >= 8 * s;
}

// The square under the top edge `rand` from column x of row y, if any. A top
// edge that grain broke is taken whole only when the pieces are no box
// themselves, so that boxes a pixel or two apart stay apart: a piece without
// a bottom, or over the long bottom of the whole box with no side down from
// its end. The facing sides of two boxes of a row, noise bridging them, run
// on above it: they are no box either.
std::optional<Vierkant> vierkant_onder(const Grijsbeeld& beeld, std::size_t x, std::size_t y, const Bovenrand& rand,
                                       std::size_t klein, std::size_t groot) {
  std::size_t r = rand.lengte;
  std::optional<std::size_t> s = bodem_onder(beeld, x, y, rand, klein, groot);
  if (!s || !rechterzijde(beeld, x, y, r, *s)) {
    const Bovenrand heel = verleng_bovenrand(beeld, x, y, rand, 2);
    const auto zijde_erboven = [&](std::size_t c) { return y >= 3 && tel_donkere_rijen(beeld, c, y - 3, 3) == 3; };
    if (heel.lengte > r) {
      const std::optional<std::size_t> s_heel = bodem_onder(beeld, x, y, heel, klein, groot);
      if (s_heel && (!s || rechterzijde(beeld, x, y, heel.lengte, *s_heel)) &&
          !(zijde_erboven(x) && zijde_erboven(x + heel.lengte - 2)))
        r = heel.lengte, s = s_heel;
    }
  }
  if (!s) return std::nullopt;
  return Vierkant{x, x + r, y, *s};
}

// A stem that runs on from a side at column c: dark three rows from row van,
// in c or a column beside it.
bool stam(const Grijsbeeld& beeld, std::size_t c, std::size_t van) {
  std::size_t n = 0;
  for (std::size_t rr = van; rr < van + 3; ++rr)
    n += donker(beeld, c > 0 ? c - 1 : c, rr) || donker(beeld, c, rr) || donker(beeld, c + 1, rr);
  return n == 3;
}

// Sides left and right over most of the square's height. On a scan skewed
// by a degree or two a side steps a column outwards part of the way down.
bool heeft_zijden(const Grijsbeeld& beeld, const Vierkant& v) {
  return 10 * tel_zijde(beeld, v.x > 0 ? v.x - 1 : v.x, v.y, v.s) >= 8 * v.s &&
         10 * tel_zijde(beeld, v.e - 2, v.y, v.s) >= 8 * v.s;
}

// The square followed by the gap of a space (gat columns), with no stem
// below it (a "P") or above it (the lower bowl of a "B"). Recognition may
// read the square and the word after it as one word ("Ja", "(Ja"); a
// capital's bowl ("P", "D", "B") there is smaller than 0.6 of its line's
// height, runs on into the next letter or has its stem going on below or
// above it.
bool los_erna(const Grijsbeeld& beeld, const Vierkant& v, std::size_t gat) {
  bool vrij = true;
  for (std::size_t c = v.e + 1; vrij && c <= v.e + gat; ++c)
    for (std::size_t rr = v.y + 2; vrij && rr + 2 < v.y + v.s; ++rr) vrij = !donker(beeld, c, rr);
  return vrij && !stam(beeld, v.x, v.y + v.s + 3) && !(v.y >= 3 && stam(beeld, v.x, v.y - 3));
}

// A square that stands apart (los_erna) as a box character set in the text
// does: about as high as a capital, which may be less than 0.6 of
// recognition's line of ascenders and descenders (a photo's line most of
// all). A smaller square is the box still when it stands alone, no ink of
// its glyph going on in the rows just below or above it (the rest of an
// "S", the stem of a "P" or a "d"), and is at least 0.6 as high as the ink
// of the letters past the gap, looked for from half the square's height
// above it to its height below it. A capital's bowl is half as high as the
// letters beside it, which go on below it.
bool als_teken(const Grijsbeeld& beeld, const Vierkant& v, std::size_t gat) {
  const std::size_t x = v.x, e = v.e, y = v.y, s = v.s;
  const std::size_t band = std::max<std::size_t>(2, s / 4);
  const bool los = y >= band + 2 && leeg(beeld, x, e, y - 2 - band, y - 2) &&
                   leeg(beeld, x, e, plus(y, s + 3), plus(y, s + 3 + band));
  const std::size_t na_gat = plus(e, gat + 1);
  const std::size_t letter =
      inkthoogte(beeld, na_gat, plus(na_gat, 2 * v.r()), y > s / 2 ? y - s / 2 : 0, plus(plus(y, s), s + 1));
  return los && letter > 0 && 10 * (s + 1) >= 6 * letter;
}

// The bowl of a small letter that recognition left out of its word
// ("Zorgver" read, the "a" of "...raar" bare): lower than 0.6 of a line,
// with a side that runs on above or below it as the stem of an "a", "b",
// "d", "p" or "q" does. A drawn square stands free.
bool is_letterbolle(const Grijsbeeld& beeld, const Vierkant& v, float h) {
  return v.s < afgekapt(0.6f * h) &&
         ((v.y >= 3 && (stam(beeld, v.x, v.y - 3) || stam(beeld, v.e - 1, v.y - 3))) ||
          stam(beeld, v.x, v.y + v.s + 3) || stam(beeld, v.e - 1, v.y + v.s + 3));
}

// A word of line `regel` that recognition read together with the square: it
// begins at the square and runs past it, the square standing apart from
// the letters after it, as high as 0.6 of a line or as a box character. The
// line is the word's own, or the page's usual one when that is lower: on a
// page of few lines the usual height may be that of drawn squares or a
// heading, taller than a box character set in the text.
bool vak_in_woord(const Vierkant& v, const OcrRegel& regel, const OcrWoord& w, float h) {
  return v.los_erna && (v.als_teken || v.r() >= afgekapt(0.6f * std::min(h, regel.hoogte))) &&
         std::fabs(w.x - v.fx()) < 0.2f * v.fr() && rechts(w) > v.fe() + 0.2f * v.fr();
}

// A word that recognition boxed over the square and blank paper beside it,
// as it may on a photo, the box perhaps short of the square's other side: a
// word that covers 0.8 of the square or more and runs past a side by more
// than a quarter of it, no wider than two and a half squares and without a
// number's digit, with the square's rows empty where it runs past the
// sides, has no ink but the square's.
bool woord_over_wit(const Grijsbeeld& beeld, const Vierkant& v, const OcrWoord& w) {
  const float fr = v.fr(), fx = v.fx(), fe = v.fe();
  if (w.tekst.find_first_of("23456789") != std::string::npos || !(w.breedte <= 2.5f * fr) ||
      !(std::min(rechts(w), fe) - std::max(w.x, fx) >= 0.8f * fr) ||
      !(w.x < fx - 0.25f * fr || rechts(w) > fe + 0.25f * fr))
    return false;
  const std::size_t van = afgekapt(std::max(w.x, 0.0f)), tot = afgekapt(rechts(w));
  return (van + 2 >= v.x || leeg(beeld, van, v.x - 2, v.y + 2, v.y + v.s - 1)) &&
         (tot <= v.e + 2 || leeg(beeld, v.e + 2, tot, v.y + 2, v.y + v.s - 1));
}

// A word that is what recognition read of the empty square itself ("O",
// "[]"): it covers the square and no more, or is a word of bracket, bar or
// round letters within it that recognition boxed a little short or a little
// off. A photo's recognition may box the square a little wide on both
// sides, as far to the right as to the left. A word with a digit other than
// 0 or 1 is a number, and the bowl of its bold "8" or "9" no square.
bool woord_is_vak(const Vierkant& v, const OcrWoord& w) {
  const float fr = v.fr(), fx = v.fx(), fe = v.fe();
  const bool getal = w.tekst.find_first_of("23456789") != std::string::npos;
  return (!getal && std::fabs(w.x - fx) < 0.25f * fr && w.breedte >= 0.8f * fr && rechts(w) < fe + 0.25f * fr) ||
         (lijkt_vak(w, fr) && w.x > fx - 0.25f * fr && rechts(w) < fe + 0.25f * fr);
}

// Text read over the square, other than the square itself, the word it was
// read into and a word boxed over it and blank paper.
bool tekst_over_vak(const Grijsbeeld& beeld, const Vierkant& v, std::span<const OcrRegel> regels, float h) {
  for (const auto& regel : regels) {
    if (!(regel.y < v.fy() + v.fs() - 2 && onderkant(regel) > v.fy() + 2)) continue;
    for (const auto& w : regel.woorden)
      if (!woord_is_vak(v, w) && !vak_in_woord(v, regel, w, h) && !woord_over_wit(beeld, v, w) &&
          w.x < v.fe() - 2 && rechts(w) > v.fx() + 2)
        return true;
  }
  return false;
}

// A letter of a word that recognition did not read may be a hollow shape as
// tall as a small box: its round bowl bulges out past its top edge at half
// its height, or has a narrower top above that edge.
bool is_rond(const Grijsbeeld& beeld, const Vierkant& v) {
  return uitbuiging(beeld, v.x, v.e, v.y, v.s) >= std::max<std::size_t>(3, v.r() / 4) ||
         kop_erboven(beeld, v.x, v.e, v.y);
}

// A place found before at the square: a box within one and a half squares,
// or a row of boxes that holds it.
bool al_gevonden(std::span<const Plek> plekken, std::size_t pagina, const Vierkant& v) {
  const float fr = v.fr(), fx = v.fx(), fe = v.fe(), fy = v.fy(), fs = v.fs();
  return std::any_of(plekken.begin(), plekken.end(), [&](const Plek& p) {
    return p.pagina == pagina && ((std::fabs(p.x - fx) < 1.5f * fr && std::fabs(p.onder - (fy + fs)) < 1.5f * fr) ||
                                  in_kam(p, fx, fe, fy, fy + fs));
  });
}

// The label of a check box: the words right of it on its row, up to the next
// square read as a word, without what recognition made of the box itself.
std::string label_rechts(const Vierkant& v, std::span<const OcrRegel> regels, float h) {
  std::string label;
  for (const auto& regel : regels) {
    if (!(std::fabs(midden(regel) - (v.fy() + v.fs() / 2)) < 0.8f * h)) continue;
    for (const auto& w : regel.woorden) {
      const bool aan_vak = vak_in_woord(v, regel, w, h);
      if (!aan_vak && !(v.fe() <= w.x && w.x < v.fe() + 12 * h)) continue;
      if (!label.empty() && lijkt_vak(w, v.fr())) break;
      if (!label.empty()) label += ' ';
      label += aan_vak ? zonder_vakrand(w, v.fe(), h) : std::string_view(w.tekst);
    }
  }
  return schoon_pleklabel(label);
}

}  // namespace

void zoek_vakjes(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  // A box glyph set smaller than the page's text is about half a line high.
  const std::size_t klein = afgekapt(0.45f * h);
  // The gap of a space after a square: a quarter of a line's height, wider
  // than the gap between two letters of a word even where blur narrows it.
  const std::size_t gat = std::max<std::size_t>(3, afgekapt(0.25f * h));
  const std::size_t groot = plus(afgekapt(2 * h), 2);
  for (std::size_t y = 0; plus(y, klein) < H; ++y) {
    for (std::size_t x = 0; plus(x, klein) < W;) {
      const Bovenrand rand = bovenrand_vanaf(beeld, x, y);
      if (rand.lengte == 0) {
        ++x;
        continue;
      }
      std::optional<Vierkant> gevonden = vierkant_onder(beeld, x, y, rand, klein, groot);
      if (!gevonden) {
        x += rand.lengte;
        continue;
      }
      Vierkant& v = *gevonden;
      v.los_erna = los_erna(beeld, v, gat);
      v.als_teken = v.los_erna && als_teken(beeld, v, gat);
      const bool vakje = leeg_binnen(beeld, v.x, v.e, v.y, v.s)  // refuses ink inside (a letter, a filled box)
                         && heeft_zijden(beeld, v)               // refuses an edge without two sides
                         && !tekst_over_vak(beeld, v, regels, h)  // refuses a square of a word read there
                         && !is_letterbolle(beeld, v, h)          // refuses a small letter's bowl with its stem
                         && !is_rond(beeld, v);                   // refuses a round bowl; the dearest test, last
      if (vakje && !al_gevonden(plekken, pagina, v))
        plekken.push_back({label_rechts(v, regels, h), pagina, v.fx(), v.fy() + v.fs(), v.fr(), v.fs(),
                           PlekSoort::Vinkje});
      x = v.e;
    }
  }
}
