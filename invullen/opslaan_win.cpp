// The Save command of the fill-in window: required questions, the save
// dialog, the save job, and the offers to keep new details and to mail.
#include <windows.h>

#include "invullen/opslaan.h"

#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/heel_schrijven.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/win.h"

namespace {

void geef_focus(Venster v) {
  if (v) SetFocus(reinterpret_cast<HWND>(v));
}

// Offers to keep the details typed into the form that My details lacks.
void bied_gegevens_aan(const InvulToestand& t) {
  MijnGegevens opgeslagen = laad_mijn_gegevens();
  MijnGegevens nieuw = nieuwe_gegevens(t.velden, opgeslagen);
  if (nieuw.empty()) return;
  if (!vraag(t.venster, tekst("GegevensBewarenVraag"), tekst_met("GegevensBewarenTekst", {gegevens_aanbod(nieuw)}),
             false))
    return;
  for (auto& [sleutel, waarde] : nieuw) opgeslagen[sleutel] = waarde;
  if (auto bewaard = bewaar_mijn_gegevens(opgeslagen); !bewaard)
    melding(t.venster, tekst("OpslaanMislukt"), bewaard.error(), PICTOGRAM_WAARSCHUWING);
}

}  // namespace

void bewaar_ingevuld() {
  lees_antwoord();
  // The save job works on its own copy of the answers and the source (the
  // page images in it are shared, not copied), and so do the dialogs around
  // it, in which the window may close.
  auto t = invul_toestand();
  if (!t) return;
  if (std::size_t leeg = leeg_verplicht(t->velden); leeg > 0) {
    if (!vraag(t->venster, tekst_met("VerplichtLeeg", {std::to_string(leeg)}), tekst("VerplichtLeegTekst"), false)) {
      if (auto eerste = eerste_leeg_verplicht(t->velden)) toon_vraag(*eerste);
      return;
    }
  }
  auto doel = kies_opslagbestand(t->venster, voorgestelde_bestandsnaam(t->naam), dialoogfilter({{"PDF", "*.pdf"}}),
                                 "pdf");
  if (!doel) return geef_focus(t->invoer);
  OpslagOpdracht opdracht{t->velden, pad(*doel), t->bron};
  // The job only makes the bytes; they are written here, once it has
  // returned them, and only when the user did not cancel before it was done:
  // bytes that come after a Cancel are dropped, so the target is never
  // written after the user heard that nothing was saved. A Cancel after the
  // job was done does not count, and the user hears the form was saved. A job
  // that failed has been reported by the runner.
  bool geannuleerd = false;
  auto uitkomst = werk_met_voortgang(
      t->venster, tekst("InvullenTitel"), tekst("FormulierBewaren"),
      [opdracht = std::move(opdracht)](Voortgang& v) { return voer_opslaanwerk_uit(opdracht, v); }, &geannuleerd,
      NaAnnuleren::Vervalt);
  if (!uitkomst) {
    if (geannuleerd)
      melding(t->venster, tekst("FormulierNietOpgeslagen"), tekst("FormulierNietOpgeslagenTekst"),
              PICTOGRAM_INFORMATIE);
    return geef_focus(t->invoer);
  }
  Resultaat<void> bewaard = *uitkomst ? schrijf_heel(pad(*doel), **uitkomst) : Resultaat<void>(Fout(uitkomst->error()));
  if (!bewaard) {
    melding(t->venster, tekst("OpslaanMislukt"), bewaard.error(), PICTOGRAM_WAARSCHUWING);
    return geef_focus(t->invoer);
  }
  markeer_opgeslagen();
  logboek_regel("Ingevuld formulier opgeslagen.");
  melding(t->venster, tekst("FormulierOpgeslagen"), tekst_met("FormulierOpgeslagenTekst", {*doel}),
          PICTOGRAM_INFORMATIE);
  if (invul_toestand()) bied_gegevens_aan(*t);
  if (vraag(t->venster, tekst("FormulierMailenVraag"), tekst("FormulierMailenTekst"), false))
    mail_bestand(t->venster, pad(*doel), naam_stam(t->naam));
  geef_focus(t->invoer);
}
