#pragma once
// Replacing a file only when its new contents are written whole: the bytes go
// to a temporary file in the same folder, which is renamed over the target at
// the end. A write that fails half-way (a full disk, a broken network share)
// leaves the earlier file as it was and no temporary file behind.

#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// Creates or replaces doel with inhoud; on failure the system's description.
Resultaat<void> schrijf_heel(const fs::path& doel, std::string_view inhoud);

// The temporary file beside doel that schrijf_heel writes first.
fs::path tijdelijk_naast(const fs::path& doel);

// The function that writes the temporary file (schrijf_bestand unless a test
// puts in one that fails); returns the one it replaced.
using Bestandsschrijver = Resultaat<void> (*)(const fs::path& p, std::string_view inhoud);
Bestandsschrijver zet_bestandsschrijver(Bestandsschrijver schrijver);
