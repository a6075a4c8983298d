#pragma once
// Writing a file without waiting for the disk: for a file that must outlive
// the process but not a power cut, such as a self-test's report, read back at
// once by whoever started it. The bytes stay in the system's cache and reach
// the disk in its own time.

#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// Creates or replaces the file with these bytes, as schrijf_bestand does
// without its flush; on failure the system's description.
Resultaat<void> schrijf_bestand_in_cache(const fs::path& p, std::string_view inhoud);
