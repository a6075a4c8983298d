#pragma once
// The data folder's rights: the settings, the logbook and the protected
// files are the user's alone. In the Linux build the folders the program
// makes are 0700 and the files it writes 0600; the Windows build's profile
// folder is the user's own already.

#include "kern/bestand.h"

// Creates the data folder (instellingen_map) with its parents, closed to
// other users also when it was there already; true when it is there.
bool maak_gegevensmap();

// The platform seam: maak_mappen, and the folder itself closed to others
// also when it was there already.
bool maak_eigen_map(const fs::path& p);
