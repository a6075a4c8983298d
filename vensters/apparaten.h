#pragma once
// The printer-and-scanner set-up: one search for the user's scanners and
// printers, then the choice of the default of each when there is more than
// one, and a summary. It runs by itself once at start-up (with an
// explanation first) and from the Settings menu.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kern/venster.h"
#include "scannen/zoeken.h"

// The windows and the search the set-up works with: the program's own, or
// stand-ins in tests.
struct ApparatenHulp {
  // The search behind the progress dialog; none after Cancel or a failure
  // that the job runner has reported.
  std::function<std::optional<ScannerZoekResultaat>(Venster)> zoek;
  std::function<void(Venster, const std::string& kop, const std::string& tekst, std::uint16_t pictogram)> melding;
  // A list choice titled "ApparatenKop": the chosen row, or none.
  std::function<std::optional<std::size_t>(Venster, const std::string& label, const std::vector<std::string>& rijen,
                                           std::size_t voorkeuze)>
      kies;
  std::function<std::string()> standaard_printer;
};
ApparatenHulp echte_apparatenhulp();

void apparaten_instellen(Venster venster, bool uitleg);
void apparaten_instellen_met(Venster venster, bool uitleg, const ApparatenHulp& hulp);

// The summary: the default scanner and printer (or "ApparatenGeen"), and when
// no scanner was found the hint with the printers that lack one.
std::string apparaten_samenvatting(const std::string& scanner, const std::string& printer, bool scanner_gevonden,
                                   const std::vector<std::string>& zonder_scanner);
