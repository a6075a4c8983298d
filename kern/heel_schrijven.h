#pragma once
// Replacing a file only when its new contents are written whole: the bytes go
// to a new file in the same folder, which is renamed over the target at the
// end. A write that fails half-way (a full disk, a broken network share)
// leaves the earlier file as it was and no new file behind. Every write gets a
// name of its own ("{target}.{16 hex digits}.nieuw"), so two saves of the same
// target never share one.

#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// Creates or replaces doel with inhoud; on failure the system's description.
Resultaat<void> schrijf_heel(const fs::path& doel, std::string_view inhoud);

// True for a file name schrijf_heel writes before its rename.
bool is_half_geschreven(const fs::path& p);

// The function that writes the new file (schrijf_bestand unless a test puts
// in one that fails); returns the one it replaced. Global, as the tests that
// need it save through the letter window, floors above.
using Bestandsschrijver = Resultaat<void> (*)(const fs::path& p, std::string_view inhoud);
Bestandsschrijver zet_bestandsschrijver(Bestandsschrijver schrijver);
