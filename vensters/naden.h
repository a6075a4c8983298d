#pragma once
// The calls from the main window into facilities this program does not have
// yet (reminders, web-page checks, language model, mail), and into My post.
// Each call to a missing facility writes a logbook line and answers as
// "nothing happened"; one that would have to store the user's data reports a
// failure instead. When a facility is built, its calls here are replaced by
// the real ones.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kern/dialogen.h"
#include "kern/resultaat.h"

// Reminders and My post.
void naad_meld_herinneringen(Venster eigenaar);
struct HerinneringRegel {
  std::string id;
  std::string regel;
};
std::vector<HerinneringRegel> naad_laad_herinneringen();
void naad_maak_herinnering(Venster eigenaar);
Resultaat<void> naad_verwijder_herinnering(const std::string& id);
void naad_toon_mijn_post(Venster eigenaar);
void naad_wis_mijn_post();
// Checks.
void naad_controleer_website(Venster eigenaar, const std::string& adres);
// Language model.
bool naad_taalmodel_aanwezig();
double naad_taalmodel_grootte();
void naad_taalmodel_downloaden(Venster eigenaar);
// Removes the model in a background job behind a progress dialog.
Resultaat<void> naad_verwijder_taalmodel(Venster eigenaar);
// Ends the model's engine (when the main window closes).
void naad_stop_taalmodel();
// Mail with an attachment: 0 on success, else the mail program's error code.
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& pad, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst);
