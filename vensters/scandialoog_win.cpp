/*
 * Opens the Windows printer settings through the shell, ignoring the result.
 */
#include "vensters/scandialoog.h"
#include "vensters/win.h"

void open_printerinstellingen() { (void)open_met_shell("ms-settings:printers"); }
