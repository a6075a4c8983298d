#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/hulp/nepserver.h"

std::intptr_t nep_luister(std::uint16_t& poort) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return NEP_GEEN_SOK;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(poort);
  socklen_t l = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 64) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
    ::close(s);
    return NEP_GEEN_SOK;
  }
  poort = ntohs(a.sin_port);
  return s;
}

bool nep_klaar(std::intptr_t sok, int ms) {
  pollfd p{static_cast<int>(sok), POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

std::intptr_t nep_accepteer(std::intptr_t sok) {
  int s = ::accept4(static_cast<int>(sok), nullptr, nullptr, SOCK_CLOEXEC);
  return s < 0 ? NEP_GEEN_SOK : s;
}

long nep_lees(std::intptr_t sok, char* buf, std::size_t n) { return ::recv(static_cast<int>(sok), buf, n, 0); }

bool nep_stuur(std::intptr_t sok, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(static_cast<int>(sok), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void nep_sluit(std::intptr_t sok) { ::close(static_cast<int>(sok)); }
