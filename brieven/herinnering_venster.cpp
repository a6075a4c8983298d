/*
 * Turns reminders into dialogs and carries the user's answers back to the stored list. The form
 * reads a date, saves and reports; the list window loads the list afresh after each action, so its
 * rows match what is stored by then; the announcement walks the reminders due now and records each
 * answer before showing the next. No list is kept here between calls, and the way an announcement
 * is shown can be passed in.
 */
#include "brieven/herinnering_venster.h"

#include <optional>
#include <utility>
#include <vector>

#include "brieven/datum.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "vensters/delen/keuzevensters.h"

namespace {

// A date that does not read as ISO counts as today, so the callers have a date to show.
Datum datum_van(const Herinnering& h) { return lees_iso_datum(h.datum).value_or(vandaag()); }

}  // namespace

std::string herinnering_regel(const Herinnering& h) {
  const Datum d = datum_van(h);
  std::string regel = datum_in_woorden(d) + " (" + relatieve_dag(d) + "): " + h.wat;
  if (!h.document.empty()) regel += " - " + h.document;
  return regel;
}

Dialoog herinnering_dialoog(const Herinnering& h) {
  const Datum d = datum_van(h);
  Dialoog dialoog;
  dialoog.titel = tekst("HerinneringTitel");
  // Day counts are compared, so a reminder for today still gets the heading with the relative day;
  // one for 7 May gets the past heading from 8 May on.
  dialoog.kop = dagnummer(d) >= dagnummer(vandaag())
                    ? tekst_met("HerinneringKop", {relatieve_dag(d), datum_in_woorden(d)})
                    : tekst_met("HerinneringKopVoorbij", {datum_in_woorden(d)});
  dialoog.tekst = h.wat;
  if (!h.document.empty()) dialoog.tekst += "\n\n" + tekst_met("HerinneringUit", {h.document});
  dialoog.knoppen = {{tekst("HerinneringGedaan"), KNOP_GEDAAN}, {tekst("HerinneringLater"), KNOP_LATER}};
  // Later is the default, so confirming without choosing keeps the reminder.
  dialoog.standaardknop = KNOP_LATER;
  dialoog.pictogram = PICTOGRAM_INFORMATIE;
  dialoog.opdrachtknoppen = true;
  return dialoog;
}

void maak_herinnering(Venster eigenaar, const std::string& datum, const std::string& wat, const std::string& document) {
  // Kept outside the loop so that after an unreadable date the form comes back with what the user
  // typed.
  std::string datumtekst = datum, wattekst = wat;
  for (;;) {
    auto antwoord = vraag_velden(eigenaar, tekst("HerinneringMakenTitel"), tekst("HerinneringMakenUitleg"),
                                 {{tekst("HerinneringDatumVraag"), datumtekst}, {tekst("HerinneringWatVraag"), wattekst}});
    if (!antwoord || antwoord->size() < 2) return;
    datumtekst = (*antwoord)[0];
    wattekst = (*antwoord)[1];
    auto gelezen = lees_datum(datumtekst);
    if (!gelezen) {
      melding(eigenaar, tekst("HerinneringMakenTitel"), tekst_met("HerinneringDatumFout", {datumtekst}),
              PICTOGRAM_WAARSCHUWING);
      continue;
    }
    // A subject that is empty after trimming is replaced by the document's name.
    const std::string onderwerp = utf8::knip(wattekst).empty() ? document : wattekst;
    if (auto r = voeg_herinnering_toe(*gelezen, onderwerp, document); !r) {
      melding(eigenaar, tekst("OpslaanMislukt"), r.error(), PICTOGRAM_WAARSCHUWING);
      return;
    }
    melding(eigenaar, tekst("HerinneringGemaakt"),
            tekst_met("HerinneringGemaaktTekst", {datum_in_woorden(*gelezen), std::to_string(DAGEN_VOORAF)}),
            PICTOGRAM_INFORMATIE);
    return;
  }
}

void toon_herinneringen(Venster eigenaar) {
  for (;;) {
    const std::vector<Herinnering> lijst = laad_herinneringen();
    std::vector<std::string> rijen{tekst("HerinneringNieuw")};
    for (const auto& h : lijst) rijen.push_back(herinnering_regel(h));
    const std::string label = lijst.empty() ? tekst("HerinneringenGeen")
                                            : tekst_aantal(lijst.size(), "HerinneringenEen", "HerinneringenAantal");
    auto keuze = vraag_keuze(eigenaar, tekst("HerinneringenTitel"), label, rijen, "", lijst.empty() ? 0 : 1);
    if (!keuze) return;
    if (keuze->index == 0) {
      maak_herinnering(eigenaar, "", "", "");
      continue;
    }
    // Row 0 makes a new reminder, so row n stands for lijst[n - 1]: with three reminders, rows 1
    // to 3 map to lijst[0] to lijst[2], and an index of 4 is passed over.
    if (keuze->index > lijst.size()) continue;
    const Herinnering& h = lijst[keuze->index - 1];
    if (!vraag(eigenaar, tekst("HerinneringenTitel"), tekst_met("HerinneringWegVraag", {rijen[keuze->index]}), false))
      continue;
    if (auto weg = verwijder_herinnering(h.id); !weg)
      melding(eigenaar, tekst("OpslaanMislukt"), weg.error(), PICTOGRAM_WAARSCHUWING);
  }
}

void meld_herinneringen(Venster eigenaar) { meld_herinneringen_met(eigenaar, &toon_dialoog_zo_mogelijk); }

void meld_herinneringen_met(Venster eigenaar, const ToonDialoog& toon) {
  const std::string vandaag_tekst = iso_datum(vandaag());
  for (const Herinnering& h : herinneringen_te_melden()) {
    const std::optional<std::int32_t> antwoord = toon(eigenaar, herinnering_dialoog(h));
    if (!antwoord) {
      // Not seen is not answered: the reminder comes again at the next chance.
      logboek_regel("Herinnering " + std::to_string(h.id) + " kon niet worden getoond en komt later terug.");
      continue;
    }
    // On the list as it is now: the dialog may have been up a long time, and
    // the reminder's number given to another one meanwhile.
    auto zelfde = [&](const Herinnering& x) { return x.id == h.id && x.datum == h.datum && x.wat == h.wat; };
    auto r = wijzig_herinneringen([&](std::vector<Herinnering>& lijst) {
      // False when the reminder is already gone from the list, which leaves the file as it is.
      if (*antwoord == KNOP_GEDAAN) return std::erase_if(lijst, zelfde) > 0;
      for (auto& x : lijst) {
        if (!zelfde(x)) continue;
        // herinneringen_te_melden skips a reminder whose gemeld equals today's ISO date, so this
        // mark holds it back until the date changes.
        x.gemeld = vandaag_tekst;
        return true;
      }
      return false;
    });
    if (!r) logboek_regel("Herinneringen bewaren: " + r.error());
  }
}

void herinneringen_modus() {
  // With nothing due, the scheduled run ends here without a dialog or a log line.
  if (herinneringen_te_melden().empty()) return;
  logboek_regel("Herinneringen gemeld vanuit de geplande taak.");
  meld_herinneringen(nullptr);
}
