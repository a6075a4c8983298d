#pragma once
// The Scan command: what is being scanned, which scanner, glass plate or
// feeder, one or more scan passes with the failure dialog and the
// another-page question, then recognition; the recognised document goes back
// to the caller, which shows it. And the choice of a scanner when none is
// stored, or when the user asks for a new search after a failed scan.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera/dialogen.h"
#include "documenten/beeld.h"
#include "documenten/document.h"
#include "documenten/scaninhoud.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/resultaat.h"
#include "scannen/gescand.h"
#include "scannen/scanner.h"
#include "scannen/zoeken.h"

// The command links of the failure dialog and the no-scanner dialog.
inline constexpr std::int32_t KNOP_SCAN_OPNIEUW = 3301;
inline constexpr std::int32_t KNOP_SCANNER_ZOEKEN = 3302;
inline constexpr std::int32_t KNOP_OPNIEUW_ZOEKEN = 3101;
inline constexpr std::int32_t KNOP_PRINTERS_OPENEN = 3102;
inline constexpr std::int32_t KNOP_CAMERA_SCANNEN = 3103;

// The dialogs, jobs and windows the command works with: the program's own,
// or stand-ins in tests. Jobs give none after Cancel or a failure that the
// job runner has reported.
struct ScanHulp {
  // A list choice titled "ScanTitel": the chosen row, or none.
  std::function<std::optional<std::size_t>(Venster, const std::string& label, const std::vector<std::string>& rijen,
                                           std::size_t voorkeuze)>
      kies;
  std::function<std::int32_t(Venster, const Dialoog&)> toon;
  std::function<bool(Venster, const std::string& kop, const std::string& tekst, bool standaard_ja)> vraag;
  std::function<void(Venster, const std::string& kop, const std::string& tekst, std::uint16_t pictogram)> melding;
  std::function<std::optional<ScannerZoekResultaat>(Venster)> zoek;
  std::function<std::optional<Resultaat<GescandePaginas>>(Venster, const Scanner&, bool invoer, std::uint32_t dpi)>
      scan;
  // Waits (bounded, with progress) until no scan pass runs any more, such as
  // one whose dialog was cancelled; false when one still runs.
  std::function<bool(Venster)> wacht_op_scanner;
  // The pages are handed over, not copied: a feeder job's may take up to 2 GB.
  std::function<std::optional<Document>(Venster, const std::string& naam, std::vector<Paginabeeld>, ScanInhoud)>
      herken;
  std::function<void(Venster)> open_printers;  // Windows' printer and scanner settings
  // The camera's dialogs, for the user who turns to the camera instead.
  std::function<Camerauitkomst(Venster)> camera_brief;
  std::function<Camerauitkomst(Venster)> foto;
  std::function<Camerauitkomst(Venster)> product;
  std::function<LokaleTijd()> nu;
};
ScanHulp echte_scanhulp();

// The scanner choice's outcome: the chosen scanner, stored as the default;
// or camera when the user chose to scan with the camera instead; neither
// when the user cancelled, the search gave nothing back, or the user opened
// the printer settings.
struct Scannerkeuze {
  std::optional<Scanner> scanner;
  bool camera = false;
};
Scannerkeuze kies_scanner_dialoog(Venster eigenaar);
Scannerkeuze kies_scanner_dialoog_met(Venster eigenaar, const ScanHulp& hulp);

// What the Scan command made: the recognised pages as a document (to be
// shown as a scan and kept in My post when that is on), or what the camera
// made when the user turned to it; neither when the user cancelled or a
// message has said why.
struct Scanuitkomst {
  std::optional<Document> scan;
  std::optional<Camerauitkomst> camera;
};
Scanuitkomst scan_dialoog(Venster venster);
Scanuitkomst scan_dialoog_met(Venster venster, const ScanHulp& hulp);

// Windows' settings page of printers and scanners (scandialoog_win.cpp,
// scandialoog_posix.cpp).
void open_printerinstellingen();

// "Scan 2026-03-03 09.05": the name of a scanned document.
std::string scan_documentnaam(const LokaleTijd& tijd);
// The first row equal to the name, byte for byte; row 0 otherwise.
std::size_t rij_van_naam(const std::vector<std::string>& rijen, const std::optional<std::string>& naam);
// The text {0} of "GeenScannerPrinters": "- name" lines.
std::string printerlijst(const std::vector<std::string>& namen);
