#include <windows.h>

#include "brieven/taak_venster.h"
#include "vensters/delen/win.h"

bool kopieer_naar_klembord(Venster eigenaar, std::string_view tekst) { return tekst_naar_klembord(eigenaar, tekst); }
