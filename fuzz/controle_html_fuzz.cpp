// The whole web-page check on any bytes: a report with the closing note and
// a document that keeps its heading offsets; never a crash, a hang or
// unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controle/controle_web.h"
#include "controle/verslagdocument.h"
#include "fuzz/hulp/lezer_controle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  auto v = controleer_html(invoer, "https://voorbeeld.nl/");
  if (!v || v->opmerkingen.empty() || v->bevindingen.size() < 3) std::abort();
  controleer(maak_verslagdocument(*v));
  return 0;
}
