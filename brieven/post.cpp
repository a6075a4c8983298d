#include "brieven/post.h"

#include "brieven/briefsoort.h"
#include "brieven/datum.h"
#include "brieven/lijstbestand.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

namespace {

// --- The file ----------------------------------------------------------------

fs::path postpad() { return instellingen_map() / pad(POSTBESTAND); }

struct Postlading {
  std::vector<Poststuk> stukken;
  bool onleesbaar = false;  // the file is there but gives no list
};

Postlading lees_post_bestand() {
  Postlading l;
  Lijstinhoud bestand = lees_lijstbestand(POSTBESTAND, POST_MAX_BYTES + 4096);
  if (!bestand.aanwezig) return l;
  auto stukken = bestand.inhoud ? post_uit_json(*bestand.inhoud) : std::nullopt;
  if (stukken) l.stukken = std::move(*stukken);
  else l.onleesbaar = true;
  return l;
}

Resultaat<void> bewaar_post(const Postlading& lading, std::vector<Poststuk> stukken) {
  // Keep what could not be read rather than write over it.
  if (lading.onleesbaar)
    if (auto r = zet_kapot_opzij(POSTBESTAND, "Mijn post kon niet worden gelezen en is bewaard als {0}."); !r) return r;
  // One text, with the end of every element noted, so that the oldest
  // letters can be left out when the whole would be too large to read back.
  std::string json = "[";
  std::vector<std::size_t> einden;
  einden.reserve(stukken.size());
  for (const auto& s : stukken) {
    if (json.size() > 1) json.push_back(',');
    voeg_poststuk_json_toe(json, s);
    einden.push_back(json.size());
  }
  std::size_t houden = einden.size();
  while (houden > 1 && einden[houden - 1] + 1 > POST_MAX_BYTES) --houden;
  if (houden < einden.size()) {
    json.resize(einden[houden - 1]);
    logboek_regel("Mijn post: " + std::to_string(einden.size() - houden) +
                  " oudste brieven weggelaten, het bestand werd te groot.");
  }
  json.push_back(']');
  return bewaar_beschermd(POSTBESTAND, json);
}

bool zelfde_stuk(const Poststuk& a, const Poststuk& b) {
  return a.datum == b.datum && a.naam == b.naam && a.pad == b.pad && a.tekst == b.tekst;
}

// Changes the entry that is still the chosen one; nothing when it is gone.
template <class Wijzig>
Resultaat<void> wijzig_gekozen(const Poststuk& gekozen, Wijzig wijzig) {
  Postlading l = lees_post_bestand();
  for (std::size_t i = 0; i < l.stukken.size(); ++i) {
    if (!zelfde_stuk(l.stukken[i], gekozen)) continue;
    wijzig(l.stukken, i);
    return bewaar_post(l, std::move(l.stukken));
  }
  return {};
}

}  // namespace

std::vector<Poststuk> laad_mijn_post() { return lees_post_bestand().stukken; }

Resultaat<void> bewaar_mijn_post(const std::vector<Poststuk>& stukken) {
  return bewaar_post(lees_post_bestand(), stukken);
}

Resultaat<void> voeg_toe_aan_post(const Document& document, std::string_view bestand) {
  if (!lees_ja_nee(INSTELLING_MIJN_POST, true)) return {};
  if (utf8::knip(document.tekst).empty()) return {};
  Postlading l = lees_post_bestand();
  std::vector<Poststuk> stukken;
  stukken.reserve(std::min(l.stukken.size() + 1, POST_MAXIMUM + 1));
  Poststuk nieuw{tijdstempel(klok_nu()).substr(0, 16), document.titel, afzender_van_brief(document.tekst),
                 std::string(bestand), document.tekst, soort_van_brief(document.tekst)};
  // The entry this one replaces keeps a kind the user set by hand (one its
  // own text would not give).
  for (const auto& s : l.stukken)
    if ((s.tekst == document.tekst || (!bestand.empty() && s.pad == bestand)) && s.soort != soort_van_brief(s.tekst)) {
      nieuw.soort = s.soort;
      break;
    }
  stukken.push_back(std::move(nieuw));
  for (auto& s : l.stukken) {
    if (stukken.size() >= POST_MAXIMUM) break;
    if (s.tekst == document.tekst || (!bestand.empty() && s.pad == bestand)) continue;
    stukken.push_back(std::move(s));
  }
  auto r = bewaar_post(l, std::move(stukken));
  if (!r) logboek_regel("Mijn post bewaren: " + r.error());
  return r;
}

Resultaat<void> verwijder_uit_post(std::size_t index) {
  Postlading l = lees_post_bestand();
  std::vector<Poststuk> stukken = std::move(l.stukken);
  if (index < stukken.size()) stukken.erase(stukken.begin() + static_cast<std::ptrdiff_t>(index));
  return bewaar_post(l, std::move(stukken));
}

Resultaat<void> verwijder_poststuk(const Poststuk& gekozen) {
  return wijzig_gekozen(gekozen, [](std::vector<Poststuk>& stukken, std::size_t i) {
    stukken.erase(stukken.begin() + static_cast<std::ptrdiff_t>(i));
  });
}

Resultaat<void> zet_postsoort(const Poststuk& gekozen, std::string_view soort) {
  return wijzig_gekozen(gekozen,
                        [&](std::vector<Poststuk>& stukken, std::size_t i) { stukken[i].soort = std::string(soort); });
}

Resultaat<void> wis_mijn_post() {
  const fs::path p = postpad();
  auto r = verwijder_postbestand(p);
  std::error_code ec;
  if (!r && fs::exists(p, ec)) return r;
  return {};
}

