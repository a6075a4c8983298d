// The mDNS client's sockets and adapters with BSD sockets and getifaddrs.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "scannen/mdns.h"

namespace {

in_addr als_in_addr(const Ipv4& a) {
  in_addr uit{};
  std::memcpy(&uit.s_addr, a.data(), 4);
  return uit;
}

}  // namespace

std::vector<Ipv4> mdns_adapteradressen() {
  std::vector<Ipv4> uit;
  ifaddrs* lijst = nullptr;
  if (getifaddrs(&lijst) != 0) return uit;
  for (ifaddrs* i = lijst; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    Ipv4 a{};
    std::memcpy(a.data(), &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr, 4);
    if (a[0] == 127 || (a[0] == 169 && a[1] == 254)) continue;
    uit.push_back(a);
  }
  freeifaddrs(lijst);
  return uit;
}

std::intptr_t mdns_open(std::optional<Ipv4> adapter) {
  int sok = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sok < 0) return -1;
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_addr = adapter ? als_in_addr(*adapter) : in_addr{htonl(INADDR_ANY)};
  if (bind(sok, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) != 0) {
    close(sok);
    return -1;
  }
  timeval wacht{0, MDNS_ONTVANGTIJD_MS * 1000};
  (void)setsockopt(sok, SOL_SOCKET, SO_RCVTIMEO, &wacht, sizeof wacht);
  unsigned char ttl = 255;
  (void)setsockopt(sok, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  if (adapter) {
    in_addr via = als_in_addr(*adapter);
    (void)setsockopt(sok, IPPROTO_IP, IP_MULTICAST_IF, &via, sizeof via);
  }
  return sok;
}

void mdns_stuur(std::intptr_t sok, std::string_view bericht, const Ipv4& doel, std::uint16_t poort) {
  sockaddr_in naar{};
  naar.sin_family = AF_INET;
  naar.sin_port = htons(poort);
  naar.sin_addr = als_in_addr(doel);
  (void)sendto(static_cast<int>(sok), bericht.data(), bericht.size(), 0, reinterpret_cast<const sockaddr*>(&naar),
               sizeof naar);
}

std::optional<std::size_t> mdns_ontvang(std::intptr_t sok, std::span<std::uint8_t> buffer) {
  sockaddr_in van{};
  socklen_t lengte = sizeof van;
  // MSG_TRUNC gives the datagram's real length, so that one larger than the
  // buffer is seen and dropped whole, as Winsock does.
  ssize_t n = recvfrom(static_cast<int>(sok), buffer.data(), buffer.size(), MSG_TRUNC,
                       reinterpret_cast<sockaddr*>(&van), &lengte);
  if (n < 0 || static_cast<std::size_t>(n) > buffer.size()) return std::nullopt;
  return static_cast<std::size_t>(n);
}

void mdns_sluit(std::intptr_t sok) { close(static_cast<int>(sok)); }
