// The Linux build has no settings page to open.
#include "vensters/scandialoog.h"

void open_printerinstellingen() {}
