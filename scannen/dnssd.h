#pragma once
// DNS-SD through Windows' device enumeration: for one service type, the
// service instances Windows has seen announced on the local network, each
// with a display name, the eSCL resource path, its IPv4 addresses and port.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scannen/ipv4.h"
#include "scannen/kanaal.h"

struct DnssdDienst {
  std::string naam;  // Name, else the instance name, else TXT "ty"
  std::string rs;    // TXT "rs", empty when absent
  std::vector<Ipv4> adressen;
  std::uint16_t poort = 0;  // 0 when the instance gives none
  bool operator==(const DnssdDienst&) const = default;
};

// The six service types the search asks for, in its order.
inline constexpr std::string_view DNSSD_SOORTEN[] = {"_uscan._tcp", "_uscans._tcp",        "_ipp._tcp",
                                                     "_ipps._tcp",  "_pdl-datastream._tcp", "_printer._tcp"};

// The AQS filter of a service type.
std::string dnssd_filter(std::string_view soort);
// Applies the TXT attributes in order: "rs=" sets rs (also to empty), "ty="
// with a value sets the name; texts under 3 bytes and other keys are ignored.
void dnssd_lees_txt(DnssdDienst& dienst, const std::vector<std::string>& attributen);
// The dotted IPv4 addresses among the texts (at most 15 bytes each), in order.
std::vector<Ipv4> dnssd_lees_adressen(const std::vector<std::string>& teksten);

// The search's thread body: one list for the service type (empty in the
// Linux build). A failing enumeration is logged "Zoeken naar {type} via
// Windows: {error}" and ends the list where it was.
void dnssd_zoeken(Zender<std::vector<DnssdDienst>> zender, std::string soort);
