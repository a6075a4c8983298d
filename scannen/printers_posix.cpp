// The Linux build has no print spooler to ask.
#include "scannen/printers.h"

std::vector<std::pair<std::string, std::string>> systeemprinters() { return {}; }
std::string standaard_printer() { return {}; }
