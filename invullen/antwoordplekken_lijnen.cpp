#include "invullen/antwoordplekken_lijnen.h"

#include <algorithm>
#include <cmath>

#include "documenten/stippels.h"
#include "invullen/antwoordplekken_delen.h"
#include "invullen/antwoordplekken_tekst.h"

using namespace antwoordplekken;

namespace {

// A line on a slightly skewed scan: a dark run that steps one row up or
// down every so many pixels, always the same way. Followed from (x, y) in
// direction stap (+1 right, -1 left) while the rows it crossed stay within
// 5 degrees (a page laid crooked on the glass and not straightened). Gives
// the column past its end and its rows at either end.
struct Schuin {
  std::size_t eind = 0;  // first column past the line (or the column before it, leftwards)
  std::size_t rij = 0;   // the row it ended on
};

// Whether a worn line runs on through column c of row r, spread over this
// row and the one below or above it and a little lighter than ink on both:
// the two together as dark as a thin line (paper with noise is far lighter
// than that).
bool grijs_op_lijn(const Grijsbeeld& beeld, std::size_t c, std::size_t r) {
  return grijs(beeld, c, r) + grijs(beeld, c, r + 1) < 320 ||
         (r > 0 && grijs(beeld, c, r - 1) + grijs(beeld, c, r) < 320);
}

Schuin volg_schuin(const Grijsbeeld& beeld, std::size_t x, std::size_t y, int stap) {
  std::size_t c = x, r = y;
  int richting = 0;  // the way it has stepped: +1 down, -1 up
  for (std::size_t n = 0;; ++n) {
    if (stap < 0 && c == 0) return {0, r};
    const std::size_t volgende = stap > 0 ? c + 1 : c - 1;
    if (volgende >= beeld.breedte) return {volgende, r};
    if (donker(beeld, volgende, r)) {
      c = volgende;
      continue;
    }
    const std::size_t verschoven = r > y ? r - y : y - r;
    const bool mag = 1000 * (verschoven + 1) <= 87 * (n + 1) + 1000;
    if (mag && richting >= 0 && donker(beeld, volgende, r + 1)) {
      richting = 1, c = volgende, ++r;
    } else if (mag && richting <= 0 && r > 0 && donker(beeld, volgende, r - 1)) {
      richting = -1, c = volgende, --r;
    } else if (grijs_op_lijn(beeld, volgende, r)) {
      c = volgende;
    } else {
      // A thin line on a noisy scan loses a pixel or two: it goes on just
      // beyond, on its row or the next one its way.
      bool verder = false;
      for (std::size_t k = 2; k <= 3 && !verder; ++k) {
        if (stap < 0 && c < k) break;
        const std::size_t na = stap > 0 ? c + k : c - k;
        if (na >= beeld.breedte) break;
        if (donker(beeld, na, r)) {
          verder = true;
        } else if (mag && richting >= 0 && donker(beeld, na, r + 1)) {
          verder = true, richting = 1, ++r;
        } else if (mag && richting <= 0 && r > 0 && donker(beeld, na, r - 1)) {
          verder = true, richting = -1, --r;
        }
        if (verder) c = na, n += k - 1;
      }
      if (!verder) return {stap > 0 ? volgende : c, r};
    }
  }
}

}  // namespace

void zoek_lijnplekken(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                      std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  const std::size_t minrun = afgekapt(std::max(6 * h, 0.1f * static_cast<float>(W)));
  const std::size_t dik = afgekapt(0.3f * h);
  const std::size_t half = afgekapt(0.5f * h);
  const std::size_t drie = afgekapt(3 * h);
  const std::size_t eigen = plekken.size();  // the places before are of other rules
  for (std::size_t y = 0; y < H;) {
    bool geplaatst = false;
    for (std::size_t x = 0; x < W;) {
      if (!donker(beeld, x, y)) {
        ++x;
        continue;
      }
      std::size_t x0 = x;
      std::size_t x1 = x;
      while (x1 < W && donker(beeld, x1, y)) ++x1;
      x = x1;
      std::size_t len = x1 - x0;
      // The line's rows: its top, where it crosses its middle, and at
      // either end.
      std::size_t boven = y, rij = y, rij0 = y, rij1 = y;
      const bool schuin = len < minrun && len >= 2;
      if (schuin) {
        // On a skewed scan a line is a run of short steps.
        const Schuin links = volg_schuin(beeld, x0, y, -1), rechts_ = volg_schuin(beeld, x1 - 1, y, 1);
        if (rechts_.eind - links.eind < minrun) continue;
        x0 = links.eind, x1 = rechts_.eind, len = x1 - x0;
        boven = std::min(links.rij, rechts_.rij);
        rij = (links.rij + rechts_.rij) / 2;
        rij0 = links.rij, rij1 = rechts_.rij;
      }
      if (len < minrun) continue;
      const float fx0 = static_cast<float>(x0);
      const float fx1 = static_cast<float>(x1);
      const float fy = static_cast<float>(rij);
      // Thickness at the middle of the run.
      std::size_t t = 0;
      {
        // A skewed line's middle row is known to a row or two: from its top.
        std::size_t r = rij;
        for (int k = 0; k < 2 && schuin && r > 0 && donker(beeld, x0 + len / 2, r - 1); ++k) --r;
        while (t < 5 && donker(beeld, x0 + len / 2, r + 1 + t)) ++t;
      }
      if (t > dik) continue;
      // A second line below and a left side: the top of a box.
      bool tweede = false;
      for (std::size_t k = half; k < drie && rij + k < H && !tweede; ++k) {
        std::size_t d = 0;
        for (std::size_t c = x0; c < x1; c += 4) d += donker(beeld, c, rij + k);
        tweede = 10 * d >= 8 * (len / 4);
      }
      bool zijkant = true;
      if (half >= 3)
        for (std::size_t r = y + 2; r < plus(y, half) && zijkant; ++r)
          zijkant = r < H && (donker(beeld, x0, r) || donker(beeld, x0 + 1, r));
      if (zijkant && tweede) continue;
      // Text resting on the line or crossed by it. Recognition may read a
      // long rule as a word of its own ("Se", "___") that spans it, or a
      // piece of it as a mark ("_", "-") that lies on it: that is the line
      // (real text on it darkens the space above, checked next). Where it
      // read the rule as a word, it may have read more of it as letters
      // ("rte" over the rule and "Ne" within it on a skewed scan): a word
      // on the line whose box holds no ink above it, where a written or
      // printed word has its letters. Writing too light to count as ink,
      // which recognition still read, stays text where no word spans the
      // line.
      const auto overspant = [&](const OcrWoord& w) {
        return w.x <= fx0 + 0.1f * (fx1 - fx0) && rechts(w) >= fx1 - 0.1f * (fx1 - fx0);
      };
      const auto op_de_lijn = [&](const OcrRegel& r) { return r.y < fy - 1 && onderkant(r) > fy - 0.9f * h; };
      bool als_woord = false;
      for (const auto& r : regels)
        if (op_de_lijn(r)) als_woord = als_woord || std::any_of(r.woorden.begin(), r.woorden.end(), overspant);
      // Recognition may also read a piece of the line as a row of its own,
      // centred on the line, or into the row of the label before it: a
      // word whose row reaches well below the line (a word resting on the
      // line reaches below only with its descenders) and above it, and
      // that holds no ink above or below it. On a skewed scan the label's
      // letters set that row's box where the line runs low, so over a piece
      // where it runs high the row reaches only a little above the line.
      const auto lijnrij = [&](float x) {
        const float deel = std::clamp((x - fx0) / std::max(fx1 - fx0, 1.0f), 0.0f, 1.0f);
        return static_cast<float>(rij0) + deel * (static_cast<float>(rij1) - static_cast<float>(rij0));
      };
      const auto doorsneden = [&](const OcrRegel& r, const OcrWoord& w) {
        const float a = lijnrij(w.x), b = lijnrij(rechts(w));
        const float hoog = std::min(a, b), laag = std::max(a, b) + static_cast<float>(t);
        if (!(r.y < hoog - 0.15f * h && onderkant(r) > laag + 0.4f * h)) return false;
        const std::size_t c0 = afgekapt(w.x), c1 = afgekapt(rechts(w));
        return donker_deel(beeld, c0, c1, afgekapt(r.y), afgekapt(hoog - 1)) < 0.02 &&
               donker_deel(beeld, c0, c1, afgekapt(laag + 3), afgekapt(onderkant(r))) < 0.02;
      };
      bool tekst_erop = false;
      for (const auto& r : regels) {
        if (!op_de_lijn(r)) continue;
        const std::size_t ry = afgekapt(r.y);
        const bool ruimte_erboven = boven > plus(ry, afgekapt(0.3f * h) + 1);
        for (const auto& w : r.woorden) {
          const bool erop = w.x >= fx0 - 0.5f * h && rechts(w) <= fx1 + 0.5f * h;
          const bool de_lijn =
              overspant(w) || (is_streepje(w) && erop) || doorsneden(r, w) ||
              (als_woord && erop && ruimte_erboven &&
               donker_deel(beeld, afgekapt(w.x), afgekapt(rechts(w)), ry, boven - 1) < 0.02);
          tekst_erop = tekst_erop || (!de_lijn && fx1 - 2 > w.x && rechts(w) > fx0 + 2);
        }
      }
      if (tekst_erop) continue;
      // Empty space above.
      const float fboven = static_cast<float>(boven);
      const std::size_t r0 = afgekapt(std::max(fboven - 1.2f * h, 0.0f));
      const std::size_t r1 = std::min(afgekapt(std::max(fboven - 2, 0.0f)), H);
      const std::size_t ceind = std::min(x1, W);
      if (r0 < r1 && x0 < ceind) {
        std::size_t d = 0;
        for (std::size_t r = r0; r < r1; ++r)
          for (std::size_t c = x0; c < ceind; ++c) d += donker(beeld, c, r);
        if (static_cast<double>(d) > 0.04 * static_cast<double>((r1 - r0) * (ceind - x0))) continue;
      }
      // A line that noise or uneven light broke in two: a piece on the row
      // of a line found before, less than a line's height from its end with
      // no word read in between, lengthens it. So does a line over it that
      // runs on more than a line's height past it: that line was found
      // before up to a pixel that grain took out of its row, and this one
      // followed on past it on the row beside it.
      Plek* eerder = nullptr;
      for (std::size_t k = eigen; k < plekken.size() && !eerder; ++k) {
        const float links = plekken[k].x - 0.2f * h, rechts_ = plekken[k].x + plekken[k].breedte + 0.2f * h;
        const float van = std::min(rechts_, fx1), tot = std::max(links, fx0);  // the gap between them
        const bool langer = !(tot > van) && (fx1 > rechts_ + h || fx0 < links - h);
        if (!(std::fabs(plekken[k].onder - (fy - 2)) < 0.5f * h) || !((tot > van && tot - van < h) || langer)) continue;
        bool woord = false;
        for (const auto& r : regels)
          for (const auto& w : r.woorden)
            woord = woord || (r.y < fy && onderkant(r) > fy - h && w.x < tot && rechts(w) > van);
        if (!woord) eerder = &plekken[k];
      }
      if (eerder) {
        const float links = std::min(eerder->x - 0.2f * h, fx0);
        const float rechts_ = std::max(eerder->x + eerder->breedte + 0.2f * h, fx1);
        if (fx0 < eerder->x) eerder->vraagtekst = label_links(regels, links, rechts_, fy, h, static_cast<float>(W));
        eerder->x = links + 0.2f * h;
        eerder->breedte = rechts_ - links - 0.4f * h;
        geplaatst = true;
        continue;
      }
      // A place there already, or a row of boxes whose top edge this is
      // (on a skewed scan its sides and bottom are not where the test of a
      // box's top above looks).
      bool al = false;
      for (const Plek& p : plekken)
        al = al || (p.pagina == pagina && fx1 > p.x && fx0 < p.x + p.breedte &&
                    (std::fabs(p.onder - fy) < 1.3f * h || (!p.kam.empty() && std::fabs(p.onder - p.hoogte - fy) < 0.5f * h)));
      if (al) continue;
      std::string label = label_links(regels, fx0, fx1, fy, h, static_cast<float>(W));
      plekken.push_back({std::move(label), pagina, fx0 + 0.2f * h, fy - 2, static_cast<float>(len) - 0.4f * h, h,
                         PlekSoort::Tekst});
      geplaatst = true;
    }
    y = geplaatst ? plus(plus(y, half), 1) : y + 1;
  }
}

namespace antwoordplekken {

void zoek_stippelplekken(std::size_t pagina, const Grijsbeeld& beeld, std::span<const OcrRegel> regels, float h,
                         std::vector<Plek>& plekken) {
  const std::size_t max_punt = std::max<std::size_t>(afgekapt(0.3f * h), 2);
  for (const Stippelrij& rij : zoek_stippelrijen(beeld, max_punt, 140)) {
    const float fx0 = static_cast<float>(rij.x0), fx1 = static_cast<float>(rij.x1), fy = static_cast<float>(rij.y1);
    if (fx1 - fx0 < 3 * h) continue;
    const std::size_t r0 = afgekapt(std::max(static_cast<float>(rij.y0) - 0.8f * h, 0.0f));
    std::size_t d = 0;
    for (std::size_t r = r0; r + 1 < rij.y0; ++r)
      for (std::size_t c = rij.x0; c < rij.x1; ++c) d += donker(beeld, c, r);
    if (rij.y0 > r0 + 1 && static_cast<double>(d) > 0.03 * static_cast<double>((rij.y0 - 1 - r0) * (rij.x1 - rij.x0)))
      continue;
    bool al = false;
    for (const Plek& p : plekken)
      al = al || (p.pagina == pagina && std::fabs(p.onder - fy) < 1.3f * h && fx1 > p.x && fx0 < p.x + p.breedte);
    if (al) continue;
    std::string label = label_links(regels, fx0, fx1, fy, h, static_cast<float>(beeld.breedte));
    plekken.push_back({std::move(label), pagina, fx0, fy + 1, fx1 - fx0, h, PlekSoort::Tekst});
  }
}

}  // namespace antwoordplekken
