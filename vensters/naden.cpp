#include "vensters/naden.h"

#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"

namespace {
void nog_niet(const std::string& wat) { logboek_regel(wat + ": zit nog niet in deze bouw."); }
const char* NIET_GEBOUWD = "Dit onderdeel zit nog niet in deze bouw van Quorvel.";
}  // namespace

void naad_meld_herinneringen(Venster) { nog_niet("Herinneringen melden"); }
std::vector<HerinneringRegel> naad_laad_herinneringen() { return {}; }
void naad_maak_herinnering(Venster) { nog_niet("Herinnering maken"); }
Resultaat<void> naad_verwijder_herinnering(const std::string&) { return Fout(NIET_GEBOUWD); }
void naad_toon_mijn_post(Venster eigenaar) { toon_mijn_post(eigenaar); }
// The menu toggle does not report a failure to clear.
void naad_wis_mijn_post() { (void)wis_mijn_post(); }
void naad_controleer_website(Venster, const std::string& adres) { nog_niet("Controle van " + adres); }
bool naad_taalmodel_aanwezig() { return taalmodel_aanwezig(); }
double naad_taalmodel_grootte() { return taalmodel_grootte(); }
void naad_taalmodel_downloaden(Venster eigenaar) { (void)taalmodel_downloaden_dialoog(eigenaar); }
Resultaat<void> naad_verwijder_taalmodel(Venster eigenaar) { return verwijder_taalmodel_dialoog(eigenaar); }
void naad_stop_taalmodel() { stop_motor(); }
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& bestand, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst) {
  auto uitkomst = mapi_mail(eigenaar, pad(bestand), onderwerp, ontvanger, tekst);
  return uitkomst ? 0 : uitkomst.error();
}
