/*
 * Sends one test letter through a chain of checks in which later steps use earlier results. The
 * sender found in the letter goes into both the appointment search and the reply, and the reply
 * becomes a Word file that is opened and checked again. The checks share one failure flag and one
 * report text. Once the letter is open, a failed check does not end the run, so the report shows
 * the later results too.
 */
#include "proef/proef_afspraken.h"

#include "brieven/afspraken.h"
#include "brieven/agenda.h"
#include "brieven/brief_opzet.h"
#include "brieven/briefsoort.h"
#include "brieven/docx.h"
#include "controle/controle.h"
#include "controle/verslagdocument.h"
#include "documenten/lezen.h"
#include "kern/achtergrondwerk.h"
#include "proef/proef.h"

namespace {

bool bevat(std::string_view tekst, std::string_view deel) { return tekst.find(deel) != std::string_view::npos; }

}  // namespace

int proef_afspraken(const std::vector<std::string>& argumenten) {
  werkdraad_begint();
  const fs::path rapport = pad(argumenten.at(1));
  auto document = open_document(pad(argumenten.at(0)), nullptr, &negeer_voortgang);
  if (!document) {
    (void)schrijf_bestand(rapport, "FOUT: " + document.error());
    return 1;
  }
  std::string verslag;
  bool fout = false;

  const std::string afzender = afzender_van_brief(document->tekst);
  const std::vector<Afspraak> afspraken = zoek_afspraken(document->tekst, afzender);
  for (const Afspraak& a : afspraken) verslag += "Afspraak: " + afspraak_wanneer(a) + " | " + a.waar + " | " + a.wat + "\r\n";
  proef_regel(fout, "een afspraak gevonden", afspraken.size() == 1, verslag);
  // front() on an empty list is undefined, so without an appointment the detail checks are
  // skipped; the count check above already covers that case.
  if (!afspraken.empty()) {
    const Afspraak& eerste = afspraken.front();
    proef_regel(fout, "tijd 10.30", eerste.tijd && eerste.tijd->uur == 10 && eerste.tijd->minuut == 30, verslag);
    proef_regel(fout, "plaats gevonden", bevat(eerste.waar, "Voorbeeldziekenhuis"), verslag);
    const std::string ics = maak_ics(eerste);
    // In iCalendar text T103000 is the time 10:30:00 and TRIGGER:-P1D sets the alarm one day
    // ahead.
    proef_regel(fout, "agendabestand klopt",
                bevat(ics, "BEGIN:VEVENT") && bevat(ics, "T103000") && bevat(ics, "TRIGGER:-P1D"), verslag);
    verslag += ics;
  }

  const std::string brief =
      brief_opzet("vraag", "Kan de afspraak ook later op de dag?", afzender, document->titel, document->tekst);
  proef_regel(fout, "brief met kenmerk", bevat(brief, "ZH-2026-7781"), verslag);
  verslag += "---- brief\r\n" + brief + "\r\n----\r\n";

  const fs::path docx = tijdelijke_map() / "quorvel-proefbrief.docx";
  // When writing fails, the read-back and the Word check are skipped, since both need the file.
  if (auto geschreven = maak_docx(docx, "Vraag over de afspraak", brief); !geschreven) {
    proef_foutregel(verslag, "Word-bestand schrijven: " + geschreven.error());
    fout = true;
  } else {
    auto terug = open_document(docx, nullptr, &negeer_voortgang);
    proef_regel(fout, "Word-bestand terug te lezen", terug && bevat(terug->tekst, "Kan de afspraak ook later"),
                verslag);
    auto controle = controleer_bestand(docx);
    // A check that fails to run becomes empty text, which then fails the search for the title. The
    // test for the missing-title message alone would pass on empty text, so both halves are
    // needed.
    const std::string bevindingen = controle ? maak_verslagdocument(*controle).tekst : std::string();
    proef_regel(fout, "eigen Word-bestand heeft titel en taal",
                bevat(bevindingen, "Vraag over de afspraak") && !bevat(bevindingen, "Het document heeft geen titel"),
                verslag);
  }

  proef_regel(fout, "soort zorg", soort_van_brief(document->tekst) == "zorg", verslag);
  proef_regel(fout, "soort belasting", soort_van_brief("Belastingdienst. Uw aanslag inkomstenbelasting 2025") == "belasting",
              verslag);
  proef_regel(fout, "soort bank", soort_van_brief("ING Bank. Uw rekeningafschrift") == "bank", verslag);
  schrijf_verslag(rapport, verslag, true);
  return fout ? 1 : 0;
}
