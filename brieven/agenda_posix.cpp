#include "brieven/agenda.h"

// The Linux build opens no programs: the user is told where the file is.
bool open_agendabestand(const fs::path&) { return false; }
