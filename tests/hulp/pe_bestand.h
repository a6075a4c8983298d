#pragma once
// A minimal 64-bit Windows executable with only a version resource, for the
// tests of the update check (it is read, never run).

#include <array>
#include <cstdint>
#include <string>

std::string maak_pe_met_versie(std::array<std::uint16_t, 4> versie);
// The same file without any resources.
std::string maak_pe_zonder_versie();
