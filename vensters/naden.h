#pragma once
// The calls from the main window into My post, mail and the local language
// model, kept in one place so the windows need not know those modules. A call
// to a facility that is missing writes a logbook line and answers as "nothing
// happened"; one that would have to store the user's data reports a failure.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "kern/dialogen.h"
#include "kern/resultaat.h"

// My post.
void naad_toon_mijn_post(Venster eigenaar);
void naad_wis_mijn_post();
// Language model.
bool naad_taalmodel_aanwezig();
double naad_taalmodel_grootte();
void naad_taalmodel_downloaden(Venster eigenaar);
// Removes the model in a background job behind a progress dialog.
Resultaat<void> naad_verwijder_taalmodel(Venster eigenaar);
// Ends the model's engine (when the main window closes).
void naad_stop_taalmodel();
Resultaat<std::string> naad_vraag_taalmodel(const std::string& opdracht, const std::string& tekst,
                                            std::uint32_t max_tokens);
Resultaat<std::string> naad_vraag_taalmodel_kort(const std::string& opdracht, const std::string& tekst);
// What a camera photo shows, told by the model.
Resultaat<std::string> naad_vraag_over_foto(const Beeld& foto);
// Mail with an attachment: 0 on success, else the mail program's error code.
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& pad, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst);
