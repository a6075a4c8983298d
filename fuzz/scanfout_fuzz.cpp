// The user's text for a device's failure text: the code found, if any, is
// the one the text holds, and the result always begins with a known text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kern/teksten.h"
#include "scannen/scan_paginas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view melding(reinterpret_cast<const char*>(data), size);
  const std::string uit = scanfout_uit_melding(melding);
  auto code = scanfout_code(melding);
  if (!code || *code == SCAN_ALGEMENE_FOUT) {
    if (uit != tekst("ScanFoutAlgemeen") + " (" + std::string(melding) + ")") std::abort();
  } else if (uit.find(" (code " + scancode_tekst(*code) + ": ") == std::string::npos) {
    std::abort();
  }
  return 0;
}
