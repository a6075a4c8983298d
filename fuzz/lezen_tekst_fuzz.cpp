// The plain text of undeclared encoding reader on arbitrary bytes: it ends in a document that keeps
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
  auto tekst = decodeer_tekst(invoer);
  if (!utf8::is_geldig(tekst)) std::abort();
  Resultaat<Document> d = document_uit_tekst("t", tekst);
  (void)schoon_tekst_op(tekst);
  if (d) controleer(*d);
  return 0;
}
