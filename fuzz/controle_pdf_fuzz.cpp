// bronnen: controle/controle_pdf.cpp controle/pdf_structuur.cpp controle/verslag.cpp controle/verslagdocument.cpp documenten/document.cpp kern/utf8.cpp kern/unicode.cpp kern/teksten.cpp kern/bestand.cpp kern/bestand_posix.cpp pdfmotor/objecten.cpp pdfmotor/document.cpp pdfmotor/filters.cpp pdfmotor/versleuteling.cpp pdfmotor/lettertypen.cpp pdfmotor/inhoud.cpp pdfmotor/tekstpagina.cpp pdfmotor/formulieren.cpp pdfmotor/schrijven.cpp pdfmotor/tekenen.cpp pdfmotor/fpdf_api.cpp pdfmotor/ccitt.cpp pdfmotor/structuur.cpp
// bibliotheken: -lz
// zaden: tests/controle/fixtures tests/pdfmotor/fixtures
// The PDF check's two passes over the engine, linked in (no library loaded
// at run time): form fields, text, images, metadata and the structure walk.
// Looping, deep or wide structure trees end; the result is a report whose
// document keeps its heading offsets, or a failure text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controle/controle_pdf.h"
#include "controle/verslagdocument.h"
#include "documenten/pdfium.h"
#include "fuzz/hulp/lezer_controle.h"

// The run-time loading of the library is not part of this target.
Resultaat<const PdfiumTabel*> laad_pdfium_tabel() { return Fout("niet geladen"); }
Resultaat<const PdfBinding*> pdf_binding() { return Fout("niet geladen"); }
std::mutex& pdfium_slot() {
  static std::mutex slot;
  return slot;
}
Resultaat<std::unique_ptr<OpenPdf>> open_pdf_bestand(const PdfiumTabel&, const fs::path&) { return Fout("niet geladen"); }
OpenPdf::~OpenPdf() = default;

namespace {

const PdfiumTabel& tabel() {
  static const PdfiumTabel t = [] {
    PdfiumTabel t;
#define VUL(naam) t.naam = &::naam;
    PDFIUM_TABEL_SLOTS(VUL)
#undef VUL
    return t;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  if (grootte > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), grootte);
  auto v = controleer_pdf_bytes(tabel(), bytes, "f.pdf");
  if (v) controleer(maak_verslagdocument(*v));
  return 0;
}
