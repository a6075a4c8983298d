// On Linux a crash is left to the sanitizers and the core dump.
#include "kern/paniek.h"

void installeer_systeemhaak() {}
