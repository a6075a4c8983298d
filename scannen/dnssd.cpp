/*
 * Plain string work for the search, with no Windows calls: it builds the query text and picks TXT
 * attributes and IPv4 addresses out of lists of strings.
 */
#include "scannen/dnssd.h"

std::string dnssd_filter(std::string_view soort) {
  return "System.Devices.AepService.ProtocolId:=\"{4526e8c1-8aac-4153-9b16-55e86ada0e54}\" AND "
         "System.Devices.Dnssd.Domain:=\"local\" AND System.Devices.Dnssd.ServiceName:=\"" +
         std::string(soort) + "\"";
}

void dnssd_lees_txt(DnssdDienst& dienst, const std::vector<std::string>& attributen) {
  for (const auto& a : attributen) {
    // The size test comes first so that a[2] exists; "rs=" just passes.
    if (a.size() < 3 || a[2] != '=') continue;
    if (a.starts_with("rs")) dienst.rs = a.substr(3);
    else if (a.starts_with("ty") && a.size() > 3) dienst.naam = a.substr(3);
  }
}

std::vector<Ipv4> dnssd_lees_adressen(const std::vector<std::string>& teksten) {
  std::vector<Ipv4> uit;
  for (const auto& t : teksten)
    if (t.size() <= 15)
      if (auto a = lees_ipv4(t)) uit.push_back(*a);
  return uit;
}
