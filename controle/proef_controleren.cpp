/*
 * Picks a checker by the form of the input and writes the outcome to a report file.
 * proef_controleren readies the thread, runs controleer_invoer and writes either the report's text
 * or the failure.
 */
#include "controle/proef_controleren.h"

#include "controle/controle.h"
#include "controle/controle_web.h"
#include "controle/verslagdocument.h"
#include "documenten/formaten.h"
#include "kern/achtergrondwerk.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

Resultaat<Verslag> controleer_invoer(const std::string& invoer) {
  if (utf8::begint_met(invoer, "http://") || utf8::begint_met(invoer, "https://")) return controleer_webpagina(invoer);
  const std::string klein = unicode::kleine_letters(invoer);
  if (utf8::eindigt_op(klein, ".html") || utf8::eindigt_op(klein, ".htm")) {
    auto html = lees_tekstbestand(pad(invoer));
    if (!html) return Fout(html.error());
    // The whole input text becomes the report's name.
    return controleer_html(*html, invoer);
  }
  return controleer_bestand(pad(invoer));
}

int proef_controleren(const std::vector<std::string>& argumenten) {
  // COM in the multithreaded apartment, as on a job's worker thread.
  werkdraad_begint();
  // Read before the check starts: with fewer than two arguments at() throws here and no check has
  // run.
  const fs::path rapport = pad(argumenten.at(1));
  auto uitkomst = controleer_invoer(argumenten.at(0));
  if (!uitkomst) {
    (void)schrijf_bestand(rapport, "FOUT: " + uitkomst.error());
    return 1;
  }
  (void)schrijf_bestand(rapport, "\xEF\xBB\xBF" + maak_verslagdocument(*uitkomst).tekst);
  return 0;
}
