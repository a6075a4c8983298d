/*
 * Settles first which of the two kinds to look for, gathers candidate centres for those in one
 * shared walk over the rows, drops the centres inside symbols read earlier, and hands what is left
 * to each kind's reader.
 */
#include "codes/rozen.h"

#include <algorithm>

#include "codes/perspectief.h"

Roosvondsten lees_roos_codes(const Grijsbeeld& g, const Drempelkaart& d, bool harder, Zoekbudget& aztec_budget,
                             Zoekbudget& maxicode_budget, const Bitbeeld* kleuren,
                             std::span<const Vierhoek> gelezen) {
  const bool aztec = aztec_past(g, d), maxicode = maxicode_past(g, d);
  if (!aztec && !maxicode) return {};
  // Colours whose width, height or pixel count differs from the grey picture's are left out: `b`
  // then gets a null pointer.
  const bool met_kleuren =
      kleuren && kleuren->breedte == g.breedte && kleuren->hoogte == g.hoogte && kleuren->pixels.size() == g.pixels.size();
  const Drempelbeeld b{g, d, met_kleuren ? kleuren->pixels.data() : nullptr};
  std::vector<AztecKandidaat> aztec_kandidaten;
  std::vector<MaxicodeKandidaat> maxicode_kandidaten;
  rozen_per_rij(
      b, harder, [&](const Rijruns& r) { return aztec && aztec_kandidaten_in_rij(b, r, aztec_kandidaten); },
      [&](const Rijruns& r) { return maxicode && maxicode_kandidaten_in_rij(b, r, maxicode_kandidaten); });
  // (A pixel inside, at least: the corners of a symbol read are no closer.)
  auto buiten_gelezen = [&](Punt m) {
    return std::none_of(gelezen.begin(), gelezen.end(), [&](const Vierhoek& h) { return binnen_vierhoek(h, m, -1); });
  };
  // Done before the readers run, so that these centres take nothing from the budgets; with
  // `gelezen` empty every candidate stays.
  std::erase_if(aztec_kandidaten, [&](const AztecKandidaat& k) { return !buiten_gelezen(k.midden); });
  std::erase_if(maxicode_kandidaten, [&](const MaxicodeKandidaat& k) { return !buiten_gelezen(k.midden); });
  Roosvondsten uit;
  if (aztec) uit.aztec = lees_aztec_bij(b, aztec_kandidaten, aztec_budget);
  if (maxicode) uit.maxicode = lees_maxicode_bij(b, maxicode_kandidaten, maxicode_budget);
  return uit;
}
