#include "kern/opstart/start.h"

#include "brieven/herinneringen.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/mail.h"
#include "kern/opdrachtregel.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "proef/proef.h"
#include "proef/schermafbeelding.h"
#include "vensters/hoofdvenster.h"

Startopties verzamel_startopties(const std::vector<std::string>& argumenten) {
  Startopties opties;
  opties.demo = optie_gelijk(argumenten, "--demo").has_value();
  opties.taal = optiewaarde(argumenten, "--taal");
  opties.thema = optiewaarde(argumenten, "--thema");
  opties.schermafbeelding = optiewaarde(argumenten, "--schermafbeelding");
  for (const auto& a : argumenten) {
    if (a.starts_with("--")) continue;
    if (is_bestand(pad(a))) {
      opties.document = a;
      break;
    }
  }
  return opties;
}

int start_programma(const std::vector<std::string>& argumenten) {
  laad_instellingen();

  if (optie_gelijk(argumenten, "--herinneringen")) {
    zet_taal_engels(lees_tekst(INSTELLING_TAAL, "nl") == "en");
    vensterdraad_begint();
    herinneringen_modus();
    return 0;
  }

  // A self-test mode sets up its thread as the work it tests does.
  if (auto modus = kies_proefmodus(argumenten)) return voer_proefmodus_uit(*modus);

  // From here on this thread is the user-interface thread.
  vensterdraad_begint();

  Startopties opties = verzamel_startopties(argumenten);
  opties.schrijf_schermafbeelding = &bewaar_schermafbeelding;
  bool eigen_exemplaar = opties.schermafbeelding || opties.demo;
  bool bestond_al = neem_exemplaarmutex();
  if (!eigen_exemplaar && bestond_al) {
    if (geef_over_aan_lopend_exemplaar(opties.document)) return 0;
    // The running instance did not take the document in time: say so and
    // open nothing, rather than a second window beside a busy one.
    zet_taal_engels(is_engels(taal_van_run(opties.taal, lees_instelling(INSTELLING_TAAL))));
    melding(nullptr, tekst("OverdrachtKop"), tekst("OverdrachtGeenAntwoord"), PICTOGRAM_WAARSCHUWING);
    return 1;
  }
  if (!eigen_exemplaar) {
    ruim_updatemap_op();
    ruim_mailmap_op();
  }
  return draai_hoofdvenster(opties);
}
