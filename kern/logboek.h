#pragma once
// The logbook: "logboek.txt" in the data folder, one dated line per event,
// moved to "logboek.txt.vorige" once it has grown past 1,000,000 bytes.
// Writing never fails visibly.

#include <string>
#include <string_view>

inline constexpr unsigned long long LOGBOEK_MAX_GROOTTE = 1'000'000;

void logboek_regel(std::string_view bericht);
// The logbook view: a header about the program and the computer, the tail of
// the previous logbook and the whole current one.
std::string logboek_tekst();

// "Windows 11 Pro 24H2 (build 26100)".
std::string windows_versie();
// A REG_SZ value under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion;
// empty when it cannot be read (always empty in the Linux build).
std::string lees_registerwaarde(std::string_view naam);
// The Windows line from the three registry values.
std::string windows_regel(std::string_view product, std::string_view build, std::string_view weergave);
