#include "tests/hulp/nepserver.h"

#include <chrono>
#include <stdexcept>

#include "kern/utf8.h"

std::string NepVerzoek::kop(std::string_view naam) const {
  std::string klein = utf8::ascii_klein(naam);
  for (const auto& [n, w] : kopregels)
    if (n == klein) return w;
  return {};
}

bool NepVerbinding::stuur(std::string_view bytes) { return nep_stuur(sok_, bytes); }

void NepVerbinding::wacht(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

NepServer::NepServer(NepAfhandeling afhandeling, std::uint16_t poort)
    : afhandeling_(std::move(afhandeling)), poort_(poort) {
  luistersok_ = nep_luister(poort_);
  if (luistersok_ == NEP_GEEN_SOK) throw std::runtime_error("nepserver: luisteren lukt niet");
  draad_ = std::thread([this] { luister(); });
}

NepServer::~NepServer() {
  stop_ = true;
  draad_.join();
  for (auto& d : verbindingen_) d.join();
  nep_sluit(luistersok_);
}

std::string NepServer::adres(std::string_view pad) const {
  return "http://127.0.0.1:" + std::to_string(poort_) + std::string(pad);
}

std::vector<NepVerzoek> NepServer::verzoeken() const {
  std::lock_guard slot(mutex_);
  return verzoeken_;
}

void NepServer::luister() {
  while (!stop_) {
    if (!nep_klaar(luistersok_, 50)) continue;
    std::intptr_t sok = nep_accepteer(luistersok_);
    if (sok == NEP_GEEN_SOK) continue;
    verbindingen_.emplace_back([this, sok] { bedien(sok); });
  }
}

void NepServer::bedien(std::intptr_t sok) {
  std::string binnen;
  char buf[65536];
  auto lees_meer = [&] {
    for (int i = 0; i < 200 && !stop_; ++i) {
      if (!nep_klaar(sok, 50)) continue;
      long n = nep_lees(sok, buf, sizeof buf);
      if (n <= 0) return false;
      binnen.append(buf, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  };
  std::size_t einde;
  while ((einde = binnen.find("\r\n\r\n")) == std::string::npos)
    if (!lees_meer()) {
      nep_sluit(sok);
      return;
    }
  NepVerzoek v;
  std::string_view kop(binnen.data(), einde);
  auto regel_einde = kop.find("\r\n");
  std::string_view eerste = kop.substr(0, regel_einde);
  auto s1 = eerste.find(' '), s2 = eerste.rfind(' ');
  v.methode = std::string(eerste.substr(0, s1));
  v.pad = std::string(eerste.substr(s1 + 1, s2 - s1 - 1));
  kop.remove_prefix(regel_einde == std::string_view::npos ? kop.size() : regel_einde + 2);
  while (!kop.empty()) {
    auto e = kop.find("\r\n");
    std::string_view regel = kop.substr(0, e);
    kop.remove_prefix(e == std::string_view::npos ? kop.size() : e + 2);
    auto dp = regel.find(':');
    if (dp == std::string_view::npos) continue;
    v.kopregels.emplace_back(utf8::ascii_klein(regel.substr(0, dp)), std::string(utf8::knip(regel.substr(dp + 1))));
  }
  std::size_t lengte = 0;
  if (auto l = v.kop("content-length"); !l.empty()) lengte = std::stoul(l);
  binnen.erase(0, einde + 4);
  while (binnen.size() < lengte)
    if (!lees_meer()) break;
  v.lichaam = binnen.substr(0, lengte);
  {
    std::lock_guard slot(mutex_);
    verzoeken_.push_back(v);
  }
  NepVerbinding verbinding(sok);
  afhandeling_(v, verbinding);
  nep_sluit(sok);
}

namespace {
const char* reden(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}
}  // namespace

std::string nep_antwoord(int status, std::string_view lichaam, std::string_view extra_kopregels) {
  std::string a = "HTTP/1.1 " + std::to_string(status) + " " + reden(status) + "\r\n";
  a += "Content-Length: " + std::to_string(lichaam.size()) + "\r\n";
  a += "Connection: close\r\n";
  a += extra_kopregels;
  a += "\r\n";
  a += lichaam;
  return a;
}

std::string nep_chunked_kop(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reden(status) +
         "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
}

std::string nep_chunk(std::string_view deel) {
  char grootte[32];
  std::snprintf(grootte, sizeof grootte, "%zx\r\n", deel.size());
  return grootte + std::string(deel) + "\r\n";
}
