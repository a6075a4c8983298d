#include "proef/proef_herinneringen.h"

#include <algorithm>
#include <set>

#include "brieven/datum.h"
#include "brieven/herinnering_venster.h"
#include "brieven/herinneringen.h"
#include "brieven/post.h"
#include "documenten/document.h"
#include "kern/instellingen.h"
#include "proef/proef.h"

namespace {

std::set<std::uint64_t> alle_ids() {
  std::set<std::uint64_t> ids;
  for (const auto& h : laad_herinneringen()) ids.insert(h.id);
  return ids;
}

// Adds a reminder and notes the number it got.
void voeg_proef_toe(const Datum& datum, const std::string& wat, std::set<std::uint64_t>& toegevoegd) {
  const std::set<std::uint64_t> voor = alle_ids();
  (void)voeg_herinnering_toe(datum, wat, "proef.pdf");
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

}  // namespace

int proef_herinneringen(const std::vector<std::string>& argumenten) {
  std::string verslag;
  bool fout = false;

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
  voeg_proef_toe(over_twee, "Proef: betalen", toegevoegd);
  voeg_proef_toe(over_jaar, "Proef: later", toegevoegd);
  const auto te_melden = herinneringen_te_melden();
  auto gemeld = [&](const char* wat) {
    return std::any_of(te_melden.begin(), te_melden.end(),
                       [&](const Herinnering& h) { return h.wat == wat && toegevoegd.count(h.id); });
  };
  proef_regel(fout, "herinnering over 2 dagen wordt gemeld", gemeld("Proef: betalen"), verslag);
  proef_regel(fout, "herinnering over een jaar nog niet", !gemeld("Proef: later"), verslag);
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

  // 7. My post, put back byte for byte afterwards.
  const fs::path postbestand = instellingen_map() / pad(POSTBESTAND);
  const std::optional<std::string> post_voor =
      is_bestand(postbestand) ? std::optional<std::string>(lees_bestand(postbestand, POST_MAX_BYTES + 4096).value_or(""))
                              : std::nullopt;
  fs::path kapot = postbestand;
  kapot += ".kapot";
  const bool kapot_voor = is_bestand(kapot);
  voeg_toe_aan_post(document_uit_tekst("proefbrief.txt", "Gemeente Voorbeeld\r\nBeste inwoner, dit is een proef."), "");
  const auto post = laad_mijn_post();
  const bool onthouden =
      !post.empty() && post.front().naam == "proefbrief.txt" && post.front().afzender == "Gemeente Voorbeeld";
  proef_regel(fout, "Mijn post onthoudt de brief", onthouden, verslag);
  verslag += "Regel: " + (post.empty() ? std::string() : post_regel(post.front())) + "\r\n";
  if (post_voor) (void)schrijf_bestand(postbestand, *post_voor);
  else verwijder_bestand(postbestand);
  if (!kapot_voor) verwijder_bestand(kapot);

  schrijf_verslag(pad(argumenten.back()), verslag, true);
  return fout ? 1 : 0;
}
