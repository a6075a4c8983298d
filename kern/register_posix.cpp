// The Linux build has no registry: every value reads as absent.
#include "kern/logboek.h"

std::string lees_registerwaarde(std::string_view) { return {}; }
