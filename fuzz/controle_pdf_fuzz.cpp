// The PDF check's two passes over the engine, linked in statically (no
// library loaded at run time): form fields, text, images, metadata and the
// structure walk.
// Looping, deep or wide structure trees end; the result is a report whose
// document keeps its heading offsets, or a failure text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controle/controle_pdf.h"
#include "controle/verslagdocument.h"
#include "documenten/pdfium_gekoppeld.h"
#include "fuzz/hulp/lezer_controle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  if (grootte > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), grootte);
  auto v = controleer_pdf_bytes(gekoppelde_pdfium_tabel(), bytes, "f.pdf");
  if (v) controleer(maak_verslagdocument(*v));
  return 0;
}
