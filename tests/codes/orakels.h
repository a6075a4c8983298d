#pragma once
// The two readers nobody here wrote, as child processes: ZXing-C++ through
// zxing_orakel (one process per picture, again reading the one-dimensional
// codes one at a time after an abort) and zbarimg. Linux only; for the oracle test and the benchmark.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/hulp/werkteller_posix.h"

namespace orakel {

struct Gelezen {
  std::vector<std::string> teksten;
  double ms = 0;  // ZXing: decoding only; zbarimg: the whole process
  // Like ms: the instructions retired in user space (-1: no counter) and the
  // processor time, user plus system.
  std::int64_t instructies = 0;
  double cpu_ms = 0;
  bool afgebroken = false;
};

// The lines of a text (without their line feeds).
inline std::vector<std::string> regels(const std::string& tekst) {
  std::vector<std::string> uit;
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    std::size_t eind = tekst.find('\n', pos);
    if (eind == std::string::npos) eind = tekst.size();
    uit.push_back(tekst.substr(pos, eind - pos));
    pos = eind + 1;
  }
  return uit;
}

inline std::string van_hex(const std::string& h) {
  std::string uit;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) uit += char(std::stoi(h.substr(i, 2), nullptr, 16));
  return uit;
}

// With callgrind_uit the oracle runs under callgrind, which counts its
// decoding's instructions into that file (the times are then no use).
inline Gelezen zxing(const std::string& programma, const std::string& beeld, const std::string& callgrind_uit = "") {
  Gelezen g;
  for (bool samen : {true, false}) {
    if (!callgrind_uit.empty()) std::remove(callgrind_uit.c_str());
    auto [uit, status] =
        uitvoer_en_status((callgrind_uit.empty() ? "" : Werkteller::callgrind_opdracht(callgrind_uit)) +
                          citeer(programma) + (samen ? " " : " --een-voor-een ") + citeer(beeld) + " 2>/dev/null");
    if (status != 0) g.afgebroken = true;
    // After an abort the readings printed before it still count.
    if (status != 0 && samen) continue;
    for (const auto& regel : regels(uit)) {
      if (regel.rfind("tijd_ms ", 0) == 0) {
        g.ms += std::stod(regel.substr(8));
      } else if (regel.rfind("werk ", 0) == 0) {
        long long n = -1;
        double c = 0;
        if (std::sscanf(regel.c_str(), "werk %lld %lf", &n, &c) != 2) n = -1;
        g.instructies = n < 0 || g.instructies < 0 ? -1 : g.instructies + n;
        g.cpu_ms += c;
      } else if (auto tab = regel.find('\t'); tab != std::string::npos) {
        const std::string tekst = van_hex(regel.substr(tab + 1));
        if (std::find(g.teksten.begin(), g.teksten.end(), tekst) == g.teksten.end()) g.teksten.push_back(tekst);
      }
    }
    if (!callgrind_uit.empty()) g.instructies = Werkteller::callgrind_totaal(callgrind_uit);
    return g;
  }
  return g;
}

inline Gelezen zbar(const std::string& beeld, const std::string& extra = "") {
  Gelezen g;
  // The counter is begun before the child starts, so that the child (and
  // its shell) count with it; the children's processor time is what they
  // added to it.
  Werkteller teller;
  rusage voor{};
  getrusage(RUSAGE_CHILDREN, &voor);
  teller.begin();
  auto begin = std::chrono::steady_clock::now();
  auto [uit, status] = uitvoer_en_status("LC_ALL=C.UTF-8 zbarimg -q -Supca.enable -Supce.enable " + extra + " " +
                             citeer(beeld) + " 2>/dev/null");
  g.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  g.instructies = teller.eind().instructies;
  rusage na{};
  getrusage(RUSAGE_CHILDREN, &na);
  g.cpu_ms = double(na.ru_utime.tv_sec - voor.ru_utime.tv_sec + na.ru_stime.tv_sec - voor.ru_stime.tv_sec) * 1e3 +
             double(na.ru_utime.tv_usec - voor.ru_utime.tv_usec + na.ru_stime.tv_usec - voor.ru_stime.tv_usec) * 1e-3;
  (void)status;  // 4: nothing found
  // "TYPE:text" per code; a text may run over several lines, so a line
  // starts a new code only when it begins with a type zbarimg knows. (Its
  // XML output garbles bytes above 0x7F in base64.)
  static const char* const SOORTEN[] = {"EAN-13:", "EAN-8:", "UPC-A:", "UPC-E:", "ISBN-10:", "ISBN-13:",
                                        "CODE-128:", "CODE-39:", "CODE-93:", "I2/5:", "QR-Code:", "CODABAR:", "Codabar:",
                                        "DataBar:", "DataBar-Exp:", "PDF417:", "SQ-Code:"};
  for (const auto& regel : regels(uit)) {
    bool nieuw = false;
    for (const char* s : SOORTEN)
      if (regel.rfind(s, 0) == 0) {
        g.teksten.push_back(regel.substr(std::string(s).size()));
        nieuw = true;
        break;
      }
    if (!nieuw && !g.teksten.empty()) g.teksten.back() += "\n" + regel;
  }
  return g;
}

}  // namespace orakel
