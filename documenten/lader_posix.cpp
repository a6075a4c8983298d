/*
 * Leaves the calling thread as it is, without any preparation.
 */
#include "documenten/lader.h"

void bereid_laaddraad_voor() {}
