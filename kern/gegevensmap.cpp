/*
 * Applies the platform's step for a closed folder to the settings folder.
 */
#include "kern/gegevensmap.h"

#include "kern/instellingen.h"

bool maak_gegevensmap() { return maak_eigen_map(instellingen_map()); }
