#include "scannen/scandialoog.h"
#include "vensters/delen/win.h"

void open_printerinstellingen() { (void)open_met_shell("ms-settings:printers"); }
