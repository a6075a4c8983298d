#include "documenten/paginastand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "documenten/tekst_score.h"
#include "documenten/vlekken.h"

namespace {

// The long side of the picture the first look works on: letters of ordinary
// print stay letters of several pixels, and the look costs a few
// milliseconds.
constexpr std::uint32_t WERKMAAT = 1400;
// Marks beyond this many are not looked at (a picture of grain or a photo).
constexpr std::size_t MAX_VLEKKEN = 60'000;

// The grey picture with each pixel the mean of a k by k block (the pixels
// past the last whole block left out).
Grijsbeeld verkleind(const Grijsbeeld& grijs, std::uint32_t k) {
  return verklein_grijs(grijs, blokken_van(grijs.breedte, k, false), blokken_van(grijs.hoogte, k, false));
}

// Ink: darker than three quarters of the paper around it (the bright end of
// its block and the blocks beside it), so that grey paper, a lamp's uneven
// light and print showing through from the back stay paper.
std::vector<std::uint8_t> inkt_van(const Grijsbeeld& g) {
  constexpr std::uint32_t BLOK = 32;
  const std::uint32_t nx = (g.breedte + BLOK - 1) / BLOK, ny = (g.hoogte + BLOK - 1) / BLOK;
  std::vector<std::uint8_t> papier(static_cast<std::size_t>(nx) * ny);
  for (std::uint32_t by = 0; by < ny; ++by)
    for (std::uint32_t bx = 0; bx < nx; ++bx) {
      std::array<std::uint32_t, 256> telling{};
      std::uint32_t n = 0;
      for (std::uint32_t y = by * BLOK; y < std::min(g.hoogte, (by + 1) * BLOK); ++y)
        for (std::uint32_t x = bx * BLOK; x < std::min(g.breedte, (bx + 1) * BLOK); ++x, ++n)
          ++telling[g.pixels[static_cast<std::size_t>(y) * g.breedte + x]];
      // The brightness that a tenth of the block reaches.
      std::uint32_t boven = 0;
      int waarde = 255;
      while (waarde > 0 && (boven + telling[static_cast<std::size_t>(waarde)]) * 10 < n)
        boven += telling[static_cast<std::size_t>(waarde--)];
      papier[static_cast<std::size_t>(by) * nx + bx] = static_cast<std::uint8_t>(waarde);
    }
  std::vector<std::uint8_t> inkt(g.pixels.size(), 0);
  for (std::uint32_t by = 0; by < ny; ++by)
    for (std::uint32_t bx = 0; bx < nx; ++bx) {
      // A block under a heading or a picture has the paper of its brightest neighbour.
      std::uint8_t p = 0;
      for (std::uint32_t j = by ? by - 1 : 0; j <= std::min(by + 1, ny - 1); ++j)
        for (std::uint32_t i = bx ? bx - 1 : 0; i <= std::min(bx + 1, nx - 1); ++i)
          p = std::max(p, papier[static_cast<std::size_t>(j) * nx + i]);
      const int grens = std::min(3 * p / 4, p - 30);
      for (std::uint32_t y = by * BLOK; y < std::min(g.hoogte, (by + 1) * BLOK); ++y)
        for (std::uint32_t x = bx * BLOK; x < std::min(g.breedte, (bx + 1) * BLOK); ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * g.breedte + x;
          inkt[i] = g.pixels[i] < grens;
        }
    }
  return inkt;
}

// The 8-connected marks of ink the size of a letter or a dot: not a speck
// of grain, not a rule, a frame or a picture. Nothing when there are too many.
std::optional<std::vector<Vlek>> lettervlekken(const std::vector<std::uint8_t>& inkt, std::uint32_t w, std::uint32_t h) {
  const Vlekken alle = zoek_vlekken(inkt, w, h);
  if (alle.vlekken.size() > MAX_VLEKKEN) return std::nullopt;
  std::vector<Vlek> uit;
  const std::uint32_t grootst = std::max<std::uint32_t>(8, std::min(w, h) / 10);
  for (const Vlek& v : alle.vlekken) {
    const std::uint32_t lang = std::max(v.breedte(), v.hoogte()), kort = std::min(v.breedte(), v.hoogte());
    if (v.pixels >= 3 && lang >= 2 && lang <= grootst && lang <= 8 * kort) uit.push_back(v);
  }
  return uit;
}

// The overlap of [a0, a1) and [b0, b1), negative when they lie apart.
std::int64_t overlap(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  return static_cast<std::int64_t>(std::min(a1, b1)) - static_cast<std::int64_t>(std::max(a0, b0));
}

bool gelijk(std::uint32_t a, std::uint32_t b) { return 2 * std::max(a, b) <= 5 * std::min(a, b); }

// How the extent [a0, a1) of a mark stands out beside the extent [b0, b1)
// of its neighbour across the line: 1 when it reaches further towards 0
// from the same far end, 2 when it reaches further away from 0 from the
// same near end, 0 when neither clearly.
int uitsteeksel(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  const std::uint32_t kort = std::min(a1 - a0, b1 - b0);
  const std::int64_t marge = std::max<std::int64_t>(1, kort / 8), verschil = std::max<std::int64_t>(2, kort / 4);
  const std::int64_t voor = static_cast<std::int64_t>(b0) - a0, achter = static_cast<std::int64_t>(a1) - b1;
  if (std::abs(achter) <= marge && voor >= verschil) return 1;
  if (std::abs(voor) <= marge && achter >= verschil) return 2;
  return 0;
}

}  // namespace

Inktburen tel_inktburen(const Beeld& beeld) {
  Inktburen uit;
  if (!is_geldig_beeld(beeld) || beeld.breedte == 0 || beeld.hoogte == 0) return uit;
  std::uint32_t k = std::max<std::uint32_t>(1, std::max(beeld.breedte, beeld.hoogte) / WERKMAAT);
  const Grijsbeeld grijs = grijs_van(beeld);
  Grijsbeeld g = verkleind(grijs, k);
  if (g.breedte < 16 || g.hoogte < 16) return uit;
  std::vector<std::uint8_t> inkt = inkt_van(g);
  std::optional<std::vector<Vlek>> gevonden = lettervlekken(inkt, g.breedte, g.hoogte);
  if (!gevonden) {
    // Too many marks: the grain of a photographed or worn page. Averaged
    // over blocks twice as wide the grain fades and the letters stay.
    k *= 2;
    uit.korrel = true;
    g = verkleind(grijs, k);
    if (g.breedte < 16 || g.hoogte < 16) return uit;
    inkt = inkt_van(g);
    gevonden = lettervlekken(inkt, g.breedte, g.hoogte);
    if (!gevonden) return uit;
  }
  const std::vector<Vlek>& vlekken = *gevonden;
  if (vlekken.size() < 2) return uit;

  // The marks by cells of a grid, for the neighbours near each.
  std::vector<std::uint32_t> maten;
  for (const Vlek& v : vlekken) maten.push_back(std::max(v.breedte(), v.hoogte()));
  std::nth_element(maten.begin(), maten.begin() + static_cast<std::ptrdiff_t>(maten.size() / 2), maten.end());
  const std::uint32_t cel = std::max<std::uint32_t>(8, 2 * maten[maten.size() / 2]);
  const std::uint32_t cx = (g.breedte + cel - 1) / cel, cy = (g.hoogte + cel - 1) / cel;
  std::vector<std::vector<std::uint32_t>> cellen(static_cast<std::size_t>(cx) * cy);
  for (std::uint32_t i = 0; i < vlekken.size(); ++i)
    cellen[static_cast<std::size_t>(vlekken[i].y0 / cel) * cx + vlekken[i].x0 / cel].push_back(i);

  for (const Vlek& v : vlekken) {
    // Neighbours within one and a half times the mark's size: letters of a
    // word lie closer together than the lines.
    const std::uint32_t bereik = 3 * std::max(v.breedte(), v.hoogte()) / 2 + 1;
    const std::uint32_t lx = v.x0 > bereik + cel ? (v.x0 - bereik - cel) / cel : 0;
    const std::uint32_t ly = v.y0 > bereik + cel ? (v.y0 - bereik - cel) / cel : 0;
    const std::uint32_t hx = std::min(cx - 1, (v.x1 + bereik) / cel), hy = std::min(cy - 1, (v.y1 + bereik) / cel);
    std::int64_t naast = std::numeric_limits<std::int64_t>::max(), onder = naast;
    const Vlek* buur_naast = nullptr;
    const Vlek* buur_onder = nullptr;
    for (std::uint32_t j = ly; j <= hy; ++j)
      for (std::uint32_t i = lx; i <= hx; ++i)
        for (std::uint32_t n : cellen[static_cast<std::size_t>(j) * cx + i]) {
          const Vlek& u = vlekken[n];
          if (&u == &v) continue;
          const std::int64_t dx = -overlap(v.x0, v.x1, u.x0, u.x1), dy = -overlap(v.y0, v.y1, u.y0, u.y1);
          // Beside: on the same rows for half the smaller height, of about one height.
          if (dx >= 0 && -dy * 2 >= std::min(v.hoogte(), u.hoogte()) && gelijk(v.hoogte(), u.hoogte()) && dx < naast)
            naast = dx, buur_naast = &u;
          // Above or below: in the same columns for half the smaller width, of about one width.
          if (dy >= 0 && -dx * 2 >= std::min(v.breedte(), u.breedte()) && gelijk(v.breedte(), u.breedte()) && dy < onder)
            onder = dy, buur_onder = &u;
        }
    if (naast > static_cast<std::int64_t>(bereik)) buur_naast = nullptr;
    if (onder > static_cast<std::int64_t>(bereik)) buur_onder = nullptr;
    if (buur_naast && (!buur_onder || naast < onder)) {
      ++uit.naast;
      // Letters in a line stand on one baseline: one that reaches higher
      // than its neighbour from the same bottom has an ascender or is a
      // capital; one that reaches lower from the same top has a descender.
      switch (uitsteeksel(v.y0, v.y1, buur_naast->y0, buur_naast->y1)) {
        case 1: ++uit.op; break;
        case 2: ++uit.neer; break;
        default: break;
      }
    } else if (buur_onder && (!buur_naast || onder < naast)) {
      ++uit.onder;
      switch (uitsteeksel(v.x0, v.x1, buur_onder->x0, buur_onder->x1)) {
        case 1: ++uit.links; break;
        case 2: ++uit.rechts; break;
        default: break;
      }
    }
  }
  return uit;
}

EersteBlik eerste_blik(const Inktburen& b) {
  EersteBlik uit;
  uit.korrel = b.korrel;
  const std::uint64_t naast = b.naast, onder = b.onder;
  if (naast + onder < 20) return uit;
  // Which way is up, once the lines' way is known: ascenders and capitals
  // outnumber descenders several times in Dutch and English print. A note
  // of two short lines shows no more than six or seven of them.
  auto duidelijk = [](std::uint64_t voor, std::uint64_t tegen) { return voor >= 6 && voor >= 2 * tegen + 4; };
  auto leunt = [](std::uint64_t voor, std::uint64_t tegen) { return voor >= tegen + 4 && voor >= 2 * tegen; };
  if (naast >= 3 * onder) {
    uit.richting = Regelrichting::Liggend;
    if (duidelijk(b.op, b.neer)) uit.stand = 0;
    else if (duidelijk(b.neer, b.op)) uit.stand = 2;
    // Turning a page that may lie upright takes more of them than choosing
    // between the sides of one on its side: a photo's grain can leave four
    // descenders and no ascender.
    if (b.op >= 8 && leunt(b.op, b.neer)) uit.neiging = 0;
    else if (b.neer >= 8 && leunt(b.neer, b.op)) uit.neiging = 2;
  } else if (onder >= 3 * naast) {
    // Letters reaching to the right: the page's top lies to the right, and
    // three quarter turns clockwise put it upright.
    uit.richting = Regelrichting::Staand;
    if (duidelijk(b.rechts, b.links)) uit.stand = 3;
    else if (duidelijk(b.links, b.rechts)) uit.stand = 1;
    if (leunt(b.rechts, b.links)) uit.neiging = 3;
    else if (leunt(b.links, b.rechts)) uit.neiging = 1;
  }
  return uit;
}

EersteBlik eerste_blik(const Beeld& beeld) { return eerste_blik(tel_inktburen(beeld)); }

bool is_liggende_regel(const OcrRegel& r) {
  if (!(r.breedte > r.hoogte)) return false;
  // The engine may give a word of a line read across (its first, mostly)
  // the box of the whole line; such a box says nothing of the words' order.
  const OcrWoord* vorige = nullptr;
  for (const OcrWoord& w : r.woorden) {
    if (r.woorden.size() > 1 && w.breedte >= 0.9f * r.breedte) continue;
    if (vorige && !(w.x >= vorige->x + vorige->breedte / 2)) return false;
    vorige = &w;
  }
  return true;
}

std::uint64_t liggende_score(std::span<const OcrRegel> regels) {
  std::vector<OcrRegel> liggend;
  for (const OcrRegel& r : regels)
    if (is_liggende_regel(r)) liggend.push_back(r);
  return tekst_score(liggend);
}
