#pragma once
// The program's own multicast DNS client: on every active IPv4 network it
// asks once who offers "_uscan._tcp.local" and "_uscans._tcp.local", reads
// the unicast answers for a fixed window and turns every announced scanner
// into a NetwerkScanner. It reports nothing and logs nothing: a network or
// responder that does not answer just gives fewer scanners.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scannen/ipv4.h"
#include "scannen/kanaal.h"

// One eSCL scanner on the network.
struct NetwerkScanner {
  std::string naam;   // as it announces itself (or the printer's name, for a probe)
  std::string adres;  // the eSCL base address "{scheme}://{host}:{port}/{path}"
  std::string host;   // its IPv4 address, dotted decimal
  bool operator==(const NetwerkScanner&) const = default;
};

inline constexpr Ipv4 MDNS_GROEP = {224, 0, 0, 251};
inline constexpr std::uint16_t MDNS_POORT = 5353;
inline constexpr std::size_t MDNS_BUFFER = 9000;
inline constexpr auto MDNS_VENSTER = std::chrono::milliseconds(2500);
inline constexpr int MDNS_ONTVANGTIJD_MS = 300;
inline constexpr int MDNS_MAX_SPRONGEN = 20;
// The most services and host addresses one query run keeps; further ones
// in a flood of announcements are not read.
inline constexpr std::size_t MDNS_MAX_ITEMS = 256;

// One PTR question with the unicast-response bit, for a name like
// "_uscan._tcp.local" (35 bytes for that name).
std::string mdns_vraagbericht(std::string_view dienst);

// A name read from a message, and the offset just after it.
struct MdnsNaam {
  std::string naam;  // labels joined with "." (invalid UTF-8 as U+FFFD)
  std::size_t na = 0;
};
// Reads the name at begin, following at most 20 compression pointers; none
// when it runs off the message or jumps once more.
std::optional<MdnsNaam> mdns_naam(std::span<const std::uint8_t> bericht, std::size_t begin);

struct MdnsDienst {
  std::string doel;  // SRV target host
  std::string rs;    // TXT "rs"
  std::string ty;    // TXT "ty"
  std::uint16_t poort = 0;
  bool https = false;  // the record that made the entry was of "_uscans."
};

// What one query run has read so far, from every message of its window.
struct MdnsTabellen {
  std::map<std::string, MdnsDienst, std::less<>> diensten;  // by service instance name
  std::map<std::string, Ipv4, std::less<>> hostadressen;    // A records by owner name
  std::uint64_t weggelaten = 0;  // records not kept because the tables were full
};

// Reads the records of one received datagram into the tables. A malformed
// message loses only its unread rest.
void mdns_lees_bericht(MdnsTabellen& tabellen, std::span<const std::uint8_t> bericht);
// The scanners of the tables: services with a port and a target that has an
// address, one per display name (plain HTTP before HTTPS).
std::vector<NetwerkScanner> mdns_resultaten(const MdnsTabellen& tabellen);

// "{scheme}://{host}:{port}/{path}" with leading and trailing "/" of rs
// stripped and "eSCL" for an empty path.
std::string escl_basisadres(bool https, const Ipv4& host, std::uint16_t poort, std::string_view rs);

// One query run through one adapter address (none: any address, no
// multicast interface). Blocks for about 2.5 s. Records left out for the
// bound are counted in the logbook.
std::vector<NetwerkScanner> mdns_vraag(std::optional<Ipv4> adapter);
// The same with the questions sent to another address, for the tests.
std::vector<NetwerkScanner> mdns_vraag_naar(std::optional<Ipv4> adapter, const Ipv4& doel, std::uint16_t poort);

// The search's source: one query run per adapter address, each on a thread
// of its own, their results in adapter order as the one message.
void mdns_zoeken(Zender<std::vector<NetwerkScanner>> zender);

// --- The platform seam (mdns_win.cpp, mdns_posix.cpp). ---

// The IPv4 addresses of the adapters that are up, without 127/8 and
// 169.254/16, in the system's order (duplicates kept).
std::vector<Ipv4> mdns_adapteradressen();
// A UDP socket bound to the adapter address (or any) and a port of the
// system's choice, with a receive time-out of 300 ms, multicast TTL 255 and
// the adapter as multicast interface. -1 on failure.
std::intptr_t mdns_open(std::optional<Ipv4> adapter);
void mdns_stuur(std::intptr_t sok, std::string_view bericht, const Ipv4& doel, std::uint16_t poort);
// One datagram within the time-out; none after a failure or time-out, and
// for a datagram larger than the buffer (dropped whole).
std::optional<std::size_t> mdns_ontvang(std::intptr_t sok, std::span<std::uint8_t> buffer);
void mdns_sluit(std::intptr_t sok);
