// The reading window's Ctrl+Q: the codes found in the shown document.
#include "kern/logboek.h"
#include "vensters/leesopdrachten.h"

void codes_in_document(Venster) { logboek_regel("Codes: zit nog niet in deze bouw."); }
