#pragma once
// The background jobs of scanning, run by werk_met_voortgang: one scan pass
// of the Scan command, the scan of a signature, and the recognition of the
// scanned pages.

#include <cstdint>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/document.h"
#include "documenten/scaninhoud.h"
#include "kern/achtergrondwerk.h"
#include "kern/resultaat.h"
#include "scannen/gescand.h"
#include "scannen/scanner.h"

// What one scan pass captures: its own copy of the scanner.
struct ScanOpdracht {
  Scanner scanner;
  std::uint32_t dpi = 300;
  bool invoer = false;
};

// Progress "ScanBezigTekst" with the scanner's name, then scan_paginas.
Resultaat<GescandePaginas> werk_scan(const ScanOpdracht& opdracht, Voortgang& voortgang);
// The same at 300 dpi, for a signature.
Resultaat<GescandePaginas> werk_scan_handtekening(const Scanner& scanner, bool invoer, Voortgang& voortgang);
// The recognised document of the pages; the recognition's progress texts
// become the job's.
Document werk_scan_herkennen(const std::string& titel, const std::vector<Paginabeeld>& beelden, ScanInhoud inhoud,
                             Voortgang& voortgang);
