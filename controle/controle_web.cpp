// The web-page check is not part of this build yet: both ways in answer that.
#include "controle/controle_web.h"

namespace {
const char* NIET_GEBOUWD = "De controle van webpagina's zit nog niet in deze bouw van Quorvel.";
}  // namespace

Resultaat<Verslag> controleer_webpagina(const std::string&) { return Fout(NIET_GEBOUWD); }
Resultaat<Verslag> controleer_html(std::string_view, const std::string&) { return Fout(NIET_GEBOUWD); }
