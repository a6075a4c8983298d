#include "documenten/ocr_motor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kern/utf8.h"

std::vector<std::string> ocr_taalvolgorde(bool engels) {
  if (engels) return {"en-US", "en", "nl-NL", "nl"};
  return {"nl-NL", "nl", "en-US", "en"};
}

std::uint32_t ocr_maatgrens(std::optional<std::uint32_t> max_dimensie) {
  if (!max_dimensie) return 4000;
  return std::max<std::uint32_t>(*max_dimensie, 1000);
}

Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld) { return motor.herken(beeld); }

std::vector<OcrRegel> bouw_ocr_regels(const std::vector<RuweRegel>& ruw, float factor) {
  std::vector<OcrRegel> regels;
  const float grootst = std::numeric_limits<float>::max();
  for (const auto& r : ruw) {
    OcrRegel regel;
    regel.tekst = r.tekst;
    float links = grootst, boven = grootst, rechts = -grootst, onder = -grootst;
    auto kleinste = [](float& grens, float w) {
      if (!std::isnan(w)) grens = std::min(grens, w);
    };
    auto grootste = [](float& grens, float w) {
      if (!std::isnan(w)) grens = std::max(grens, w);
    };
    for (const auto& w : r.woorden) {
      if (!w.heeft_rechthoek) continue;
      regel.woorden.push_back({w.tekst, w.x * factor, w.breedte * factor});
      kleinste(links, w.x);
      kleinste(boven, w.y);
      grootste(rechts, w.x + w.breedte);
      grootste(onder, w.y + w.hoogte);
    }
    if (utf8::knip(r.tekst).empty()) continue;
    regel.y = boven * factor;
    regel.hoogte = std::max(onder - boven, 1.0f) * factor;
    regel.x = links * factor;
    regel.breedte = std::max(rechts - links, 1.0f) * factor;
    regels.push_back(std::move(regel));
  }
  return regels;
}
