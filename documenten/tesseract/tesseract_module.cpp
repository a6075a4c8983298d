// The Linux build's text recognition as a module of its own, loaded the
// first time a page is recognised (ocr_motor_posix.cpp): Tesseract and the
// libraries it pulls in are not loaded by a program that only reads files.
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <cmath>
#include <memory>

#include "documenten/tesseract/tesseract_module.h"

namespace {

std::string tekst_van(char* t) {
  std::unique_ptr<char[]> eigen(t);
  std::string s = t ? t : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* quorvel_tesseract_maak(const char* taal) {
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  api->SetVariable("debug_file", "/dev/null");
  if (api->Init(nullptr, taal, tesseract::OEM_LSTM_ONLY) != 0) return nullptr;
  api->SetPageSegMode(tesseract::PSM_AUTO);
  // Read lines across the page only, as Windows' engine does: a page on its
  // side must read poorly so that it gets turned.
  api->SetVariable("textord_tabfind_vertical_text", "0");
  return api.release();
}

__attribute__((visibility("default"))) void quorvel_tesseract_vrij(void* motor) {
  delete static_cast<tesseract::TessBaseAPI*>(motor);
}

__attribute__((visibility("default"))) TesseractEinde quorvel_tesseract_herken(
    void* motor, const unsigned char* grijs, int breedte, int hoogte, const std::atomic<bool>* afbreken,
    int grens_ms, TesseractUitslag* uit) {
  auto& api = *static_cast<tesseract::TessBaseAPI*>(motor);
  if (afbreken && afbreken->load()) return TESSERACT_AFGEBROKEN;
  api.SetImage(grijs, breedte, hoogte, 1, breedte);
  api.SetSourceResolution(300);
  // Tesseract asks the monitor between words whether to go on; past the
  // deadline it stops by itself.
  tesseract::ETEXT_DESC monitor;
  monitor.cancel = [](void* vlag, int) { return vlag && static_cast<const std::atomic<bool>*>(vlag)->load(); };
  monitor.cancel_this = const_cast<std::atomic<bool>*>(afbreken);
  monitor.set_deadline_msecs(grens_ms);
  int fout = api.Recognize(&monitor);
  if (afbreken && afbreken->load()) return TESSERACT_AFGEBROKEN;
  if (monitor.deadline_exceeded()) return TESSERACT_VERLOPEN;
  if (fout != 0) return TESSERACT_MISLUKT;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it || it->Empty(tesseract::RIL_BLOCK)) return TESSERACT_KLAAR;
  {
    tesseract::Orientation orientatie;
    tesseract::WritingDirection richting;
    tesseract::TextlineOrder volgorde;
    float scheef = 0;
    it->Orientation(&orientatie, &richting, &volgorde, &scheef);
    // Tesseract gives the turn anticlockwise that levels the text, which is
    // the text's own turn clockwise: the angle Windows' engine reports.
    if (std::isfinite(scheef)) uit->hoek = static_cast<double>(scheef) * 180.0 / M_PI;
  }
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
    uit->regels.push_back(std::move(regel));
  } while (it->Next(tesseract::RIL_TEXTLINE));
  return TESSERACT_KLAAR;
}

}  // extern "C"
