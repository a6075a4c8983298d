#include "brieven/taak_venster.h"

// The Linux build has no clipboard.
bool kopieer_naar_klembord(Venster, std::string_view) { return false; }
