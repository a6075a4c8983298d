#pragma once
// The data codewords of a Data Matrix symbol as text: ASCII (with digit
// pairs and upper shift), C40, Text, ANSI X12, EDIFACT and Base 256, FNC1
// for GS1, ECI, and the 05/06 macros.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DmInhoud {
  std::string tekst;  // UTF-8
  bool gs1 = false;
};

// None for codewords that break the encodation rules, an unknown ECI or
// bytes that are invalid in their set.
std::optional<DmInhoud> lees_dm_codering(std::span<const std::uint8_t> woorden);
