#include "brieven/post.h"

#include "brieven/briefsoort.h"
#include "brieven/datum.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

namespace {

// --- The file ----------------------------------------------------------------

constexpr std::uint64_t POST_LEESGRENS = POST_MAX_BYTES + 4096;

fs::path postpad() { return instellingen_map() / pad(POSTBESTAND); }

// The list the payload holds; none when it is no list of entries.
std::optional<std::vector<Poststuk>> post_van(const BeschermdeInhoud& b) {
  if (!b.inhoud) return std::nullopt;
  return post_uit_json(*b.inhoud);
}

// The payload of the list: the oldest letters left out when the whole would
// be too large to read back.
std::string post_payload(const std::vector<Poststuk>& stukken) {
  // One text, with the end of every element noted.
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
  return json;
}

// A change of the list under the file's lock, on the list as the file holds
// it at that moment (empty when there is none or it cannot be read; such a
// file is kept aside before the new list replaces it). wijzig returns false to
// leave the file as it is.
template <class Wijzig>
Resultaat<void> wijzig_post(Wijzig wijzig) {
  return wijzig_beschermd(POSTBESTAND, POST_LEESGRENS, [&](const BeschermdeInhoud& oud) {
    auto gelezen = post_van(oud);
    std::vector<Poststuk> stukken = gelezen ? std::move(*gelezen) : std::vector<Poststuk>{};
    if (!wijzig(stukken)) return BeschermdeWijziging{};
    return BeschermdeWijziging{post_payload(stukken), oud.aanwezig && !gelezen};
  });
}

bool zelfde_stuk(const Poststuk& a, const Poststuk& b) {
  return a.datum == b.datum && a.naam == b.naam && a.pad == b.pad && a.tekst == b.tekst;
}

// Changes the entry that is still the chosen one; nothing when it is gone.
template <class Wijzig>
Resultaat<void> wijzig_gekozen(const Poststuk& gekozen, Wijzig wijzig) {
  return wijzig_post([&](std::vector<Poststuk>& stukken) {
    for (std::size_t i = 0; i < stukken.size(); ++i) {
      if (!zelfde_stuk(stukken[i], gekozen)) continue;
      wijzig(stukken, i);
      return true;
    }
    return false;
  });
}

}  // namespace

std::vector<Poststuk> laad_mijn_post() {
  return post_van(lees_beschermd_bestand(POSTBESTAND, POST_LEESGRENS)).value_or(std::vector<Poststuk>{});
}

Resultaat<void> bewaar_mijn_post(const std::vector<Poststuk>& stukken) {
  return wijzig_post([&](std::vector<Poststuk>& lijst) {
    lijst = stukken;
    return true;
  });
}

Resultaat<void> wijzig_mijn_post(const std::function<bool(std::vector<Poststuk>&)>& wijzig) {
  return wijzig_post(wijzig);
}

Resultaat<void> voeg_toe_aan_post(const Document& document, std::string_view bestand) {
  if (!lees_ja_nee(INSTELLING_MIJN_POST, true)) return {};
  if (utf8::knip(document.tekst).empty()) return {};
  Poststuk nieuw{tijdstempel(klok_nu()).substr(0, 16), document.titel, afzender_van_brief(document.tekst),
                 std::string(bestand), document.tekst, soort_van_brief(document.tekst)};
  auto vervangt = [&](const Poststuk& s) { return s.tekst == document.tekst || (!bestand.empty() && s.pad == bestand); };
  auto r = wijzig_post([&](std::vector<Poststuk>& oud) {
    std::vector<Poststuk> stukken;
    stukken.reserve(std::min(oud.size() + 1, POST_MAXIMUM + 1));
    // The entry this one replaces keeps a kind the user set by hand (one its
    // own text would not give).
    for (const auto& s : oud)
      if (vervangt(s) && s.soort != soort_van_brief(s.tekst)) {
        nieuw.soort = s.soort;
        break;
      }
    stukken.push_back(std::move(nieuw));
    for (auto& s : oud) {
      if (stukken.size() >= POST_MAXIMUM) break;
      if (vervangt(s)) continue;
      stukken.push_back(std::move(s));
    }
    oud = std::move(stukken);
    return true;
  });
  if (!r) logboek_regel("Mijn post bewaren: " + r.error());
  return r;
}

Resultaat<void> verwijder_uit_post(std::size_t index) {
  return wijzig_post([&](std::vector<Poststuk>& stukken) {
    if (index < stukken.size()) stukken.erase(stukken.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  });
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
  auto slot = neem_beschermd_slot(POSTBESTAND);
  if (!slot) return Fout(slot.error());
  const fs::path p = postpad();
  auto r = verwijder_postbestand(p);
  std::error_code ec;
  if (!r && fs::exists(p, ec)) return r;
  return {};
}
