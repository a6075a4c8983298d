#include "invullen/antwoordplekken.h"

#include <algorithm>
#include <cmath>

#include "invullen/antwoordplekken_delen.h"
#include "invullen/antwoordplekken_kammen.h"
#include "invullen/antwoordplekken_lijnen.h"
#include "invullen/antwoordplekken_tekst.h"
#include "invullen/antwoordplekken_vakjes.h"
#include "kern/utf8.h"

using namespace antwoordplekken;

namespace {

// A place to write in that runs over a check box of its row is no place:
// "Sex: [] Man [] Woman" asks about the boxes, as a line with box characters
// does, and not for a text written over them. Nor is one that stops less
// than a line height before a box: the room after "Sex:" ends where
// recognition read the first box into its option ("[]Man" as one word),
// and leaders that run up to a box lead to it. A row of boxes that takes
// an answer is such a box too.
void zonder_tekst_over_vakjes(std::vector<Plek>& plekken, float h) {
  std::vector<Plek> vakjes;
  for (const Plek& q : plekken)
    if (q.soort == PlekSoort::Vinkje || !q.kam.empty()) vakjes.push_back(q);
  std::erase_if(plekken, [&](const Plek& p) {
    return p.soort == PlekSoort::Tekst && p.kam.empty() && std::any_of(vakjes.begin(), vakjes.end(), [&](const Plek& q) {
             return std::fabs(q.onder - p.onder) < h && q.x + q.breedte > p.x && q.x < p.x + p.breedte + h;
           });
  });
}

}  // namespace

float regelhoogte(std::span<const OcrRegel> regels) {
  std::vector<float> hoogtes;
  hoogtes.reserve(regels.size());
  for (const auto& r : regels) hoogtes.push_back(std::isnan(r.hoogte) ? 0.0f : r.hoogte);
  if (hoogtes.empty()) return 4.0f;
  std::sort(hoogtes.begin(), hoogtes.end());
  const float h = hoogtes[hoogtes.size() / 2];
  return h >= 4 ? h : 4.0f;
}

std::string_view plek_soort_naam(PlekSoort soort) { return soort == PlekSoort::Vinkje ? "Vinkje" : "Tekst"; }

void orden_plekken(std::vector<Plek>& plekken, float h) {
  std::vector<Plek> op_onder = std::move(plekken);
  std::stable_sort(op_onder.begin(), op_onder.end(), [](const Plek& a, const Plek& b) { return voor(a.onder, b.onder); });
  plekken.clear();
  for (std::size_t begin = 0; begin < op_onder.size();) {
    std::size_t eind = begin + 1;
    while (eind < op_onder.size() && op_onder[eind].onder - op_onder[begin].onder < 0.6f * h) ++eind;
    // Back in finder order within the row before sorting by x, so that ties
    // keep it.
    auto rij_begin = op_onder.begin() + static_cast<std::ptrdiff_t>(begin);
    auto rij_eind = op_onder.begin() + static_cast<std::ptrdiff_t>(eind);
    std::stable_sort(rij_begin, rij_eind, [](const Plek& a, const Plek& b) { return voor(a.x, b.x); });
    plekken.insert(plekken.end(), rij_begin, rij_eind);
    begin = eind;
  }
}

std::vector<Plek> zoek_plekken_op_pagina(std::size_t pagina, const Grijsbeeld& beeld,
                                         std::span<const OcrRegel> regels) {
  std::vector<Plek> plekken;
  if (regels.empty()) return plekken;
  const float h = regelhoogte(regels);
  zoek_kammen(pagina, beeld, regels, h, plekken);
  for (std::size_t i = 0; i < regels.size(); ++i) {
    const auto& w = regels[i].woorden;
    const std::vector<bool> kam = kamwoorden(regels, i, pagina, h, static_cast<float>(beeld.breedte), plekken);
    bool vakjes = false;
    for (std::size_t k = 0; k < w.size(); ++k) vakjes = vakjes || (!kam[k] && is_vakwoord(w[k]));
    if (vakjes) {
      vakjesregel(regels, i, pagina, h, kam, plekken);
    } else {
      stippelregel(regels, i, pagina, h, kam, plekken);
      dubbelepuntregel(beeld, regels[i], pagina, h, kam, plekken);
    }
  }
  zoek_lijnplekken(pagina, beeld, regels, h, plekken);
  zoek_stippelplekken(pagina, beeld, regels, h, plekken);
  const std::size_t getekend = plekken.size();
  zoek_vakjes(pagina, beeld, regels, h, plekken);
  vraag_bij_getekende_vakjes(plekken, getekend, regels, h);
  woorden_tussen_vakjes(plekken, regels, h);
  hoofdletter_na_vak(plekken, regels, h);
  zonder_tekst_over_vakjes(plekken, h);
  std::erase_if(plekken, [](const Plek& p) {
    return utf8::knip(p.vraagtekst).empty() || aantal_woorden(p.vraagtekst) > 10;
  });
  orden_plekken(plekken, h);
  return plekken;
}

Beeld uitsnede(const Grijsbeeld& beeld, std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1,
               std::size_t rand) {
  Beeld uit;
  x1 = std::min<std::size_t>(x1, beeld.breedte), y1 = std::min<std::size_t>(y1, beeld.hoogte);
  if (x0 >= x1 || y0 >= y1 || beeld.pixels.size() < std::size_t{beeld.breedte} * beeld.hoogte) return uit;
  if (rand > (GROOTST - std::max(x1 - x0, y1 - y0)) / 2) return uit;  // no picture's size
  const std::size_t bw = x1 - x0 + 2 * rand, bh = y1 - y0 + 2 * rand;
  if (!beeldmaat_toegestaan(bw, bh)) return uit;
  uit.breedte = static_cast<std::uint32_t>(bw);
  uit.hoogte = static_cast<std::uint32_t>(bh);
  uit.pixels.assign(4 * bw * bh, 255);
  for (std::size_t r = y0; r < y1; ++r)
    for (std::size_t c = x0; c < x1; ++c) {
      std::uint8_t* px = &uit.pixels[4 * ((r - y0 + rand) * bw + (c - x0 + rand))];
      px[0] = px[1] = px[2] = beeld.pixels[r * beeld.breedte + c];
    }
  return uit;
}
