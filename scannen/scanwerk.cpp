#include "scannen/scanwerk.h"

#include <algorithm>

#include "documenten/lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "scannen/scan_paginas.h"

void Scanpassen::begin() {
  std::lock_guard slot(slot_);
  ++lopend_;
}

void Scanpassen::einde() {
  {
    std::lock_guard slot(slot_);
    --lopend_;
  }
  veranderd_.notify_all();
}

bool Scanpassen::wacht_tot_geen(std::chrono::milliseconds grens, const std::atomic<bool>* afbreken) {
  const auto einde = std::chrono::steady_clock::now() + grens;
  std::unique_lock slot(slot_);
  for (;;) {
    if (lopend_ == 0) return true;
    if (afbreken && afbreken->load()) return false;
    const auto nu = std::chrono::steady_clock::now();
    if (nu >= einde) return false;
    // In short steps, so that a cancel is seen soon.
    veranderd_.wait_until(slot, std::min(einde, nu + std::chrono::milliseconds(50)));
  }
}

Scanpassen& lopende_scanpassen() {
  static Scanpassen passen;
  return passen;
}

Resultaat<GescandePaginas> werk_scan(const ScanOpdracht& opdracht, Voortgang& voortgang) {
  const LopendeScanpas loopt;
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
