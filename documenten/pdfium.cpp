#include "documenten/pdfium.h"

#include <atomic>
#include <limits>

#include "documenten/formaten.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

namespace {

std::mutex vaste_map_slot;
fs::path vaste_map;  // set by tests only
bool vaste_map_gezet = false;

struct Geladen {
  void* bibliotheek = nullptr;
  fs::path pad;
  std::string fout;  // empty on success
};

// The library file, loaded once for both ways in.
const Geladen& geladen() {
  static const Geladen g = [] {
    Geladen r;
    fs::path map = onderdelen_map();
    if (map.empty()) {
      r.fout = "de map van het programma is onbekend";
      return r;
    }
    r.pad = map / fs::path(std::string(pdfium_bestandsnaam()));
    auto bib = pdfium_platform::laad(r.pad);
    if (!bib) {
      r.fout = bib.error();
      return r;
    }
    r.bibliotheek = *bib;
    return r;
  }();
  return g;
}

struct Binding {
  PdfBinding functies;
  std::string fout;  // the user's text; empty on success
};

const Binding& gebonden() {
  static const Binding b = [] {
    Binding r;
    const Geladen& g = geladen();
    std::string reden = g.fout;
    if (reden.empty()) {
#define PDF_BINDING_ZOEK(naam)                                                                 \
  if (reden.empty()) {                                                                         \
    r.functies.naam = reinterpret_cast<decltype(&::naam)>(pdfium_platform::zoek(g.bibliotheek, #naam)); \
    if (!r.functies.naam) reden = "functie " #naam " ontbreekt";                               \
  }
      PDF_BINDING_SLOTS(PDF_BINDING_ZOEK)
#undef PDF_BINDING_ZOEK
#define PDF_BINDING_KEUZE(naam) \
  r.functies.naam = reinterpret_cast<decltype(&::naam)>(pdfium_platform::zoek(g.bibliotheek, #naam));
      if (reden.empty()) {
        PDF_BINDING_KEUZE_SLOTS(PDF_BINDING_KEUZE)
      }
#undef PDF_BINDING_KEUZE
    }
    if (!reden.empty()) {
      logboek_regel("PDFium laden lukte niet (" + pad_tekst(g.pad) + "): " + reden);
      r.functies = {};
      r.fout = tekst("LezenGeenPdfium");
      return r;
    }
    // No lock here: nothing else can enter the library before this bind has
    // finished (the table waits for it too), and a caller that already holds
    // pdfium_slot() must not deadlock on its first use.
    r.functies.FPDF_InitLibrary();
    return r;
  }();
  return b;
}

}  // namespace

fs::path onderdelen_map() {
  {
    std::lock_guard slot(vaste_map_slot);
    if (vaste_map_gezet) return vaste_map;
  }
  fs::path map = programmamap();
  if (map.empty()) return {};
  return map / "onderdelen";
}

void zet_onderdelen_map(fs::path map) {
  std::lock_guard slot(vaste_map_slot);
  vaste_map = std::move(map);
  vaste_map_gezet = true;
}

std::mutex& pdfium_slot() {
  static std::mutex slot;
  return slot;
}

Resultaat<void> bind_pdfium() {
  const Binding& b = gebonden();
  if (!b.fout.empty()) return Fout(b.fout);
  return {};
}

Resultaat<const PdfBinding*> pdf_binding() {
  const Binding& b = gebonden();
  if (!b.fout.empty()) return Fout(b.fout);
  return &b.functies;
}

Resultaat<const PdfiumTabel*> laad_pdfium_tabel() {
  // A failed bind also leaves the table out: the library was never initialised.
  if (auto b = bind_pdfium(); !b) return Fout(b.error());
  static const PdfiumTabel* const tabel = []() -> const PdfiumTabel* {
    static PdfiumTabel t;
    void* bib = geladen().bibliotheek;
#define PDFIUM_TABEL_ZOEK(naam)                                                                   \
  t.naam = reinterpret_cast<decltype(&::naam)>(pdfium_platform::zoek(bib, #naam));                \
  if (!t.naam) {                                                                                  \
    logboek_regel("PDFium-functietabel onvolledig (" + pad_tekst(geladen().pad) + \
                  "): functie " #naam " ontbreekt");                                         \
    return nullptr;                                                                               \
  }
    PDFIUM_TABEL_SLOTS(PDFIUM_TABEL_ZOEK)
#undef PDFIUM_TABEL_ZOEK
    return &t;
  }();
  if (!tabel) return Fout(tekst("LezenGeenPdfium"));
  return tabel;
}

OpenPdf::~OpenPdf() {
  if (!tabel) return;
  if (formulier) tabel->FPDFDOC_ExitFormFillEnvironment(formulier);
  if (document) tabel->FPDF_CloseDocument(document);
}

Resultaat<std::unique_ptr<OpenPdf>> open_pdf_bestand(const PdfiumTabel& tabel, const fs::path& pad) {
  // The library takes the length as a signed 32-bit count, far above the
  // limit of PDF files.
  auto inhoud = lees_documentbestand(pad, GRENS_PDF);
  if (!inhoud) return Fout(inhoud.error());
  return open_pdf_bytes(tabel, std::move(*inhoud));
}

Resultaat<std::unique_ptr<OpenPdf>> open_pdf_bytes(const PdfiumTabel& tabel, std::string bytes) {
  // The library takes the length as a signed 32-bit count.
  if (bytes.size() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Fout(tekst("LezenKapot"));
  auto pdf = std::make_unique<OpenPdf>();
  pdf->bytes = std::move(bytes);
  pdf->document = tabel.FPDF_LoadMemDocument(pdf->bytes.data(), static_cast<int>(pdf->bytes.size()), nullptr);
  if (!pdf->document) return Fout(tekst("LezenKapot"));
  pdf->tabel = &tabel;
  pdf->vorminfo = FPDF_FORMFILLINFO{};
  pdf->vorminfo.version = 1;
  pdf->formulier = tabel.FPDFDOC_InitFormFillEnvironment(pdf->document, &pdf->vorminfo);
  return pdf;
}
