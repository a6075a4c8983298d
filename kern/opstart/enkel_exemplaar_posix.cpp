// The Linux build has no window run, so there is never another instance to
// hand over to.
#include "kern/opstart/start.h"

bool neem_exemplaarmutex() { return false; }

void geef_over_aan_lopend_exemplaar(const std::optional<std::string>&) {}
