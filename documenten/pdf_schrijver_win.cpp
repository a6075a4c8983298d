/*
 * Gives the running process's id as Windows reports it.
 */
#include <windows.h>

#include "documenten/pdf_schrijver.h"

unsigned long pdf_procesnummer() { return GetCurrentProcessId(); }
