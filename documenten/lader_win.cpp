/*
 * Puts the calling thread in COM's multithreaded apartment for the readers.
 */
#include "documenten/lader.h"
#include "kern/win_eigenaars.h"

void bereid_laaddraad_voor() { ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld); }
