// The Linux build recognises text with Tesseract, in the same language order
// and with the same size reduction as Windows' engine. Tesseract lives in a
// module that is loaded the first time an engine is made, as Windows' engine
// is activated only when it is needed.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "documenten/ocr_motor.h"
#include "documenten/tesseract/tesseract_module.h"
#include "kern/bestand.h"
#include "kern/bibliotheek_posix.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

namespace {

const char* tesseract_taal(const std::string& tag) {
  if (tag.starts_with("nl")) return "nld";
  if (tag.starts_with("en")) return "eng";
  return nullptr;
}

struct Module {
  TesseractMaak maak = nullptr;
  TesseractVrij vrij = nullptr;
  TesseractHerken herken = nullptr;
};

// The module beside the program, else the one of this build; loaded once and
// kept for the life of the process.
const Module* module() {
  static const Module* geladen = [] () -> const Module* {
    void* h = open_programmamodule("libquorvel_tesseract.so", QUORVEL_TESSERACT_MODULE, "Tekstherkenning");
    if (!h) return nullptr;
    static Module m;
    if (!zoek_functie(h, "quorvel_tesseract_maak", m.maak) || !zoek_functie(h, "quorvel_tesseract_vrij", m.vrij) ||
        !zoek_functie(h, "quorvel_tesseract_herken", m.herken)) {
      logboek_regel("Tekstherkenning laden mislukt: functies ontbreken");
      return nullptr;
    }
    return &m;
  }();
  return geladen;
}

Resultaat<OcrUitslag> herken_met(const Module& m, void* motor, const Beeld& beeld, std::uint32_t grens_ms) {
  // Tesseract has no maximum dimension of its own to report.
  std::uint32_t grens = ocr_maatgrens(std::nullopt);
  if (!is_geldig_beeld(beeld) || beeld.breedte == 0 || beeld.hoogte == 0) return OcrUitslag{};
  // Reduced only when too large: a copy of every page picture would cost
  // as much memory as the picture itself.
  const Beeld verkleind = std::max(beeld.breedte, beeld.hoogte) > grens ? verklein_beeld(beeld, grens) : Beeld{};
  const Beeld& klein = verkleind.pixels.empty() ? beeld : verkleind;
  float factor = static_cast<float>(beeld.breedte) / static_cast<float>(klein.breedte);

  const Grijsbeeld grijs = grijs_van(klein);
  // The job's Cancel and the page's time limit stop Tesseract between words.
  TesseractUitslag ruw;
  // At most what is left of the page's time.
  int tijdgrens = static_cast<int>(std::min<std::uint32_t>(ocr_leesgrens_ms(grens_ms), std::numeric_limits<int>::max()));
  switch (m.herken(motor, grijs.pixels.data(), static_cast<int>(klein.breedte), static_cast<int>(klein.hoogte),
                   ocr_afbreekvlag(), tijdgrens, &ruw)) {
    case TESSERACT_KLAAR: break;
    case TESSERACT_AFGEBROKEN: return Fout(tekst("OcrAfgebroken"));
    case TESSERACT_VERLOPEN: return Fout(tekst_met("OcrTeLang", {std::to_string((grens_ms + 999) / 1000)}));
    default: return Fout("OCR: herkennen mislukt");
  }
  OcrUitslag uitslag;
  uitslag.hoek = ruw.hoek;
  uitslag.regels = bouw_ocr_regels(ruw.regels, factor);
  return uitslag;
}

}  // namespace

Resultaat<OcrMotor> maak_ocr_motor() { return maak_ocr_motor_met_grens(OCR_WACHTGRENS_MS); }

Resultaat<OcrMotor> maak_ocr_motor_met_grens(std::uint32_t grens_ms) {
  // Tesseract's own threads only slow a page down when the machine is busy;
  // pages are recognised one at a time on their worker thread.
  ::setenv("OMP_THREAD_LIMIT", "1", 0);
  const Module* m = module();
  if (!m) return Fout(tekst("OcrGeenTaal"));
  for (const auto& tag : ocr_taalvolgorde(taal_engels())) {
    std::shared_ptr<void> motor(m->maak(tesseract_taal(tag)), m->vrij);
    if (!motor) continue;
    OcrMotor uit;
    uit.platform = motor;
    uit.maatgrens = ocr_maatgrens(std::nullopt);
    uit.herken = [m, motor, grens_ms](const Beeld& beeld) { return herken_met(*m, motor.get(), beeld, grens_ms); };
    return uit;
  }
  return Fout(tekst("OcrGeenTaal"));
}
