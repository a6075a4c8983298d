#pragma once
// The calls from the main window into facilities this program does not have
// yet (language model, mail), and into My post. Each call to a missing
// facility writes a logbook line and answers as "nothing happened"; one that
// would have to store the user's data reports a failure instead. When a
// facility is built, its calls here are replaced by the real ones.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kern/dialogen.h"
#include "kern/resultaat.h"

// My post.
void naad_toon_mijn_post(Venster eigenaar);
void naad_wis_mijn_post();
// Language model.
bool naad_taalmodel_aanwezig();
double naad_taalmodel_grootte();
void naad_taalmodel_downloaden(Venster eigenaar);
Resultaat<void> naad_verwijder_taalmodel();
// Mail with an attachment: 0 on success, else the mail program's error code.
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& pad, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst);
