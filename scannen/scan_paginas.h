#pragma once
// One scan with the chosen scanner: the interface its kind names, then the
// other interfaces of the same device as fallbacks, every attempt in the
// logbook, and a failure turned into one text for the user.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"
#include "scannen/gescand.h"
#include "scannen/scanner.h"

// The codes that decide the road.
inline constexpr std::uint32_t SCAN_GEANNULEERD = 0x800704C7;
inline constexpr std::uint32_t SCAN_VASTGELOPEN = 0x80210002;
inline constexpr std::uint32_t SCAN_GEEN_PAPIER = 0x80210003;
inline constexpr std::uint32_t SCAN_KLEP_OPEN = 0x80210064;
inline constexpr std::uint32_t SCAN_ALGEMENE_FOUT = 0x80004005;  // E_FAIL

// The three scanning interfaces: the program's own, or stand-ins in tests.
struct ScanWegen {
  std::function<Resultaat<GescandePaginas>(const std::string& id, bool invoer, std::uint32_t dpi)> wia;
  std::function<std::expected<GescandePaginas, ScanWinFout>(const std::string& id, bool invoer, std::uint32_t dpi,
                                                            bool eigen_instellingen)>
      windows;
  std::function<Resultaat<GescandePaginas>(const std::string& basis, bool invoer, std::uint32_t dpi)> escl;
};
ScanWegen echte_scanwegen();

// The pages, or a failure text for the user. Pages that came in before a
// scan broke off are returned with that failure, as a user text, in fout.
Resultaat<GescandePaginas> scan_paginas(const Scanner& scanner, bool invoer, std::uint32_t dpi);
Resultaat<GescandePaginas> scan_paginas_met(const Scanner& scanner, bool invoer, std::uint32_t dpi,
                                            const ScanWegen& wegen);

// The user's text for a code, followed by " (code 0x…: message)"; without a
// message, the system's message for the code.
std::string scanfout_tekst(std::uint32_t code, const std::optional<std::string>& bericht = std::nullopt);
// The user's text for a failure text that may carry a code ("0x" and up to
// eight hexadecimal digits in a word); the first code decides.
std::string scanfout_uit_melding(std::string_view melding);
// The first code in a failure text, as scanfout_uit_melding finds it.
std::optional<std::uint32_t> scanfout_code(std::string_view melding);
// "0x" and eight lower-case hexadecimal digits.
std::string scancode_tekst(std::uint32_t code);

// --- Platform seam (scan_wegen_win.cpp, scan_wegen_posix.cpp). ---
// The system's message for a code; empty when it has none.
std::string scan_systeembericht(std::uint32_t code);
