#include "vensters/naden.h"

#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "kern/mail.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"
#include "taalmodel/vragen.h"

void naad_toon_mijn_post(Venster eigenaar) { toon_mijn_post(eigenaar); }
// The menu toggle does not report a failure to clear.
void naad_wis_mijn_post() { (void)wis_mijn_post(); }
bool naad_taalmodel_aanwezig() { return taalmodel_aanwezig(); }
double naad_taalmodel_grootte() { return taalmodel_grootte(); }
void naad_taalmodel_downloaden(Venster eigenaar) { (void)taalmodel_downloaden_dialoog(eigenaar); }
Resultaat<void> naad_verwijder_taalmodel(Venster eigenaar) { return verwijder_taalmodel_dialoog(eigenaar); }
void naad_stop_taalmodel() { stop_motor(); }
Resultaat<std::string> naad_vraag_taalmodel(const std::string& opdracht, const std::string& tekst,
                                            std::uint32_t max_tokens) {
  return vraag_taalmodel(opdracht, tekst, max_tokens);
}
Resultaat<std::string> naad_vraag_taalmodel_kort(const std::string& opdracht, const std::string& tekst) {
  return vraag_taalmodel_kort(opdracht, tekst);
}
Resultaat<std::string> naad_vraag_over_foto(const Beeld& foto) { return vraag_over_beeld(foto, BeeldVraag::Foto); }
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& bestand, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst) {
  auto uitkomst = mapi_mail(eigenaar, pad(bestand), onderwerp, ontvanger, tekst);
  return uitkomst ? 0 : uitkomst.error();
}
