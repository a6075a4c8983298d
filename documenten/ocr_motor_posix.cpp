// The Linux build recognises text with Tesseract, in the same language order
// and with the same size reduction as Windows' engine.
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "documenten/ocr_motor.h"
#include "kern/teksten.h"

namespace {

const char* tesseract_taal(const std::string& tag) {
  if (tag.starts_with("nl")) return "nld";
  if (tag.starts_with("en")) return "eng";
  return nullptr;
}

std::string tekst_van(char* t) {
  std::unique_ptr<char[]> eigen(t);
  std::string s = t ? t : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

Resultaat<OcrUitslag> herken_met(tesseract::TessBaseAPI& api, const Beeld& beeld) {
  // Tesseract has no maximum dimension of its own to report.
  std::uint32_t grens = ocr_maatgrens(std::nullopt);
  Beeld klein = verklein_beeld(beeld, grens);
  if (klein.breedte == 0 || klein.hoogte == 0) return OcrUitslag{};
  float factor = static_cast<float>(beeld.breedte) / static_cast<float>(klein.breedte);

  std::vector<unsigned char> grijs(static_cast<std::size_t>(klein.breedte) * klein.hoogte);
  for (std::size_t i = 0; i < grijs.size(); ++i) {
    const std::uint8_t* p = &klein.pixels[i * 4];
    grijs[i] = static_cast<unsigned char>((p[0] * 29u + p[1] * 150u + p[2] * 77u) >> 8);
  }
  api.SetImage(grijs.data(), static_cast<int>(klein.breedte), static_cast<int>(klein.hoogte), 1,
               static_cast<int>(klein.breedte));
  api.SetSourceResolution(300);
  if (api.Recognize(nullptr) != 0) return Fout("OCR: herkennen mislukt");

  OcrUitslag uitslag;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it || it->Empty(tesseract::RIL_BLOCK)) return uitslag;
  {
    tesseract::Orientation orientatie;
    tesseract::WritingDirection richting;
    tesseract::TextlineOrder volgorde;
    float scheef = 0;
    it->Orientation(&orientatie, &richting, &volgorde, &scheef);
    if (std::isfinite(scheef)) uitslag.hoek = -static_cast<double>(scheef) * 180.0 / M_PI;
  }
  std::vector<RuweRegel> ruw;
  do {
    RuweRegel regel;
    regel.tekst = tekst_van(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
    do {
      RuwWoord woord;
      woord.tekst = tekst_van(it->GetUTF8Text(tesseract::RIL_WORD));
      int l, t, r, b;
      if (it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b)) {
        woord.x = static_cast<float>(l);
        woord.y = static_cast<float>(t);
        woord.breedte = static_cast<float>(r - l);
        woord.hoogte = static_cast<float>(b - t);
      } else {
        woord.heeft_rechthoek = false;
      }
      regel.woorden.push_back(std::move(woord));
    } while (!it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && it->Next(tesseract::RIL_WORD));
    ruw.push_back(std::move(regel));
  } while (it->Next(tesseract::RIL_TEXTLINE));
  uitslag.regels = bouw_ocr_regels(ruw, factor);
  return uitslag;
}

}  // namespace

Resultaat<OcrMotor> maak_ocr_motor() {
  // Tesseract's own threads only slow a page down when the machine is busy;
  // pages are recognised one at a time on their worker thread.
  ::setenv("OMP_THREAD_LIMIT", "1", 0);
  for (const auto& tag : ocr_taalvolgorde(taal_engels())) {
    const char* taal = tesseract_taal(tag);
    auto api = std::make_shared<tesseract::TessBaseAPI>();
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(nullptr, taal, tesseract::OEM_LSTM_ONLY) != 0) continue;
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // Read lines across the page only, as Windows' engine does: a page on its
    // side must read poorly so that it gets turned.
    api->SetVariable("textord_tabfind_vertical_text", "0");
    OcrMotor motor;
    motor.platform = api;
    motor.herken = [api](const Beeld& beeld) { return herken_met(*api, beeld); };
    return motor;
  }
  return Fout(tekst("OcrGeenTaal"));
}
