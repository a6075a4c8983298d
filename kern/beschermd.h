#pragma once
// Small files in the data folder that only the current user can read: the
// payload encrypted for this user (DPAPI in the Windows build).
//
// Several of the program's processes may change one file at once (the
// scheduled reminder run beside the main window, a self-test): every change
// takes the file's lock ("{name}.slot", kern/slotbestand.h), reads the file
// again under it and writes through a new file of its own
// (kern/heel_schrijven.h) that then takes the file's place, so no process's
// change is lost to another's. A file that is there but cannot be read is
// kept aside (kern/opzij.h) before anything replaces it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/slotbestand.h"

// What a protected file holds.
struct BeschermdeInhoud {
  bool aanwezig = false;  // a file is there
  // Its payload; none when it is missing, larger than the reader's limit, or
  // cannot be read or decrypted.
  std::optional<std::string> inhoud;
};
BeschermdeInhoud lees_beschermd_bestand(std::string_view naam, std::uint64_t grens = STANDAARD_LEESGRENS);
// The payload alone (bytes held in std::string).
std::optional<std::string> lees_beschermd(std::string_view naam);

// What a change makes of the file.
struct BeschermdeWijziging {
  std::optional<std::string> inhoud;  // the new payload; none leaves the file as it is
  // The payload read is not what its owner keeps there: it is kept aside, as
  // a file that cannot be read is, before the new one replaces it.
  bool oud_onbruikbaar = false;
};
using BeschermdWijzigen = std::function<BeschermdeWijziging(const BeschermdeInhoud& oud)>;

// Reads the file under its lock, lets wijzig make the new payload from it,
// and saves that; na_bewaren runs after a successful save with the lock still
// held (for what must follow the file, such as a scheduled task). Failures:
// "GegevensNietBewaard" when the lock cannot be had or the payload not be
// encrypted, else the system's text; the file is then as it was.
Resultaat<void> wijzig_beschermd(std::string_view naam, std::uint64_t grens, const BeschermdWijzigen& wijzig,
                                 const std::function<void()>& na_bewaren = {});
// Replaces the payload whatever the file held.
Resultaat<void> bewaar_beschermd(std::string_view naam, std::string_view inhoud);
// The file's lock, for work on it outside wijzig_beschermd. A process that
// holds it must not ask for it again (nor call wijzig_beschermd on the file).
Resultaat<Slot> neem_beschermd_slot(std::string_view naam);

// The platform seam: encrypt for the current user, and back.
std::optional<std::string> versleutel_voor_gebruiker(std::string_view inhoud);
std::optional<std::string> ontsleutel_voor_gebruiker(std::string_view blob);
