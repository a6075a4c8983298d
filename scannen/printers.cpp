/*
 * Finds the local IPv4 address inside a printer's port name and sends the list of printers, with
 * those addresses, as one message to the search. A separate name test tells printers that only
 * write files or faxes.
 */
#include "scannen/printers.h"

#include "kern/achtergrondwerk.h"
#include "kern/unicode.h"

std::optional<Ipv4> poort_adres(std::string_view poort) {
  std::size_t begin = 0;
  while (begin <= poort.size()) {
    std::size_t einde = begin;
    while (einde < poort.size() && ((poort[einde] >= '0' && poort[einde] <= '9') || poort[einde] == '.')) ++einde;
    std::string_view stuk = poort.substr(begin, einde - begin);
    if (stuk.size() <= 15) {
      if (auto adres = lees_ipv4(stuk); adres && is_lokaal_ipv4(*adres)) return adres;
    }
    // Steps over the cutting character; after the last piece begin becomes size + 1, which ends
    // the loop.
    begin = einde + 1;
  }
  return std::nullopt;
}

void printer_adressen(Zender<std::vector<PrinterAdressen>> zender) {
  werkdraad_begint();
  std::vector<PrinterAdressen> lijst;
  for (auto& [naam, poort] : systeemprinters()) {
    PrinterAdressen p{std::move(naam), {}};
    if (auto adres = poort_adres(poort)) p.adressen.push_back(*adres);
    lijst.push_back(std::move(p));
  }
  zender.stuur(std::move(lijst));
}

bool virtuele_printer(std::string_view naam) {
  std::string klein = unicode::kleine_letters(naam);
  for (std::string_view woord : {"pdf", "xps", "fax", "onenote"})
    if (klein.find(woord) != std::string::npos) return true;
  return false;
}
