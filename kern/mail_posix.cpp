// Mail: Linux stand-in. There is no Simple MAPI here, so every mail takes the
// clipboard road.
#include "kern/mail.h"

fs::path mapi_bibliotheek() { return {}; }

MapiUitkomst mapi_mail_via(const fs::path&, void*, const fs::path&, std::string_view, std::optional<std::string_view>,
                           std::string_view) {
  return std::unexpected(MAPI_GEEN_BIBLIOTHEEK);
}
