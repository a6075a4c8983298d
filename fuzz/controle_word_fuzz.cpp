// The Word check on a package in memory: whole packages, or the main, styles,
// core and settings parts cut from the input. It ends in a report whose
// document keeps its heading offsets, or in a failure text; never in a crash,
// a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controle/controle_word.h"
#include "controle/verslagdocument.h"
#include "fuzz/hulp/lezer_controle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  std::string bytes =
      (!invoer.empty() && invoer[0] % 2)
          ? als_pakket(invoer.substr(1), {"word/document.xml", "word/styles.xml", "docProps/core.xml", "word/settings.xml"})
          : std::string(invoer);
  auto v = controleer_word_bytes(std::move(bytes), "f.docx");
  if (v) controleer(maak_verslagdocument(*v));
  return 0;
}
