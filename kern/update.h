#pragma once
// The update folder in the temporary folder.

#include "kern/bestand.h"

// "Quorvel update" in the temporary folder.
fs::path updatemap();
// Deletes the update folder with everything in it.
void ruim_updatemap_op();
