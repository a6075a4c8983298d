/*
 * Runs an OCR engine on a page picture within a time limit and turns its raw lines into lines
 * placed on the page. A reading first has leader dots painted out if asked, then goes to the
 * engine's herken; the timed forms check what is left of the page's time and publish it for the
 * length of the call. That limit and the cancel flag are kept per thread, so they must be set on
 * the thread that reads them. Afterwards bouw_ocr_regels scales the raw boxes and fills in missing
 * places.
 */
#include "documenten/ocr_motor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "documenten/stippels.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

// The tags run from most to least wanted; the other language follows as a fallback.
std::vector<std::string> ocr_taalvolgorde(bool engels) {
  if (engels) return {"en-US", "en", "nl-NL", "nl"};
  return {"nl-NL", "nl", "en-US", "en"};
}

// An unknown maximum gives 4000, and a known one is never taken below 1000: 600 becomes 1000,
// while 5000 stays.
std::uint32_t ocr_maatgrens(std::optional<std::uint32_t> max_dimensie) {
  if (!max_dimensie) return 4000;
  return std::max<std::uint32_t>(*max_dimensie, 1000);
}

namespace {
// Not owned: the flag must outlive its stay here. Another thread does not see it.
thread_local const std::atomic<bool>* afbreekvlag = nullptr;
// Zero means no limit is set, not that no time is left.
thread_local std::uint32_t leesgrens_ms = 0;

std::uint64_t steady_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}
}  // namespace

// The end is computed with klok_, so klok_ must be declared before einde_ in the class: members
// are initialised in the order of declaration.
OcrPaginatijd::OcrPaginatijd(const OcrMotor& motor, std::uint32_t grens_ms)
    : klok_(motor.klok_ms ? motor.klok_ms : steady_ms), grens_ms_(grens_ms), einde_(klok_() + grens_ms) {}

std::uint32_t OcrPaginatijd::over_ms() const {
  const std::uint64_t nu = klok_();
  // The comparison comes first because the unsigned subtraction would wrap to a huge remainder
  // once the end has passed.
  return nu >= einde_ ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(einde_ - nu, UINT32_MAX));
}

std::uint32_t ocr_leesgrens_ms() { return leesgrens_ms; }
std::uint32_t ocr_leesgrens_ms(std::uint32_t eigen_ms) {
  return leesgrens_ms > 0 ? std::min(eigen_ms, leesgrens_ms) : eigen_ms;
}

void zet_ocr_afbreekvlag(const std::atomic<bool>* vlag) { afbreekvlag = vlag; }
const std::atomic<bool>* ocr_afbreekvlag() { return afbreekvlag; }

// Waits in steps of at most 100 ms so that a cancel is noticed between them: a limit of 250 gives
// 100, 100 and 50. The steps asked for are counted, not the clock, and a limit of 0 expires
// without calling wacht.
OcrWacht wacht_op_herkenning(const std::function<bool(std::uint32_t)>& wacht, std::uint32_t grens_ms,
                             const std::atomic<bool>* afbreken) {
  std::uint32_t gewacht = 0;
  for (;;) {
    if (afbreken && afbreken->load()) return OcrWacht::Afgebroken;
    if (gewacht >= grens_ms) return OcrWacht::Verlopen;
    const std::uint32_t stap = std::min<std::uint32_t>(100, grens_ms - gewacht);
    if (wacht(stap)) return OcrWacht::Klaar;
    gewacht += stap;
  }
}

// Leader dots are painted out first: read, they become an ellipsis or letters
// that are not there, and the label in front of them may be lost with them.
Leesbeeld maak_leesbeeld(const Beeld& beeld, Stippels stippels) {
  return {stippels == Stippels::Zoeken ? zonder_stippelrijen(beeld) : Beeld{}};
}

namespace {

Resultaat<OcrUitslag> herken_leesbeeld(OcrMotor& motor, const Beeld& beeld, const Leesbeeld& klaar) {
  // An empty cleaned picture means that the original is to be read.
  auto uitslag = motor.herken(klaar.schoon.pixels.empty() ? beeld : klaar.schoon);
  if (uitslag) uitslag->stippelrijen = !klaar.schoon.pixels.empty();
  return uitslag;
}

// lees() within what is left of the page's time; not begun when nothing is.
template <class F>
Resultaat<OcrUitslag> binnen_paginatijd(const OcrPaginatijd& tijd, F lees) {
  const std::uint32_t over = tijd.over_ms();
  // Rounded up to whole seconds: 1500 ms is reported as 2.
  if (over == 0) return Fout(tekst_met("OcrTeLang", {std::to_string((tijd.grens_ms() + 999) / 1000)}));
  // Remembers the old limit before it is overwritten below and puts it back on leaving, also when
  // lees throws.
  struct Grens {
    std::uint32_t vorige = leesgrens_ms;
    ~Grens() { leesgrens_ms = vorige; }
  } terug;
  leesgrens_ms = over;
  return lees();
}

}  // namespace

Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, Stippels stippels) {
  return herken_leesbeeld(motor, beeld, maak_leesbeeld(beeld, stippels));
}

Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, const OcrPaginatijd& tijd, Stippels stippels) {
  return binnen_paginatijd(tijd, [&] { return herken_tekst(motor, beeld, stippels); });
}

// The prepared picture must come from this same beeld, which is read itself when klaar holds no
// cleaned one.
Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, const Leesbeeld& klaar,
                                   const OcrPaginatijd& tijd) {
  return binnen_paginatijd(tijd, [&] { return herken_leesbeeld(motor, beeld, klaar); });
}

std::vector<OcrRegel> bouw_ocr_regels(const std::vector<RuweRegel>& ruw, float factor) {
  std::vector<OcrRegel> regels;
  const float grootst = std::numeric_limits<float>::max();
  for (const auto& r : ruw) {
    OcrRegel regel;
    regel.tekst = r.tekst;
    // Starting reversed, the extremes stay so unless an axis gets a finite edge on both sides;
    // that is what the comparisons below test.
    float links = grootst, boven = grootst, rechts = -grootst, onder = -grootst;
    // Only finite edges count: NaN or infinity says nothing of the place.
    auto kleinste = [](float& grens, float w) {
      if (std::isfinite(w)) grens = std::min(grens, w);
    };
    auto grootste = [](float& grens, float w) {
      if (std::isfinite(w)) grens = std::max(grens, w);
    };
    for (const auto& w : r.woorden) {
      // A word without a box gets no entry of its own, but its text remains in the line's.
      if (!w.heeft_rechthoek) continue;
      regel.woorden.push_back({w.tekst, w.x * factor, w.breedte * factor});
      kleinste(links, w.x);
      kleinste(boven, w.y);
      grootste(rechts, w.x + w.breedte);
      grootste(onder, w.y + w.hoogte);
    }
    // Skipped before the previous line is looked up, so a blank line never serves as the place to
    // stack under.
    if (utf8::knip(r.tekst).empty()) continue;
    // Without any edge on an axis the line is placed at the left margin,
    // just below the line before it (or at the top), one line high: the
    // extremes never reach a page's text layer.
    const OcrRegel* vorige = regels.empty() ? nullptr : &regels.back();
    if (links > rechts) {
      regel.x = 0;
      regel.breedte = factor;
    } else {
      regel.x = links * factor;
      // At least one raw pixel wide before scaling: a width of 0 with factor 2 becomes 2.
      regel.breedte = std::max(rechts - links, 1.0f) * factor;
    }
    if (boven > onder) {
      // The previous line is already scaled, so no factor here: y 100 and height 20 put this one
      // at 120.
      regel.y = vorige ? vorige->y + vorige->hoogte : 0;
      regel.hoogte = vorige ? vorige->hoogte : factor;
    } else {
      regel.y = boven * factor;
      regel.hoogte = std::max(onder - boven, 1.0f) * factor;
    }
    regels.push_back(std::move(regel));
  }
  return regels;
}
