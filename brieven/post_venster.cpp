#include "brieven/post_venster.h"

#include <optional>
#include <string>
#include <vector>

#include "brieven/briefsoort.h"
#include "brieven/post.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "vensters/delen/keuzevensters.h"

namespace {

enum class Afloop { Opnieuw, Klaar };

// The outcome of one pass: again, or done with the letter chosen to open, if any.
struct Ronde {
  Afloop afloop = Afloop::Klaar;
  std::optional<GekozenBrief> brief;
};

void waarschuw_opslaan(Venster eigenaar, const Resultaat<void>& r) {
  if (!r) melding(eigenaar, tekst("OpslaanMislukt"), r.error(), PICTOGRAM_WAARSCHUWING);
}

// The menu of one letter: open, change kind, remove.
Ronde briefmenu(Venster eigenaar, const Poststuk& gekozen) {
  const std::string titel = tekst("PostTitel");
  auto menu = vraag_keuze(eigenaar, titel, post_regel(gekozen),
                          std::vector<std::string>{tekst("PostOpenen"), tekst("PostSoortVeranderen"), tekst("PostWeg")},
                          "", 0);
  if (!menu) return {Afloop::Opnieuw};
  if (menu->index == 0) {
    // A file that moved or went away opens as the text stored with it.
    const bool bestand = !gekozen.pad.empty() && is_bestand(pad(gekozen.pad));
    return {Afloop::Klaar, GekozenBrief{bestand ? gekozen.pad : "", gekozen.naam, gekozen.tekst}};
  }
  if (menu->index == 1) {
    std::vector<std::string> soorten;
    std::size_t huidig = 0;
    for (std::size_t k = 0; k < POSTSOORTEN.size(); ++k) {
      soorten.push_back(postsoort_tekst(POSTSOORTEN[k]));
      if (gekozen.soort == POSTSOORTEN[k]) huidig = k;
    }
    auto soort = vraag_keuze(eigenaar, titel, tekst("PostSoortKies"), soorten, "", huidig);
    if (soort && soort->index < POSTSOORTEN.size())
      waarschuw_opslaan(eigenaar, zet_postsoort(gekozen, POSTSOORTEN[soort->index]));
    return {Afloop::Opnieuw};
  }
  // For a scan that was never saved the entry is the only copy of its text.
  const char* vraagtekst = gekozen.pad.empty() ? "PostWegVraagScan" : "PostWegVraag";
  if (vraag(eigenaar, titel, tekst_met(vraagtekst, {post_regel(gekozen)}), false))
    waarschuw_opslaan(eigenaar, verwijder_poststuk(gekozen));
  return {Afloop::Opnieuw};
}

// One pass of the dialog, on the store as it is now.
Ronde ronde(Venster eigenaar) {
  const std::string titel = tekst("PostTitel");
  const std::vector<Poststuk> stukken = laad_mijn_post();
  if (stukken.empty()) {
    const bool aan = lees_ja_nee(INSTELLING_MIJN_POST, true);
    melding(eigenaar, titel, tekst(aan ? "PostLeegTekst" : "PostUitTekst"), PICTOGRAM_INFORMATIE);
    return {Afloop::Klaar};
  }

  std::vector<std::string> keuzes = {tekst("PostZoeken"),
                                     tekst_met("PostAlles", {std::to_string(stukken.size())})};
  std::vector<std::string_view> soorten;  // parallel to the kind rows
  for (auto soort : POSTSOORTEN) {
    std::size_t aantal = 0;
    for (const auto& s : stukken) aantal += s.soort == soort ? 1 : 0;
    if (!aantal) continue;
    soorten.push_back(soort);
    keuzes.push_back(postsoort_tekst(soort) + " (" + std::to_string(aantal) + ")");
  }
  keuzes.push_back(tekst("PostWissen"));
  auto keuze = vraag_keuze(eigenaar, titel, tekst("PostKiesLabel"), keuzes, "", 1);
  if (!keuze) return {Afloop::Klaar};

  std::vector<std::size_t> posities;
  std::string label;
  if (keuze->index == 0) {
    auto zoek = vraag_keuze(eigenaar, titel, tekst("PostZoekVraag"), std::nullopt, "", 0);
    if (!zoek) return {Afloop::Opnieuw};
    posities = zoek_in_post(stukken, zoek->tekst);
    if (posities.empty()) {
      melding(eigenaar, titel, tekst_met("PostNietsGevonden", {zoek->tekst}), PICTOGRAM_INFORMATIE);
      return {Afloop::Opnieuw};
    }
    label = posities.size() == 1 ? tekst_met("PostEenGevonden", {zoek->tekst})
                                  : tekst_met("PostGevonden", {std::to_string(posities.size()), zoek->tekst});
  } else if (keuze->index == 1) {
    for (std::size_t i = 0; i < stukken.size(); ++i) posities.push_back(i);
    label = tekst_aantal(stukken.size(), "PostEenLabel", "PostLabel");
  } else if (keuze->index == keuzes.size() - 1) {
    if (vraag(eigenaar, titel, tekst("PostWissenVraag"), false)) {
      if (auto r = wis_mijn_post()) melding(eigenaar, titel, tekst("PostGewist"), PICTOGRAM_INFORMATIE);
      else melding(eigenaar, titel, tekst_met("PostNietGewist", {r.error()}), PICTOGRAM_WAARSCHUWING);
    }
    return {Afloop::Klaar};
  } else {
    std::string_view soort = soorten[keuze->index - 2];
    for (std::size_t i = 0; i < stukken.size(); ++i)
      if (stukken[i].soort == soort) posities.push_back(i);
    label = postsoort_tekst(soort);
  }

  std::vector<std::string> regels;
  for (std::size_t p : posities) regels.push_back(post_regel(stukken[p]));
  auto brief = vraag_keuze(eigenaar, titel, label, regels, "", 0);
  if (!brief || brief->index >= posities.size()) return {Afloop::Opnieuw};
  return briefmenu(eigenaar, stukken[posities[brief->index]]);
}

}  // namespace

std::optional<GekozenBrief> toon_mijn_post(Venster eigenaar) {
  for (;;) {
    Ronde r = ronde(eigenaar);
    if (r.afloop == Afloop::Klaar) return std::move(r.brief);
  }
}
