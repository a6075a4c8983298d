// The HTML to text reader on arbitrary bytes: it ends in a document that keeps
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
  auto b = nieuw_document("t");
  html_naar_tekst(b, invoer);
  Resultaat<Document> d = document_klaar(std::move(b));
  if (d) controleer(*d);
  return 0;
}
