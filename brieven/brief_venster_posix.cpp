// The Linux build has no windows: no letter window is ever open.
#include "brieven/brief_venster.h"

void schrijf_brief(Venster, const Document&) {}
std::optional<Schrijfvenster> schrijfvenster_staat() { return std::nullopt; }
void schrijfvenster_schikken() {}
void schrijfvenster_opdracht(std::uint32_t) {}
std::optional<fs::path> bewaar_brief() { return std::nullopt; }
