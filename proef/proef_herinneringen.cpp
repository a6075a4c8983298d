#include "proef/proef_herinneringen.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "brieven/datum.h"
#include "brieven/herinnering_venster.h"
#include "brieven/herinneringen.h"
#include "brieven/lijstbestand.h"
#include "brieven/post.h"
#include "documenten/document.h"
#include "kern/heel_schrijven.h"
#include "kern/instellingen.h"
#include "proef/proef.h"

namespace {

constexpr std::string_view WAT_BETALEN = "Proef: betalen";
constexpr std::string_view WAT_LATER = "Proef: later";

fs::path in_gegevens(std::string_view naam) { return instellingen_map() / pad(naam); }

std::set<std::uint64_t> alle_ids() {
  std::set<std::uint64_t> ids;
  for (const auto& h : laad_herinneringen()) ids.insert(h.id);
  return ids;
}

// Adds a reminder and notes the number it got.
void voeg_proef_toe(const Datum& datum, std::string_view wat, std::set<std::uint64_t>& toegevoegd) {
  const std::set<std::uint64_t> voor = alle_ids();
  (void)voeg_herinnering_toe(datum, wat, PROEF_DOCUMENT);
  for (const auto& h : laad_herinneringen())
    if (!voor.count(h.id) && h.wat == wat) toegevoegd.insert(h.id);
}

Datum dag_verder(std::int64_t dagen) {
  const std::int64_t doel = dagnummer(vandaag()) + dagen;
  Datum d = vandaag();
  // Walk from today; at most a year, so a plain count is enough.
  while (dagnummer(d) < doel) {
    if (d.dag < dagen_in_maand(d.jaar, d.maand)) ++d.dag;
    else if (d.maand < 12) d = {d.jaar, d.maand + 1, 1};
    else d = {d.jaar + 1, 1, 1};
  }
  return d;
}

std::uint64_t hoogste_id() {
  std::uint64_t hoogste = 0;
  for (const auto& h : laad_herinneringen()) hoogste = std::max(hoogste, h.id);
  return hoogste;
}

// The note: "hoogste N" and "post kopie" or "post geen", one per line.
struct Proefnotitie {
  std::uint64_t hoogste = 0;
  bool postkopie = false;
};

std::string notitie_tekst(const Proefnotitie& n) {
  return "hoogste " + std::to_string(n.hoogste) + "\r\npost " + (n.postkopie ? "kopie" : "geen") + "\r\n";
}

std::optional<Proefnotitie> lees_notitie() {
  auto tekst = lees_bestand(in_gegevens(PROEF_BEZIG), 4096);
  if (!tekst) return std::nullopt;
  Proefnotitie n;
  const std::string_view t = *tekst;
  if (auto p = t.find("hoogste "); p != std::string_view::npos) {
    const char* begin = t.data() + p + 8;
    std::from_chars(begin, t.data() + t.size(), n.hoogste);
  }
  n.postkopie = t.find("post kopie") != std::string_view::npos;
  return n;
}

// The test letter as My post keeps it (its text as the document holds it).
bool is_proefbrief(const Poststuk& s) {
  static const std::string tekst = document_uit_tekst(PROEFBRIEF_NAAM, PROEFBRIEF_TEKST).tekst;
  return s.naam == PROEFBRIEF_NAAM && s.tekst == tekst;
}

// My post as the file holds it; none when it is there but cannot be read.
std::optional<std::vector<Poststuk>> lees_post(std::string_view naam) {
  Lijstinhoud l = lees_lijstbestand(naam, POST_MAX_BYTES + 4096);
  if (!l.aanwezig) return std::vector<Poststuk>{};
  if (!l.inhoud) return std::nullopt;
  return post_uit_json(*l.inhoud);
}

// Puts the copy back in place of My post, by renaming it over the file.
Resultaat<void> kopie_terug() { return hernoem_bestand(in_gegevens(POSTKOPIE), in_gegevens(POSTBESTAND)); }

bool zelfde_stuk(const Poststuk& a, const Poststuk& b) {
  return a.datum == b.datum && a.naam == b.naam && a.pad == b.pad && a.tekst == b.tekst;
}

// After a run that was cut off: My post as it is now without the test letter,
// followed by the letters of the copy it no longer holds (those the test
// letter pushed out). When nothing else changed since, the copy itself.
Resultaat<void> post_herstellen(bool postkopie) {
  const auto nu = lees_post(POSTBESTAND);
  if (!postkopie) {
    if (!nu) return {};  // a broken file is the program's own to set aside
    std::vector<Poststuk> over = *nu;
    std::erase_if(over, is_proefbrief);
    if (over.size() == nu->size()) return {};
    if (over.empty()) return wis_mijn_post();
    return bewaar_mijn_post(over);
  }
  if (!is_bestand(in_gegevens(POSTKOPIE))) return {};
  const auto kopie = lees_post(POSTKOPIE);
  if (!nu || !kopie || nu->empty()) return kopie_terug();
  std::vector<Poststuk> samen = *nu;
  std::erase_if(samen, is_proefbrief);
  for (const Poststuk& s : *kopie)
    if (std::none_of(samen.begin(), samen.end(), [&](const Poststuk& t) { return zelfde_stuk(s, t); }))
      samen.push_back(s);
  if (samen.size() > POST_MAXIMUM) samen.resize(POST_MAXIMUM);
  if (samen == *kopie) return kopie_terug();
  if (auto r = bewaar_mijn_post(samen); !r) return r;
  verwijder_bestand(in_gegevens(POSTKOPIE));
  return {};
}

}  // namespace

Resultaat<void> begin_proefopslag() {
  maak_mappen(instellingen_map());
  Proefnotitie n{hoogste_id(), is_bestand(in_gegevens(POSTBESTAND))};
  if (n.postkopie) {
    auto bytes = lees_bestand(in_gegevens(POSTBESTAND), POST_MAX_BYTES + 4096);
    if (!bytes) return Fout(bytes.error());
    if (auto r = schrijf_heel(in_gegevens(POSTKOPIE), *bytes); !r) return r;
  }
  return schrijf_heel(in_gegevens(PROEF_BEZIG), notitie_tekst(n));
}

Resultaat<void> herstel_afgebroken_proef() {
  const auto n = lees_notitie();
  if (!n) return {};
  for (const auto& h : laad_herinneringen())
    if (h.id > n->hoogste && h.document == PROEF_DOCUMENT && (h.wat == WAT_BETALEN || h.wat == WAT_LATER))
      if (auto r = verwijder_herinnering(h.id); !r) return r;
  if (auto r = post_herstellen(n->postkopie); !r) return r;
  verwijder_bestand(in_gegevens(PROEF_BEZIG));
  return {};
}

int proef_herinneringen(const std::vector<std::string>& argumenten) {
  std::string verslag;
  bool fout = false;
  const fs::path rapport = pad(argumenten.back());

  // 0. What an earlier run left, then the copy and the note.
  if (auto r = herstel_afgebroken_proef(); !r) {
    proef_foutregel(verslag, "vorige proef terugzetten: " + r.error());
    schrijf_verslag(rapport, verslag, true);
    return 1;
  }
  // A My post that cannot be read is left alone: adding the test letter
  // would set it aside over an earlier broken copy.
  const bool post_leesbaar = lees_post(POSTBESTAND).has_value();
  if (auto r = begin_proefopslag(); !r) {
    proef_foutregel(verslag, "kopie van Mijn post: " + r.error());
    schrijf_verslag(rapport, verslag, true);
    return 1;
  }

  // 1. Reading dates.
  const std::pair<const char*, std::optional<Datum>> datums[] = {
      {"1 december 2026", Datum{2026, 12, 1}},
      {"15-12-2026", Datum{2026, 12, 15}},
      {"1/2/27", Datum{2027, 2, 1}},
  };
  for (const auto& [invoer, verwacht] : datums) proef_regel(fout, invoer, lees_datum(invoer) == verwacht, verslag);
  proef_regel(fout, "31 februari bestaat niet", !lees_datum("31 februari 2027"), verslag);

  // 2. Day arithmetic.
  proef_regel(fout, "3 dagen verschil", dagnummer({2026, 3, 4}) - dagnummer({2026, 3, 1}) == 3, verslag);
  const std::size_t aantal_voor = laad_herinneringen().size();
  const Datum over_twee = dag_verder(2);
  proef_regel(fout, "over 2 dagen uitgerekend", true, verslag);
  proef_regel(fout, "dagnummer heen en terug", dagnummer(over_twee) == dagnummer(vandaag()) + 2, verslag);
  const Datum over_jaar = dag_verder(365);

  // 3. Reminders, numbered so that the clean-up removes only these.
  std::set<std::uint64_t> toegevoegd;
  voeg_proef_toe(over_twee, WAT_BETALEN, toegevoegd);
  voeg_proef_toe(over_jaar, WAT_LATER, toegevoegd);
  const auto te_melden = herinneringen_te_melden();
  auto gemeld = [&](std::string_view wat) {
    return std::any_of(te_melden.begin(), te_melden.end(),
                       [&](const Herinnering& h) { return h.wat == wat && toegevoegd.count(h.id); });
  };
  proef_regel(fout, "herinnering over 2 dagen wordt gemeld", gemeld(WAT_BETALEN), verslag);
  proef_regel(fout, "herinnering over een jaar nog niet", !gemeld(WAT_LATER), verslag);
  verslag += "Zin: " + (te_melden.empty() ? std::string() : herinnering_regel(te_melden.front())) + "\r\n";

  // 4. The scheduled task.
  proef_regel(fout, "geplande taak gemaakt", bool(voer_schtasks_uit({"/Query", "/TN", std::string(TAAKNAAM)})),
              verslag);

  // 5. Clean-up.
  for (std::uint64_t id : toegevoegd) (void)verwijder_herinnering(id);
  proef_regel(fout, "weer weggehaald", laad_herinneringen().size() == aantal_voor, verslag);

  // 6. With nothing left the task is gone.
  if (aantal_voor == 0)
    proef_regel(fout, "geplande taak weg als er niets meer is",
                !voer_schtasks_uit({"/Query", "/TN", std::string(TAAKNAAM)}), verslag);

  // 7. My post, put back byte for byte afterwards from the copy, renamed
  // over it; a ".kapot" copy is the user's and always stays.
  if (!post_leesbaar) {
    proef_foutregel(verslag, "Mijn post kon niet worden gelezen; de proefbrief is niet toegevoegd");
    fout = true;
  } else {
    voeg_toe_aan_post(document_uit_tekst(std::string(PROEFBRIEF_NAAM), std::string(PROEFBRIEF_TEKST)), "");
    const auto post = laad_mijn_post();
    const bool onthouden =
        !post.empty() && post.front().naam == PROEFBRIEF_NAAM && post.front().afzender == "Gemeente Voorbeeld";
    proef_regel(fout, "Mijn post onthoudt de brief", onthouden, verslag);
    verslag += "Regel: " + (post.empty() ? std::string() : post_regel(post.front())) + "\r\n";
  }
  const auto notitie = lees_notitie();
  Resultaat<void> terug;
  if (notitie && notitie->postkopie) terug = kopie_terug();
  else if (post_leesbaar) terug = wis_mijn_post();
  if (terug) verwijder_bestand(in_gegevens(PROEF_BEZIG));
  else proef_foutregel(verslag, "Mijn post terugzetten: " + terug.error());

  schrijf_verslag(rapport, verslag, true);
  return fout || !terug ? 1 : 0;
}
