/*
 * Gives the running process's id, from getpid, as unsigned long.
 */
#include <unistd.h>

#include "documenten/pdf_schrijver.h"

unsigned long pdf_procesnummer() { return static_cast<unsigned long>(::getpid()); }
