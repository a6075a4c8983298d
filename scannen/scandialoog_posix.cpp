// The Linux build has no settings page to open.
#include "scannen/scandialoog.h"

void open_printerinstellingen() {}
