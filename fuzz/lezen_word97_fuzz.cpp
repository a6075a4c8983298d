// The Word 97 reader on arbitrary bytes: it ends in a document that keeps
// its heading offsets or in a failure text, never in a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "fuzz/hulp/lezer_controle.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  auto d = word97_uit_bytes(std::string(invoer), "t");
  // The piece table alone, behind a fixed file information block.
  if (invoer.size() > 2) {
    std::vector<std::uint8_t> wd(0x400, 0), tabel(invoer.begin(), invoer.end());
    wd[0x1A6] = static_cast<std::uint8_t>(tabel.size());
    wd[0x1A7] = static_cast<std::uint8_t>(tabel.size() >> 8);
    wd[0x1A8] = static_cast<std::uint8_t>(tabel.size() >> 16);
    for (std::size_t i = 0x1AA; i < wd.size(); ++i) wd[i] = static_cast<std::uint8_t>(invoer[i % invoer.size()]);
    if (auto e = word97_uit_stromen(wd, tabel, "t")) controleer(*e);
  }
  if (d) controleer(*d);
  return 0;
}
