#pragma once
// The scanner search: every source at once on a thread of its own (the
// scanners Windows knows, WIA, DNS-SD for six service types, mDNS and the
// printers), then an eSCL probe of every printer address and a capability
// read of every network scanner. Each source gets one channel and a fixed
// deadline; a late source is logged and passed over, and its thread runs on
// to its own end without touching the search. The answers are merged into
// one list in which a device seen through several interfaces is listed once,
// with the others as its fallbacks.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kern/achtergrondwerk.h"
#include "kern/resultaat.h"
#include "scannen/dnssd.h"
#include "scannen/escl_proef.h"
#include "scannen/kanaal.h"
#include "scannen/mdns.h"
#include "scannen/printers.h"
#include "scannen/scanner.h"
#include "scannen/wia.h"

struct ScannerZoekResultaat {
  // Windows' scanners, then WIA devices that are none of those, then network
  // scanners that are neither.
  std::vector<Scanner> scanners;
  // Printers (as spelled by their source) for which no scanner of that name
  // was found; virtual and nameless printers left out.
  std::vector<std::string> zonder_scanner;
  // The printers Windows knows, virtual printers left out.
  std::vector<std::string> printers;
};

// The deadlines, from the start of the search (the first five) or from the
// start of the last thread of a phase.
struct ZoekTermijnen {
  std::chrono::milliseconds windows{20'000};
  std::chrono::milliseconds wia{25'000};
  std::chrono::milliseconds dnssd{8'000};
  std::chrono::milliseconds mdns{6'000};
  std::chrono::milliseconds printers{8'000};
  std::chrono::milliseconds proeven{8'000};
  std::chrono::milliseconds mogelijkheden{6'000};
};

// The most network scanners whose capabilities are read, and the most
// printer addresses that are probed: announcements are unauthenticated, so a
// flood of them must not start a thread each.
inline constexpr std::size_t ZOEK_MAX_NETWERK = 64;

// Where a search gets its answers from: the real sources, or fakes in tests.
struct ZoekBronnen {
  std::function<void(Zender<Resultaat<std::vector<Scanner>>>)> windows;
  std::function<void(Zender<Resultaat<std::vector<WiaApparaat>>>)> wia;
  std::function<void(Zender<std::vector<DnssdDienst>>, std::string)> dnssd;
  std::function<void(Zender<std::vector<NetwerkScanner>>)> mdns;
  std::function<void(Zender<std::vector<PrinterAdressen>>)> printers;
  std::function<void(Zender<std::optional<NetwerkScanner>>, std::string, Ipv4)> proef;
  std::function<void(Zender<EsclMogelijkheden>, std::string)> mogelijkheden;
};
ZoekBronnen echte_zoekbronnen();

// The search with the real sources and deadlines. Blocks the calling thread
// until every source has answered or passed its deadline: at most about 31
// seconds. Never fails, except when the system will not start a thread.
ScannerZoekResultaat zoek_scanners();
ScannerZoekResultaat zoek_scanners_met(const ZoekBronnen& bronnen, const ZoekTermijnen& termijnen);

// Two names name the same scanner when they are equal once cleaned, in lower
// case and with white space collapsed.
bool zelfde_scanner(std::string_view a, std::string_view b);
// The name without " series", " (netwerk)" and " (network)", trimmed.
std::string schoon_scannernaam(std::string_view naam);

struct Voortgang;
// The background job of the scanner search: the progress text, then the search.
ScannerZoekResultaat werk_scanners_zoeken(Voortgang& voortgang);
