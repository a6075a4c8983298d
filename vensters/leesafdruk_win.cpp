// The reading window's Ctrl+P: printing the text or the page images.
#include "kern/logboek.h"
#include "vensters/leesopdrachten.h"

void druk_document_af() { logboek_regel("Afdrukken: zit nog niet in deze bouw."); }
