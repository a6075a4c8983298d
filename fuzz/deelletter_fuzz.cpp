// libFuzzer target for font subsets: any font program through the subsetter
// for a fixed mix of characters, the subset read back, and every glyph whose
// outline the source font gives drawn the same from the subset. The visual
// order of right-to-left runs is a reordering of the text it was given, and
// the runs of one font each are the text again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pdfmotor/deelletter.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/truetype.h"

namespace {

bool gelijk(const std::vector<pdfmotor::PadDeel>& a, const std::vector<pdfmotor::PadDeel>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].soort != b[i].soort) return false;
    for (size_t k = 0; k < 3; ++k)
      if (a[i].x[k] != b[i].x[k] || a[i].y[k] != b[i].y[k]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The order of a text of letters from both directions, digits and signs.
  static const char32_t alfabet[] = {U'a', U'Z', U'5', U' ', U'.', U'(', 0x05D0, 0x05E9, 0x0627, 0x0644, 0x0661, 0x00E9};
  std::u32string zin;
  for (size_t i = 0; i < size && i < 48; ++i) zin += alfabet[data[i] % std::size(alfabet)];
  std::u32string gedraaid = pdfmotor::visuele_volgorde(zin);
  std::u32string a = zin, b = gedraaid;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b) std::abort();

  auto t = pdfmotor::TrueType::lees(std::string(reinterpret_cast<const char*>(data), size));
  if (!t) return 0;
  auto bron = pdfmotor::Letterbron{"Proef", std::make_shared<const pdfmotor::TrueType>(std::move(*t))};
  const std::u32string tekens = U"Aa \u00E9\u015E\u0131\u03A9\u0416\u05D0\u0627\u20AC\u0001Ω";
  // Runs of one font each give back the whole text, in order.
  std::u32string samen;
  for (const auto& loop : pdfmotor::letterlopen({bron, bron}, tekens)) {
    if (loop.tekst.empty() || loop.bron < 0 || loop.bron > 1) std::abort();
    samen += loop.tekst;
  }
  if (samen != tekens) std::abort();
  auto letter = pdfmotor::bed_letter_in(bron, tekens);
  if (!letter) return 0;
  auto deel = pdfmotor::TrueType::lees(letter->programma);
  if (!deel) std::abort();
  std::vector<pdfmotor::PadDeel> oud, nieuw;
  for (char32_t c : tekens) {
    uint32_t g = pdfmotor::glyph_van(*bron.programma, c);
    auto cid = letter->cid.find(c);
    if (!g || cid == letter->cid.end()) continue;
    if (!bron.programma->omtrek(g, oud)) continue;
    deel->omtrek(cid->second, nieuw);
    if (!gelijk(oud, nieuw)) std::abort();
  }
  return 0;
}
