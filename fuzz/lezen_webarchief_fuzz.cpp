// The web archive reader on arbitrary bytes: MIME headers, boundaries,
// quoted-printable and base64 end in a document that keeps its heading
// offsets or in a failure text, never in a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <string>

#include "documenten/document.h"
#include "documenten/lezers.h"
#include "fuzz/hulp/lezer_controle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string invoer(reinterpret_cast<const char*>(data), grootte);
  auto d = webarchief_uit_bytes(std::move(invoer), "t.mht");
  if (d) controleer(*d);
  return 0;
}
