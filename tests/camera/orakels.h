#pragma once
// The two readers nobody here wrote, as child processes: ZXing-C++ through
// zxing_orakel (one process per picture, again reading the one-dimensional
// codes one at a time after an abort) and zbarimg. Linux only; for the oracle test and the benchmark.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/hulp/uitvoer_posix.h"

namespace orakel {

struct Gelezen {
  std::vector<std::string> teksten;
  double ms = 0;  // ZXing: decoding only; zbarimg: the whole process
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

inline Gelezen zxing(const std::string& programma, const std::string& beeld) {
  Gelezen g;
  for (bool samen : {true, false}) {
    auto [uit, status] =
        uitvoer_en_status(citeer(programma) + (samen ? " " : " --een-voor-een ") + citeer(beeld) + " 2>/dev/null");
    if (status != 0) g.afgebroken = true;
    // After an abort the readings printed before it still count.
    if (status != 0 && samen) continue;
    for (const auto& regel : regels(uit)) {
      if (regel.rfind("tijd_ms ", 0) == 0) {
        g.ms += std::stod(regel.substr(8));
      } else if (auto tab = regel.find('\t'); tab != std::string::npos) {
        const std::string tekst = van_hex(regel.substr(tab + 1));
        if (std::find(g.teksten.begin(), g.teksten.end(), tekst) == g.teksten.end()) g.teksten.push_back(tekst);
      }
    }
    return g;
  }
  return g;
}

inline Gelezen zbar(const std::string& beeld, const std::string& extra = "") {
  Gelezen g;
  auto begin = std::chrono::steady_clock::now();
  auto [uit, status] = uitvoer_en_status("LC_ALL=C.UTF-8 zbarimg -q -Supca.enable -Supce.enable " + extra + " " +
                             citeer(beeld) + " 2>/dev/null");
  g.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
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
