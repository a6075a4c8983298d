/*
 * Passes the calendar file to the Windows shell for opening.
 */
#include <windows.h>

#include "brieven/agenda.h"
#include "vensters/delen/win.h"

bool open_agendabestand(const fs::path& bestand) { return open_met_shell(pad_tekst(bestand)); }
