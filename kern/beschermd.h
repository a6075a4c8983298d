#pragma once
// Small files in the data folder that only the current user can read: the
// payload encrypted for this user (DPAPI in the Windows build), written
// through a ".nieuw" file that then takes the file's place.

#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"

// Payloads are bytes held in std::string.
Resultaat<void> bewaar_beschermd(std::string_view naam, std::string_view inhoud);
// None when the file is missing, unreadable or cannot be decrypted.
std::optional<std::string> lees_beschermd(std::string_view naam);

// The platform seam: encrypt for the current user, and back.
std::optional<std::string> versleutel_voor_gebruiker(std::string_view inhoud);
std::optional<std::string> ontsleutel_voor_gebruiker(std::string_view blob);
