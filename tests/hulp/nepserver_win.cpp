#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "tests/hulp/nepserver.h"

std::intptr_t nep_luister(std::uint16_t& poort) {
  static std::once_flag eens;
  std::call_once(eens, [] {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 2), &d);
  });
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return NEP_GEEN_SOK;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(poort);
  int l = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 64) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
    ::closesocket(s);
    return NEP_GEEN_SOK;
  }
  poort = ntohs(a.sin_port);
  return static_cast<std::intptr_t>(s);
}

bool nep_klaar(std::intptr_t sok, int ms) {
  WSAPOLLFD p{static_cast<SOCKET>(sok), POLLRDNORM, 0};
  return ::WSAPoll(&p, 1, ms) > 0;
}

std::intptr_t nep_accepteer(std::intptr_t sok) {
  SOCKET s = ::accept(static_cast<SOCKET>(sok), nullptr, nullptr);
  return s == INVALID_SOCKET ? NEP_GEEN_SOK : static_cast<std::intptr_t>(s);
}

long nep_lees(std::intptr_t sok, char* buf, std::size_t n) {
  return ::recv(static_cast<SOCKET>(sok), buf, static_cast<int>(n), 0);
}

bool nep_stuur(std::intptr_t sok, std::string_view bytes) {
  while (!bytes.empty()) {
    int n = ::send(static_cast<SOCKET>(sok), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void nep_sluit(std::intptr_t sok) {
  ::shutdown(static_cast<SOCKET>(sok), SD_SEND);
  ::closesocket(static_cast<SOCKET>(sok));
}
