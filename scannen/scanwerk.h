#pragma once
// The background jobs of scanning, run by werk_met_voortgang: one scan pass
// of the Scan command, the scan of a signature, and the recognition of the
// scanned pages.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// The scan passes that still run in this process. A pass whose dialog was
// cancelled goes on until the scanner has finished with it (its worker is
// never stopped from outside), so the next pass must first wait for it: two
// passes driving one scanner get in each other's way.
class Scanpassen {
 public:
  void begin();
  void einde();
  // True once no pass runs, within grens; false when one still runs then, or
  // as soon as afbreken (when given) is set.
  bool wacht_tot_geen(std::chrono::milliseconds grens, const std::atomic<bool>* afbreken = nullptr);

 private:
  std::mutex slot_;
  std::condition_variable veranderd_;
  int lopend_ = 0;
};
Scanpassen& lopende_scanpassen();

// Counts one pass as running for as long as it lives.
class LopendeScanpas {
 public:
  LopendeScanpas() { lopende_scanpassen().begin(); }
  ~LopendeScanpas() { lopende_scanpassen().einde(); }
  LopendeScanpas(const LopendeScanpas&) = delete;
  LopendeScanpas& operator=(const LopendeScanpas&) = delete;
};

// How long the next pass waits for a cancelled one: a slow flatbed takes up
// to half a minute for a 600 dpi page, and a network scanner's page fetch
// that had begun is given time to come in. Past this the scanner is taken to
// be stuck with it, and the user is told rather than kept waiting.
inline constexpr std::chrono::seconds SCANPAS_WACHTGRENS{60};

// Progress "ScanBezigTekst" with the scanner's name, then scan_paginas; counted among
// the running passes until it returns.
Resultaat<GescandePaginas> werk_scan(const ScanOpdracht& opdracht, Voortgang& voortgang);
// The same at 300 dpi, for a signature.
Resultaat<GescandePaginas> werk_scan_handtekening(const Scanner& scanner, bool invoer, Voortgang& voortgang);
// The recognised document of the pages; the recognition's progress texts
// become the job's.
Document werk_scan_herkennen(const std::string& titel, const std::vector<Paginabeeld>& beelden, ScanInhoud inhoud,
                             Voortgang& voortgang);
