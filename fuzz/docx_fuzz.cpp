// Word documents made from any text, read back by the program's own ZIP and
// XML readers: the six entries, the title, and one paragraph per line holding
// the line with every character XML forbids as a space and invalid UTF-8 as
// U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brieven/docx.h"
#include "kern/utf8.h"
#include "tests/brieven/docx_lezen.h"

namespace {

// What a reader should see of one line.
std::string zoals_gelezen(std::string_view regel) {
  std::string uit;
  std::size_t i = 0;
  while (i < regel.size()) {
    const char32_t c = utf8::volgende(regel, i);
    const bool verboden = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
    utf8::voeg_toe(uit, verboden ? U' ' : c);
  }
  return uit;
}

std::vector<std::string> verwachte_alineas(std::string_view tekst) {
  std::vector<std::string> uit;
  std::size_t pos = 0;
  while (true) {
    const std::size_t lf = tekst.find('\n', pos);
    std::string_view regel = tekst.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    uit.push_back(zoals_gelezen(regel));
    if (lf == std::string_view::npos) return uit;
    pos = lf + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view invoer(reinterpret_cast<const char*>(data), size);
  // The first line is the title as well.
  const std::string_view titel = invoer.substr(0, invoer.find('\n'));
  auto pakket = docx_pakket(titel, invoer);
  if (!pakket) __builtin_trap();
  auto terug = lees_docx_terug(std::move(*pakket));
  if (!terug || terug->namen.size() != 6) __builtin_trap();
  if (terug->titel != zoals_gelezen(titel)) __builtin_trap();
  if (terug->alineas != verwachte_alineas(invoer)) __builtin_trap();
  return 0;
}
