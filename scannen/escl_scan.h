#pragma once
// Scanning over eSCL: a scan job is created on a network scanner with an XML
// settings document, then its documents are fetched one by one as JPEG files
// and decoded into pages. Runs on the calling (background) thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"
#include "scannen/gescand.h"

inline constexpr std::int32_t ESCL_OPDRACHT_TIJD_MS = 30'000;
inline constexpr std::int32_t ESCL_DOCUMENT_TIJD_MS = 120'000;
inline constexpr int ESCL_MAX_DOCUMENTEN = 200;
inline constexpr int ESCL_MAX_BEZIG = 60;  // fetches of one document answered 503
inline constexpr std::size_t ESCL_DOCUMENT_GRENS = 256u * 1024 * 1024;

// The settings document of the job request.
std::string escl_scaninstellingen(bool invoer, std::uint32_t dpi);

// The address of the job that the scanner created, from the base address and
// the Location of its answer; trailing "/" removed.
std::string escl_opdrachtadres(std::string_view basis, std::string_view locatie);

// What a scan waits with, and how much of one document it keeps: the
// program's own, or quicker ones in tests.
struct EsclScanKeuzes {
  std::function<void()> wacht_een_seconde;  // between fetches answered 503
  std::size_t document_grens = ESCL_DOCUMENT_GRENS;
};

// The pages from the glass plate (one document) or the feeder (until the
// scanner has no more). Failures are Dutch technical texts; a failure after
// pages came in is carried with those pages.
Resultaat<GescandePaginas> escl_scan(std::string_view basis, bool invoer, std::uint32_t dpi);
Resultaat<GescandePaginas> escl_scan_met(std::string_view basis, bool invoer, std::uint32_t dpi,
                                         const EsclScanKeuzes& keuzes);

// A number of its own for every scan of this process, so that the temporary
// files of a scan that runs on after a cancel never meet the next one's.
unsigned long scan_volgnummer();
