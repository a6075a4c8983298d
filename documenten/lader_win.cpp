#include <objbase.h>

#include "documenten/lader.h"

void bereid_laaddraad_voor() { (void)CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
