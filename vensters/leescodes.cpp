/*
 * Turns a scanned code into one line for a list and into the actions offered for it, testing the
 * code's text for a web address first and for a payment request second.
 */
#include "vensters/leescodes.h"

#include "documenten/code_uitleg.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

std::string code_keuzeregel(const GelezenCode& code) {
  std::string pagina = tekst_met("PaginaKort", {std::to_string(code.pagina)});
  std::string beschrijving = utf8::vervang_alle(beschrijf_code(code), "\r\n", ". ");
  return code.soort + " (" + pagina + "): " + beschrijving;
}

std::vector<CodeActie> code_acties(const GelezenCode& code) {
  std::vector<CodeActie> acties;
  if (auto adres = vind_webadres(code.tekst)) acties.push_back({tekst_met("QrOpenLink", {*adres}), std::nullopt});
  if (auto betaal = lees_betaalcode(code.tekst)) {
    // Empty details add no row, so a payment request with no filled detail and no web address
    // yields an empty list, which callers must expect.
    auto kopieer = [&](const char* sleutel, const std::string& waarde) {
      if (!waarde.empty()) acties.push_back({tekst_met(sleutel, {waarde}), waarde});
    };
    kopieer("QrKopieerIban", betaal->iban);
    kopieer("QrKopieerBedrag", betaal->bedrag);
    kopieer("QrKopieerNaam", betaal->naam);
    kopieer("QrKopieerOmschrijving", betaal->omschrijving.empty() ? betaal->kenmerk : betaal->omschrijving);
  } else {
    acties.push_back({tekst("QrKopieerTekst"), code.tekst});
  }
  return acties;
}
