#include "kern/update.h"

fs::path updatemap() { return tijdelijke_map() / "Quorvel update"; }

void ruim_updatemap_op() { verwijder_map(updatemap()); }
