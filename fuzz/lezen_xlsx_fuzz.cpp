// The spreadsheet reader on arbitrary bytes: it ends in a document that keeps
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
#include "kern/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  std::string bytes = (!invoer.empty() && invoer[0] % 2)
      ? als_pakket(invoer.substr(1), {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                                      "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet2.xml"})
      : std::string(invoer);
  auto d = xlsx_uit_bytes(std::move(bytes), "t");
  if (d) controleer(*d);
  return 0;
}
