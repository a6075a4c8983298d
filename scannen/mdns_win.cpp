// The mDNS client's sockets and adapters with Winsock and the IP helper.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "kern/win_eigenaars.h"
#include "scannen/mdns.h"

namespace {

IN_ADDR als_in_addr(const Ipv4& a) {
  IN_ADDR uit{};
  // The octets are copied as they lie: a[0] is the first octet, which is the network order S_addr
  // holds. An htonl here would turn the address round.
  std::memcpy(&uit.S_un.S_addr, a.data(), 4);
  return uit;
}

}  // namespace

std::vector<Ipv4> mdns_adapteradressen() {
  constexpr ULONG vlaggen = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  // 8-byte units keep the records aligned.
  std::vector<std::uint64_t> buffer(32768 / 8);
  // Tells the call how many bytes it may fill, so it must match the buffer; the call overwrites it
  // with the size it needs.
  ULONG grootte = 32768;
  ULONG uitkomst = GetAdaptersAddresses(AF_INET, vlaggen, nullptr,
                                        reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &grootte);
  if (uitkomst == ERROR_BUFFER_OVERFLOW) {
    // Goes up to the next multiple of 8, so that whole units cover it: 40001 becomes 40008, and
    // 40000 also becomes 40008. There is one retry; if that fails too, the list comes back empty.
    grootte = grootte / 8 * 8 + 8;
    buffer.assign(grootte / 8, 0);
    uitkomst = GetAdaptersAddresses(AF_INET, vlaggen, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                    &grootte);
  }
  std::vector<Ipv4> uit;
  if (uitkomst != NO_ERROR) return uit;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    if (a->OperStatus != IfOperStatusUp) continue;
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      const SOCKADDR* s = u->Address.lpSockaddr;
      if (!s || s->sa_family != AF_INET) continue;
      Ipv4 adres{};
      std::memcpy(adres.data(), &reinterpret_cast<const SOCKADDR_IN*>(s)->sin_addr, 4);
      // Loopback (127.x.x.x) and self-assigned link-local (169.254.x.x) addresses are left out.
      if (adres[0] == 127 || (adres[0] == 169 && adres[1] == 254)) continue;
      uit.push_back(adres);
    }
  }
  return uit;
}

// Gives a bound UDP socket that the caller owns and closes with mdns_sluit, or -1 when it cannot
// be made or bound.
std::intptr_t mdns_open(std::optional<Ipv4> adapter) {
  Winsock::voor_het_proces();
  Sok sok(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!sok) return -1;
  // The port stays 0, so bind picks a free one; without an adapter the address stays 0 as well,
  // which means every interface.
  SOCKADDR_IN adres{};
  adres.sin_family = AF_INET;
  adres.sin_addr = adapter ? als_in_addr(*adapter) : IN_ADDR{};
  if (bind(sok.get(), reinterpret_cast<const SOCKADDR*>(&adres), sizeof adres) != 0) return -1;
  // Winsock reads this timeout as a DWORD in milliseconds, not as a timeval.
  DWORD wacht = MDNS_ONTVANGTIJD_MS;
  (void)setsockopt(sok.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wacht), sizeof wacht);
  DWORD ttl = 255;
  (void)setsockopt(sok.get(), IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);
  if (adapter) {
    // Binding to an address does not choose where multicast leaves; this option does.
    IN_ADDR via = als_in_addr(*adapter);
    (void)setsockopt(sok.get(), IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&via), sizeof via);
  }
  return static_cast<std::intptr_t>(sok.laat_los());
}

void mdns_stuur(std::intptr_t sok, std::string_view bericht, const Ipv4& doel, std::uint16_t poort) {
  SOCKADDR_IN naar{};
  naar.sin_family = AF_INET;
  naar.sin_port = htons(poort);
  naar.sin_addr = als_in_addr(doel);
  (void)sendto(static_cast<SOCKET>(sok), bericht.data(), static_cast<int>(bericht.size()), 0,
               reinterpret_cast<const SOCKADDR*>(&naar), sizeof naar);
}

// A timeout and an error both give nullopt, while an empty datagram gives 0.
std::optional<std::size_t> mdns_ontvang(std::intptr_t sok, std::span<std::uint8_t> buffer) {
  SOCKADDR_IN van{};
  int lengte = sizeof van;
  // A datagram larger than the buffer fails with WSAEMSGSIZE and is dropped.
  int n = recvfrom(static_cast<SOCKET>(sok), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                   reinterpret_cast<SOCKADDR*>(&van), &lengte);
  if (n == SOCKET_ERROR || n < 0) return std::nullopt;
  return static_cast<std::size_t>(n);
}

void mdns_sluit(std::intptr_t sok) { Sok(static_cast<SOCKET>(sok)).sluit(); }
