/*
 * Passes calls on to the post and mail modules, and turns mapi_mail's result into a plain number,
 * with 0 for success.
 */
#include "vensters/naden.h"

#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "kern/mail.h"

void naad_toon_mijn_post(Venster eigenaar) { toon_mijn_post(eigenaar); }
// The menu toggle does not report a failure to clear.
void naad_wis_mijn_post() { (void)wis_mijn_post(); }
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& bestand, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst) {
  // The path parameter is called bestand here, since one named pad would hide the pad() function
  // this line calls.
  auto uitkomst = mapi_mail(eigenaar, pad(bestand), onderwerp, ontvanger, tekst);
  return uitkomst ? 0 : uitkomst.error();
}
