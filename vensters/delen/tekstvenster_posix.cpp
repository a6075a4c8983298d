// The Linux build has no windows.
#include "vensters/delen/tekstvenster.h"

void toon_tekstvenster(Venster, std::string_view, std::string_view) {}
std::vector<Venster> open_tekstvensters() { return {}; }
