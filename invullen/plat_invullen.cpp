/*
 * Turns each found place into a question and looks up an answer for text places; both result lists
 * grow together, so one index means the same place in each.
 */
#include "invullen/plat_invullen.h"

#include "invullen/handtekening.h"
#include "kern/teksten.h"

PlatteVragen velden_van_plekken(const std::vector<Plek>& plekken, const MijnGegevens& gegevens,
                                bool handtekening_bestaat) {
  PlatteVragen uit;
  for (std::size_t i = 0; i < plekken.size(); ++i) {
    const Plek& p = plekken[i];
    Veld v;
    // The number counts all places from 1, not just the nameless ones: if only the third lacks a
    // text, it gets 3.
    v.vraagtekst = p.vraagtekst.empty() ? tekst_met("VeldNummer", {tekst("VeldZonderNaam"), std::to_string(i + 1)})
                                        : p.vraagtekst;
    v.pagina = static_cast<std::uint32_t>(p.pagina);
    v.x = p.x;
    v.y = p.onder;
    v.soort = p.soort == PlekSoort::Vinkje ? VeldSoort::Vinkje : VeldSoort::Tekst;
    v.handtekening = p.soort == PlekSoort::Tekst && is_handtekening_vraag(p.vraagtekst);
    bool automatisch = false;
    if (p.soort == PlekSoort::Tekst) {
      // Without a stored signature, a signature question still goes on to the lookup in the
      // details.
      if (v.handtekening && handtekening_bestaat) {
        v.waarde = tekst("HandtekeningMerk");
        automatisch = true;
      } else if (auto sleutel = gegeven_voor_vraag(p.vraagtekst)) {
        if (auto waarde = mijn_gegeven(gegevens, *sleutel)) {
          v.waarde = *waarde;
          automatisch = true;
        }
      }
    }
    uit.velden.push_back(std::move(v));
    uit.automatisch.push_back(automatisch);
  }
  return uit;
}
