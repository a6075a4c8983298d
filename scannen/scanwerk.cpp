#include "scannen/scanwerk.h"

#include "documenten/lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "scannen/scan_paginas.h"

Resultaat<GescandePaginas> werk_scan(const ScanOpdracht& opdracht, Voortgang& voortgang) {
  zet_voortgang(voortgang, tekst_met("ScanBezigTekst", {opdracht.scanner.naam}), 0);
  return scan_paginas(opdracht.scanner, opdracht.invoer, opdracht.dpi);
}

Resultaat<GescandePaginas> werk_scan_handtekening(const Scanner& scanner, bool invoer, Voortgang& voortgang) {
  return werk_scan(ScanOpdracht{scanner, 300, invoer}, voortgang);
}

Document werk_scan_herkennen(const std::string& titel, const std::vector<Paginabeeld>& beelden, ScanInhoud inhoud,
                             Voortgang& voortgang) {
  return document_uit_paginabeelden(titel, beelden, &voortgang, &voortgang_doorgeven, inhoud);
}
