#pragma once
// The printers Windows knows as scanner candidates: each printer with the
// local IPv4 address written in its port name, if any, so that the scanner
// search can ask that address for an eSCL scanner.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scannen/ipv4.h"
#include "scannen/kanaal.h"

struct PrinterAdressen {
  std::string naam;
  std::vector<Ipv4> adressen;
  bool operator==(const PrinterAdressen&) const = default;
};

// The first local address in a port text such as "IP_192.168.1.20" or
// "10.0.0.7:9100": the text is cut at every character that is neither a
// digit nor ".", pieces longer than 15 bytes are skipped, and a piece must be
// a whole dotted-decimal address. Public addresses are passed over.
std::optional<Ipv4> poort_adres(std::string_view poort);

// The search's source: every printer in the system's order, with at most one
// address; one message.
void printer_adressen(Zender<std::vector<PrinterAdressen>> zender);

// A printer that only writes files or faxes: its lower-cased name contains
// "pdf", "xps", "fax" or "onenote".
bool virtuele_printer(std::string_view naam);

// --- The platform seam (printers_win.cpp, printers_posix.cpp). ---

// (name, port name) of every printer, local and connected; empty when the
// spooler cannot be asked.
std::vector<std::pair<std::string, std::string>> systeemprinters();
// Windows' default printer; empty when there is none or it cannot be read.
std::string standaard_printer();
