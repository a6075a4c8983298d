// The Windows heap gives blocks of a page image's size back to the system
// when they are freed, and decommits free space itself: nothing to do.
#include "documenten/paginabeeld.h"

void geef_werkgeheugen_terug() {}
