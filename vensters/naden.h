#pragma once
// The calls from the main window into My post and mail, kept in one place so
// the windows need not know those modules. A call to a facility that is
// missing writes a logbook line and answers as "nothing happened"; one that
// would have to store the user's data reports a failure.

#include <cstdint>
#include <string>

#include "kern/dialogen.h"

// My post.
void naad_toon_mijn_post(Venster eigenaar);
void naad_wis_mijn_post();
// Mail with an attachment: 0 on success, else the mail program's error code.
std::uint32_t naad_mapi_mail(Venster eigenaar, const std::string& pad, const std::string& onderwerp,
                             const std::string& ontvanger, const std::string& tekst);
