#pragma once
// What judges the files of the appointment self-test beyond the program's
// own readers: in the Linux build the calendar and Word oracles; the Windows
// build has none of them.

#include <string>
#include <vector>

#include "kern/bestand.h"

void controleer_met_lezers(const std::string& verslag, const std::vector<std::string>& brief, const fs::path& docx,
                           const fs::path& werkmap);
