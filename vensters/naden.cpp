#include "vensters/naden.h"

#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "kern/logboek.h"
#include "kern/mail.h"

namespace {
void nog_niet(const std::string& wat) { logboek_regel(wat + ": zit nog niet in deze bouw."); }
const char* NIET_GEBOUWD = "Dit onderdeel zit nog niet in deze bouw van Quorvel.";
}  // namespace

void naad_toon_mijn_post(Venster eigenaar) { toon_mijn_post(eigenaar); }
// The menu toggle does not report a failure to clear.
void naad_wis_mijn_post() { (void)wis_mijn_post(); }
bool naad_taalmodel_aanwezig() { return false; }
double naad_taalmodel_grootte() { return 0; }
void naad_taalmodel_downloaden(Venster) { nog_niet("Taalmodel downloaden"); }
Resultaat<void> naad_verwijder_taalmodel() { return Fout(NIET_GEBOUWD); }
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& bestand, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst) {
  auto uitkomst = mapi_mail(eigenaar, pad(bestand), onderwerp, ontvanger, tekst);
  return uitkomst ? 0 : uitkomst.error();
}
