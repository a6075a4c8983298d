#pragma once
// A small HTTP server of the tests on 127.0.0.1: each connection gets one
// request, handed to the test's own function, which writes the raw answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct NepVerzoek {
  std::string methode, pad;
  std::vector<std::pair<std::string, std::string>> kopregels;  // names in lower case
  std::string lichaam;
  // The value of a header line; empty when missing.
  std::string kop(std::string_view naam) const;
};

class NepVerbinding {
 public:
  explicit NepVerbinding(std::intptr_t sok) : sok_(sok) {}
  // False once the client has gone.
  bool stuur(std::string_view bytes);
  void wacht(int ms);

 private:
  std::intptr_t sok_;
};

using NepAfhandeling = std::function<void(const NepVerzoek&, NepVerbinding&)>;

class NepServer {
 public:
  // On a free port, or on the given one.
  explicit NepServer(NepAfhandeling afhandeling, std::uint16_t poort = 0);
  ~NepServer();
  NepServer(const NepServer&) = delete;
  NepServer& operator=(const NepServer&) = delete;

  std::uint16_t poort() const { return poort_; }
  // "http://127.0.0.1:{poort}{pad}"
  std::string adres(std::string_view pad) const;
  std::vector<NepVerzoek> verzoeken() const;

 private:
  void luister();
  void bedien(std::intptr_t sok);

  NepAfhandeling afhandeling_;
  std::intptr_t luistersok_;
  std::uint16_t poort_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<NepVerzoek> verzoeken_;
  std::vector<std::thread> verbindingen_;
  std::thread draad_;
};

// A complete answer with Content-Length and "Connection: close".
std::string nep_antwoord(int status, std::string_view lichaam, std::string_view extra_kopregels = "");
// The head of an answer in chunked transfer encoding, and one chunk of it.
std::string nep_chunked_kop(int status);
std::string nep_chunk(std::string_view deel);

// --- Sockets (nepserver_win.cpp, nepserver_posix.cpp). ---
inline constexpr std::intptr_t NEP_GEEN_SOK = -1;
// Listens on 127.0.0.1 on the port, or on a free one when it is 0.
std::intptr_t nep_luister(std::uint16_t& poort);
// True when a connection or data is waiting within ms.
bool nep_klaar(std::intptr_t sok, int ms);
std::intptr_t nep_accepteer(std::intptr_t sok);
// Bytes read; 0 at the end, below 0 on failure.
long nep_lees(std::intptr_t sok, char* buf, std::size_t n);
bool nep_stuur(std::intptr_t sok, std::string_view bytes);
void nep_sluit(std::intptr_t sok);
