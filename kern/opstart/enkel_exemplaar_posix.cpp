// The Linux build has no window run, so there is never another instance to
// hand over to.
#include "kern/opstart/start.h"

bool neem_exemplaarmutex() { return false; }

bool geef_over_aan_lopend_exemplaar(const std::optional<std::string>&, unsigned) { return true; }

bool geef_over_aan_venster(void*, const std::optional<std::string>&, unsigned) { return true; }
