#pragma once
// Scanning over eSCL: a scan job is created on a network scanner with an XML
// settings document, then its documents are fetched one by one and
// kept as pages: a JPEG as it came, a PDF's pages drawn at the scan's
// resolution, another picture decoded and packed. Runs on the calling
// (background) thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"
#include "scannen/escl_proef.h"
#include "scannen/gescand.h"

inline constexpr std::int32_t ESCL_OPDRACHT_TIJD_MS = 30'000;
inline constexpr std::int32_t ESCL_DOCUMENT_TIJD_MS = 120'000;
inline constexpr int ESCL_MAX_DOCUMENTEN = 200;
inline constexpr int ESCL_MAX_BEZIG = 60;  // fetches of one document answered 503
inline constexpr std::size_t ESCL_MAX_PDF_PAGINAS = 200;  // pages kept of one PDF document
inline constexpr std::size_t ESCL_DOCUMENT_GRENS = 256u * 1024 * 1024;
inline constexpr std::int32_t ESCL_OPRUIM_TIJD_MS = 5'000;  // the DELETE of a finished job
inline constexpr std::int32_t ESCL_STATUS_TIJD_MS = 5'000;  // the scanner's status after a feeder stopped
// The pages of one job kept together, and the document coming in: past it
// the job stops with the pages so far.
inline constexpr std::uint64_t ESCL_TAAK_GRENS = 2ull * 1024 * 1024 * 1024;

// The settings document of the job request.
std::string escl_scaninstellingen(bool invoer, std::uint32_t dpi);

// The address of the job that the scanner created, from the base address and
// the Location of its answer; trailing "/" removed.
std::string escl_opdrachtadres(std::string_view basis, std::string_view locatie);

// True when the address is on the scanner of the base address: the same
// scheme, host (ASCII case ignored) and port.
bool escl_zelfde_scanner(std::string_view basis, std::string_view adres);

// The resolutions a capabilities document offers for the glass plate or the
// feeder (the whole document when it has no such part), each once, rising.
std::vector<std::uint32_t> escl_resoluties(std::string_view mogelijkheden, bool invoer);
// The offered resolution nearest at or above the wanted one, else the
// highest; the wanted one when nothing is offered.
std::uint32_t escl_kies_resolutie(const std::vector<std::uint32_t>& aangeboden, std::uint32_t gewenst);

// What a scanner's ScannerStatus says: its state (pwg:State: "Idle",
// "Processing", "Stopped", "Down") and its feeder's (scan:AdfState, such as
// "ScannerAdfLoaded", "ScannerAdfEmpty", "ScannerAdfJam"), each empty when
// the document does not have it.
struct EsclStatus {
  std::string toestand;
  std::string invoer;
  bool operator==(const EsclStatus&) const = default;
};
// The two elements directly under the document's root, whatever their
// namespace prefix, white space around them removed; none for a document
// that cannot be read or whose root is not ScannerStatus.
std::optional<EsclStatus> escl_lees_status(std::string_view document);
// "Idle, ScannerAdfJam": the status as the logbook names it.
std::string escl_status_tekst(const EsclStatus& status);

// After a later document of a feeder job was not given (the fetch answered
// http; 0 when the job stopped at its page limit): none when the feeder is
// simply empty, else why sheets were left. Without word from the feeder,
// 404 and 410 ("no more documents") end a job normally, and another answer
// does not.
std::optional<Invoerstop> escl_invoer_gestopt(std::uint32_t http, const std::optional<EsclStatus>& status);

// What a scan waits with, how long it waits, and how much of one document and
// of one job it keeps: the program's own, or quicker and smaller ones in tests. Each time bounds one
// request as a whole, so a scanner that sends a byte now and then is given
// up on as surely as a silent one.
struct EsclScanKeuzes {
  std::function<void()> wacht_een_seconde;  // between fetches answered 503
  std::size_t document_grens = ESCL_DOCUMENT_GRENS;
  std::uint64_t taak_grens = ESCL_TAAK_GRENS;
  int max_documenten = ESCL_MAX_DOCUMENTEN;
  std::int32_t mogelijkheden_tijd_ms = ESCL_MOGELIJKHEDEN_TIJD_MS;
  std::int32_t status_tijd_ms = ESCL_STATUS_TIJD_MS;
  std::int32_t opdracht_tijd_ms = ESCL_OPDRACHT_TIJD_MS;
  std::int32_t document_tijd_ms = ESCL_DOCUMENT_TIJD_MS;
};

// While the first MB of a document comes in: the failure text when the
// picture its header declares passes the pixel limits; none while it is
// unknown or allowed.
std::optional<std::string> escl_te_groot(std::string_view begin_van_document);

// The pages from the glass plate (one document) or the feeder (until the
// scanner has no more). Each page is kept compact as soon as it comes in (a
// JPEG as it is); a page whose declared picture passes the pixel limits is
// refused while it comes in, before it is decoded. Failures are Dutch technical texts; a
// failure after pages came in is carried with those pages, and so is a
// document that gave no page. When a later document of the feeder is not
// given, the scanner's status says whether the feeder is empty or why it
// stopped (logged; a stop is carried with the pages as their invoerstop),
// and so it does after the most documents of one job; a job whose pages
// together pass its bound stops with the pages so far. A job is fetched
// only from the scanner's own host and port, and is deleted on the scanner
// however the scan ends. The resolution is the one escl_kies_resolutie
// takes from the scanner's capabilities (logged, and given as the pages' dpi).
Resultaat<GescandePaginas> escl_scan(std::string_view basis, bool invoer, std::uint32_t dpi);
Resultaat<GescandePaginas> escl_scan_met(std::string_view basis, bool invoer, std::uint32_t dpi,
                                         const EsclScanKeuzes& keuzes);

// A number of its own for every scan of this process, so that the temporary
// files of a scan that runs on after a cancel never meet the next one's.
unsigned long scan_volgnummer();
